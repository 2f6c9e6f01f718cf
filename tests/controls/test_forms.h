#pragma once

// Window classes for the controls' tests. TProbeForm loads nothing: its tests give it
// controls in code. The others load the descriptions of tests/controls/controls_tests.rc.

#include <string>
#include <vector>

#include "controls/button.h"
#include "controls/form.h"
#include "controls/label.h"

namespace test_forms {

using namespace platform;

class TProbeForm : public TForm {
public:
    explicit TProbeForm(TComponent* owner) : TForm(owner) {}

    std::vector<std::string> calls;
    void Record(TObject*) { calls.push_back("Record"); }
    void Throw(TObject*) { throw Exception("boom in a handler"); }
    void ThrowForeign(TObject*) { throw 42; }
    void DeleteSelf(TObject*) { delete this; }

    // A button on this form whose OnClick calls the published method `handler`.
    TButton* add_button(const char* name, const char* handler, int top = 10)
    {
        auto* button = new TButton(this);
        button->SetName(name);
        button->SetBounds(10, top, 80, 25);
        button->SetParent(this);
        button->SetOnClick(Event{this, ClassType().find_method(handler)});
        return button;
    }

    BINDABLE_CLASS(TProbeForm, TForm, BIND_HANDLERS(Record, Throw, ThrowForeign, DeleteSelf))
};

// Its description (resource TBROKENFORM) ends in the middle of a property.
class TBrokenForm : public TForm {
public:
    explicit TBrokenForm(TComponent* owner) : TForm(owner) {}
    TButton* Button1 = nullptr;
    FORM_BINDINGS(TBrokenForm, TForm, BIND_FIELDS(Button1))
};

// Its description names a handler it does not have (resource TUNBOUNDFORM).
class TUnboundForm : public TForm {
public:
    explicit TUnboundForm(TComponent* owner) : TForm(owner) {}
    TButton* Button1 = nullptr;
    FORM_BINDINGS(TUnboundForm, TForm, BIND_FIELDS(Button1))
};

// No resource carries its description.
class TMissingForm : public TForm {
public:
    explicit TMissingForm(TComponent* owner) : TForm(owner) {}
    FORM_BINDINGS(TMissingForm, TForm, )
};

// Laid out for a 120 pixels-per-inch screen (resource TSCALEDFORM).
class TScaledForm : public TForm {
public:
    explicit TScaledForm(TComponent* owner) : TForm(owner) {}
    TLabel* Label1 = nullptr;
    TButton* Button1 = nullptr;
    FORM_BINDINGS(TScaledForm, TForm, BIND_FIELDS(Label1, Button1))
};

}  // namespace test_forms
