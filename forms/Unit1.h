#pragma once

#include "controls/button.h"
#include "controls/form.h"

// The main window: one button that opens the secondary window.
class TForm1 : public platform::TForm {
public:
    explicit TForm1(platform::TComponent* Owner);

    platform::TButton* Button1 = nullptr;
    // Opens a fresh secondary window modally and destroys it once it is closed.
    void Button1Click(platform::TObject* Sender);

    FORM_BINDINGS(TForm1, platform::TForm, BIND_FIELDS(Button1) BIND_HANDLERS(Button1Click))
};

extern TForm1* Form1;
