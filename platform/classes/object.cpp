/*
 * Supplies the class records at the root of the hierarchy: TObject without a parent, and
 * TPersistent with TObject as its parent.
 */
#include "platform/classes/object.h"

#include "platform/classes/class_builder.h"

namespace platform {

const ClassInfo& TObject::StaticClass()
{
    static const ClassInfo info("TObject", nullptr, {}, {}, {}, {});
    return info;
}

const ClassInfo& TPersistent::StaticClass()
{
    static const ClassInfo info("TPersistent", &TObject::StaticClass(), {}, {}, {}, {});
    return info;
}

}  // namespace platform
