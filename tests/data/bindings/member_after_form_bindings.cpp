// Must not compile: Label1 is declared after FORM_BINDINGS, so its initialiser would run
// after the description had loaded and reset what the load bound.
#include "controls/form.h"
#include "controls/label.h"

class TLateForm : public platform::TForm {
public:
    explicit TLateForm(platform::TComponent* Owner) : TForm(Owner) {}
    FORM_BINDINGS(TLateForm, platform::TForm, BIND_FIELDS(Label1))

public:
    platform::TLabel* Label1 = nullptr;
};

platform::TForm* make_late_form(platform::TComponent* owner)
{
    return new TLateForm(owner);
}
