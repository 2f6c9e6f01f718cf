#include "description/form_error.h"

namespace platform {

namespace {

std::string compose(const Location& location, const std::string& detail)
{
    std::string prefix = format_location(location);
    return prefix.empty() ? detail : prefix + ": " + detail;
}

}  // namespace

FormError::FormError(Kind kind, Location location, std::string detail, std::string component,
                     std::string property)
    : Exception(AnsiString(compose(location, names_in_message(detail)))),
      kind_(kind),
      location_(std::move(location)),
      detail_(names_in_message(detail)),
      component_(std::move(component)),
      property_(std::move(property))
{
}

// Returns a new error; a component set without a property is replaced.
FormError FormError::in_property(const std::string& component, const std::string& property) const
{
    if (!property_.empty()) {
        return *this;
    }
    return FormError(kind_, location_, detail_, component, property);
}

}  // namespace platform
