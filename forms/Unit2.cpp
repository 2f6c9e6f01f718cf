/*
 * Shows a Big5 text in the label, passing its code page along with the bytes.
 */
#include "Unit2.h"

using namespace platform;

namespace {

// "標籤一測試" in Big5.
constexpr char big5_caption[] = "\xBC\xD0\xC5\xD2\xA4\x40\xB4\xFA\xB8\xD5";
// Five two-byte characters and the terminating zero: 5 * 2 + 1 = 11.
static_assert(sizeof big5_caption == 11);

}  // namespace

LOADABLE_CLASS(TForm2);

TForm2::TForm2(TComponent* Owner) : TForm(Owner) {}

void TForm2::Button1Click(TObject* /*Sender*/)
{
    SetLabelTestCaption(this);
}

void SetLabelTestCaption(TForm2* form)
{
    const AnsiString caption(big5_caption, CP_Big5);
    form->Label1->SetText(caption);
}
