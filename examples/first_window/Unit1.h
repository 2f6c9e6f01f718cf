#pragma once

#include "controls/button.h"
#include "controls/form.h"
#include "controls/label.h"

// The program's one window: a label, and a button that changes what the label says.
class TForm1 : public platform::TForm {
public:
    explicit TForm1(platform::TComponent* Owner);

    platform::TLabel* Label1 = nullptr;
    platform::TButton* Button1 = nullptr;
    void Button1Click(platform::TObject* Sender);

    FORM_BINDINGS(TForm1, platform::TForm, BIND_FIELDS(Label1, Button1) BIND_HANDLERS(Button1Click))
};

extern TForm1* Form1;
