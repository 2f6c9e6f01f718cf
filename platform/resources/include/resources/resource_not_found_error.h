#pragma once

#include <string>
#include <string_view>

#include "resources/resources.h"
#include "rtl/exception.h"

namespace platform {

// The program carries no resource of the type and name asked for:
//   "resource TFORM3: not found"
class ResourceNotFoundError : public Exception {
public:
    ResourceNotFoundError(ResourceType type, std::string_view name)
        : Exception(AnsiString("resource " + std::string(name) + ": not found")),
          type_(type),
          name_(name)
    {
    }

    ResourceType type() const { return type_; }
    const std::string& name() const { return name_; }

private:
    ResourceType type_;
    std::string name_;
};

}  // namespace platform
