#pragma once

#include <exception>

#include "rtl/ansi_string.h"

namespace platform {

// Base of every failure the layer reports. Thrown by value, caught by reference; what()
// gives the message bytes.
class Exception : public std::exception {
public:
    explicit Exception(AnsiString message) : Message(std::move(message)) {}

    const char* what() const noexcept override { return Message.c_str(); }

    AnsiString Message;
};

// Text that cannot be converted between code pages where a caller asked for strictness,
// or a value that cannot be converted to the type asked for.
class ConversionError : public Exception {
public:
    using Exception::Exception;
};

}  // namespace platform
