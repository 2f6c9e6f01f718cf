/*
 * Holds the class descriptions of the two root classes as function-local statics, each built on
 * the first call.
 */
#include "objects/object.h"

#include "objects/class_builder.h"

namespace platform {

const ClassInfo& TObject::static_class()
{
    static const ClassInfo info("TObject", nullptr, {}, {}, {}, {});
    return info;
}

const ClassInfo& TPersistent::static_class()
{
    // Asking for TObject's description here builds it first, whichever function is called first.
    static const ClassInfo info("TPersistent", &TObject::static_class(), {}, {}, {}, {});
    return info;
}

}  // namespace platform
