#pragma once

#include <optional>
#include <ostream>
#include <source_location>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "description/form_error.h"

// How the tests check a FormError: that the code throws one, and that it has the kind, the
// place and the text expected of it.
//
//   expect_form_error([&] { read_form_text(text, "bad.form"); },
//                     {.kind = FormError::Kind::Syntax,
//                      .location = SourceLocation{"bad.form", 2, 13}});

namespace platform {

// A location in a failed check reads as in a message ("bad.form:2:13"), not as its bytes.
inline void PrintTo(const SourceLocation& location, std::ostream* out)
{
    *out << format_location(location);
}

inline void PrintTo(const StreamLocation& location, std::ostream* out)
{
    *out << format_location(location);
}

}  // namespace platform

namespace platform::test {

// What a FormError must have; a field left empty is not checked. (The initializers let a
// designated initializer name only some fields without a warning.)
struct ExpectedFormError {
    std::optional<FormError::Kind> kind = std::nullopt;
    std::optional<Location> location = std::nullopt;
    std::optional<std::string> message = std::nullopt;  // what(), the whole text
    std::optional<std::string> detail = std::nullopt;   // the text after the location
    std::optional<std::string> component = std::nullopt;
    std::optional<std::string> property = std::nullopt;
};

// Runs `action` and returns the FormError it throws; records a failure, and returns nothing,
// when it throws none. Anything else thrown goes on to the test, which fails on it.
template <typename Action>
std::optional<FormError> thrown_form_error(Action&& action)
{
    try {
        std::forward<Action>(action)();
    } catch (const FormError& error) {
        return error;
    }
    ADD_FAILURE() << "no FormError thrown";
    return std::nullopt;
}

// Checks each field `expected` gives; every failure shows the error's message.
inline void check_form_error(const FormError& error, const ExpectedFormError& expected)
{
    if (expected.kind) {
        EXPECT_EQ(error.kind(), *expected.kind) << error.what();
    }
    if (expected.location) {
        EXPECT_EQ(error.location(), *expected.location) << error.what();
    }
    if (expected.message) {
        EXPECT_EQ(error.what(), *expected.message);
    }
    if (expected.detail) {
        EXPECT_EQ(error.detail(), *expected.detail) << error.what();
    }
    if (expected.component) {
        EXPECT_EQ(error.component(), *expected.component) << error.what();
    }
    if (expected.property) {
        EXPECT_EQ(error.property(), *expected.property) << error.what();
    }
}

// Runs `action`, which must throw a FormError as `expected` describes it. A failure names
// the line of the call as well as the line of the check here.
template <typename Action>
void expect_form_error(Action&& action, const ExpectedFormError& expected,
                       std::source_location call = std::source_location::current())
{
    const ::testing::ScopedTrace trace(call.file_name(), static_cast<int>(call.line()),
                                       "expect_form_error");
    if (const std::optional<FormError> error = thrown_form_error(std::forward<Action>(action))) {
        check_form_error(*error, expected);
    }
}

}  // namespace platform::test
