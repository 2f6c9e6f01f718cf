#pragma once

#include <string>

#include "description/location.h"
#include "rtl/exception.h"

namespace platform {

// A form description that cannot be read, written or loaded. The kind, the location and,
// where known, the component and property are data; the message is composed from them:
//   "Unit2.form:14:5: unknown property 'Captoin' on 'Label1' (class TLabel)"
class FormError : public Exception {
public:
    enum class Kind {
        BadSignature,
        Truncated,
        UnknownValueTag,
        LengthPastEnd,
        NestingTooDeep,
        LimitExceeded,
        TrailingBytes,
        UnknownFlags,
        InvalidEncoding,
        NotRepresentable,
        Syntax,
        UnknownClass,
        RootClassMismatch,
        NotAComponent,
        UnknownProperty,
        WrongValueType,
        ValueOutOfRange,
        UnknownIdentifier,
        UnknownHandler,
        DuplicateComponentName,
        InvalidComponentName,
        FieldNotFound,
        FieldWrongClass,
    };

    // `detail` is the text after the location prefix, lower case, no final period.
    FormError(Kind kind, Location location, std::string detail, std::string component = {},
              std::string property = {});

    // The same error, said of `property` of `component` unless it names a property already
    // (the innermost property is the one an error inside a nested value is about).
    FormError in_property(const std::string& component, const std::string& property) const;

    Kind kind() const { return kind_; }
    const Location& location() const { return location_; }
    const std::string& component() const { return component_; }
    const std::string& property() const { return property_; }
    const std::string& detail() const { return detail_; }

private:
    Kind kind_;
    Location location_;
    std::string detail_;
    std::string component_;
    std::string property_;
};

}  // namespace platform
