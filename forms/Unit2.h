#pragma once

#include "controls/button.h"
#include "controls/form.h"
#include "controls/label.h"

// The secondary window: a label and a button that shows the Big5 caption in the label.
class TForm2 : public platform::TForm {
public:
    explicit TForm2(platform::TComponent* Owner);

    platform::TLabel* Label1 = nullptr;
    platform::TButton* Button1 = nullptr;
    void Button1Click(platform::TObject* Sender);

    FORM_BINDINGS(TForm2, platform::TForm, BIND_FIELDS(Label1, Button1) BIND_HANDLERS(Button1Click))
};

// Sets the caption of form's Label1 to the test text, five Traditional Chinese characters
// held as Big5 bytes.
void SetLabelTestCaption(TForm2* form);
