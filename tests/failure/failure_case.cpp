/*
 * Turns a POINT:KIND text into a failure case, keeps the one case the process runs, and throws at
 * the point it names. parse_failure_case looks both halves up in the name tables, and
 * failure_message reads the same tables backwards. fail_if_chosen compares its caller's point with
 * the shared case, so the case must be set before that point is reached.
 */
#include "failure_case.h"

#include <stdexcept>

#include "rtl/exception.h"

namespace {

class DerivedFailure : public platform::Exception {
public:
    using Exception::Exception;
};

struct Name {
    const char* text;
    int value;
};

// FailurePoint::None has no entry, so no text parses to it and failure_message shows it as "?".
constexpr Name point_names[] = {
    {"initialization", static_cast<int>(FailurePoint::Initialization)},
    {"main-form", static_cast<int>(FailurePoint::MainFormConstruction)},
    {"click", static_cast<int>(FailurePoint::ClickHandler)},
};
constexpr Name kind_names[] = {
    {"exception", static_cast<int>(ThrownKind::Exception)},
    {"derived", static_cast<int>(ThrownKind::DerivedException)},
    {"foreign", static_cast<int>(ThrownKind::ForeignValue)},
};

template <std::size_t N>
bool find_name(const Name (&names)[N], const std::string& text, int& value)
{
    for (const Name& name : names) {
        if (text == name.text) {
            value = name.value;
            return true;
        }
    }
    return false;
}

}  // namespace

FailureCase& chosen_failure()
{
    // Built on the first call with point None, so none of the named points fails until a caller
    // assigns through the reference.
    static FailureCase failure;
    return failure;
}

std::string failure_message(const FailureCase& failure)
{
    std::string point = "?";
    for (const Name& name : point_names) {
        if (name.value == static_cast<int>(failure.point)) {
            point = name.text;
        }
    }
    std::string kind = "?";
    for (const Name& name : kind_names) {
        if (name.value == static_cast<int>(failure.kind)) {
            kind = name.text;
        }
    }
    return "failed on purpose: " + kind + " at " + point;
}

void fail_if_chosen(FailurePoint here)
{
    const FailureCase& failure = chosen_failure();
    if (failure.point != here) {
        return;
    }
    const std::string message = failure_message(failure);
    switch (failure.kind) {
        case ThrownKind::Exception:
            throw platform::Exception(platform::AnsiString(message));
        case ThrownKind::DerivedException:
            throw DerivedFailure(platform::AnsiString(message));
        case ThrownKind::ForeignValue:
            throw std::runtime_error(message);
    }
}

bool parse_failure_case(const std::string& text, FailureCase& failure)
{
    const std::size_t colon = text.find(':');
    int point = 0;
    int kind = 0;
    // "click:derived" splits at index 5 into "click" and "derived". Only the first colon splits,
    // so "click:derived:x" is refused; a refusal leaves `failure` untouched.
    if (colon == std::string::npos || !find_name(point_names, text.substr(0, colon), point) ||
        !find_name(kind_names, text.substr(colon + 1), kind)) {
        return false;
    }
    failure = {static_cast<FailurePoint>(point), static_cast<ThrownKind>(kind)};
    return true;
}
