/*
 * Builds the registry on the first call and returns that same instance every time.
 */
#include "controls/standard_classes.h"

#include "controls/button.h"
#include "controls/label.h"

namespace platform {

const ClassRegistry& standard_classes()
{
    static const ClassRegistry registry{&TButton::static_class(), &TLabel::static_class()};
    return registry;
}

}  // namespace platform
