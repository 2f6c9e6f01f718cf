#include "forms/Unit2.h"

using namespace platform;

namespace {

// "標籤一測試" in Big5.
constexpr char label_test_text[] = "\xBC\xD0\xC5\xD2\xA4\x40\xB4\xFA\xB8\xD5";
static_assert(sizeof label_test_text == 11);

}  // namespace

TForm2::TForm2(TComponent* Owner) : TForm(Owner) {}

void TForm2::Button1Click(TObject* /*Sender*/)
{
    SetLabelTestCaption(this);
}

void SetLabelTestCaption(TForm2* form)
{
    const AnsiString caption(label_test_text, CP_Big5);
    form->Label1->SetText(caption);
}
