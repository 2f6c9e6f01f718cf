/*
 * Each press builds a second form, runs it modally and deletes it before the handler returns.
 */
#include "Unit1.h"

#include "Unit2.h"
#include "controls/application.h"

using namespace platform;

TForm1* Form1 = nullptr;

LOADABLE_CLASS(TForm1);

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {}

void TForm1::Button1Click(TObject* /*Sender*/)
{
    TForm2* form = new TForm2(Application);
    form->ShowModal();
    delete form;
}
