#include "platform/controls/standard_classes.h"

#include "platform/controls/button.h"
#include "platform/controls/label.h"

namespace platform {

const ClassRegistry& standard_classes()
{
    static const ClassRegistry registry{&TButton::static_class(), &TLabel::static_class()};
    return registry;
}

}  // namespace platform
