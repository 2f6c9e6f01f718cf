#pragma once

#include <QAccessibleInterface>
#include <QObject>
#include <QString>

namespace platform::qt {

// The accessibility factory for forms (a QAccessible::InterfaceFactory): a form's
// interface, or null for any other object.
QAccessibleInterface* form_accessible(const QString& class_name, QObject* object);

}  // namespace platform::qt
