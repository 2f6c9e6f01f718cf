/*
 * Changes the label's text when the form's button is pressed.
 */
#include "Unit1.h"

using namespace platform;

TForm1* Form1 = nullptr;

LOADABLE_CLASS(TForm1);

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {}

void TForm1::Button1Click(TObject* /*Sender*/)
{
    Label1->SetCaption("The button was pressed.");
}
