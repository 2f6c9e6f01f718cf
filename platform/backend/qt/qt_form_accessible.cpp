#include "qt_form_accessible.h"

#include <QAccessibleWidget>

#include "qt_form.h"

namespace platform::qt {

namespace {

// What assistive tools are told a form is: a frame named by its title, or, while it is
// shown modally, a modal dialog. (Qt takes a plain QWidget for a filler.)
class FormAccessible final : public QAccessibleWidget {
public:
    explicit FormAccessible(FormWidget* form) : QAccessibleWidget(form, QAccessible::Window) {}

    QAccessible::Role role() const override
    {
        return form().is_modal_dialog() ? QAccessible::Dialog : QAccessible::Window;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.modal = form().is_modal_dialog();
        return state;
    }

private:
    const FormWidget& form() const { return *static_cast<const FormWidget*>(widget()); }
};

}  // namespace

// Qt asks the factories about every object whose interface is not cached yet (a button when
// its caption is first set), by its class name first; a form's is a plain QWidget's, so the
// name rules out the others before any cast.
QAccessibleInterface* form_accessible(const QString& class_name, QObject* object)
{
    if (class_name != QLatin1StringView("QWidget")) {
        return nullptr;
    }
    auto* form = dynamic_cast<FormWidget*>(object);
    return form ? new FormAccessible(form) : nullptr;
}

}  // namespace platform::qt
