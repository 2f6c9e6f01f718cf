// The program's main window as the failure tests build it: the same class and description
// as forms/Unit1.cpp, failing where the chosen case says.
#include "Unit1.h"
#include "Unit2.h"
#include "controls/application.h"
#include "failure_case.h"

using namespace platform;

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* Owner) : TForm(Owner)
{
    fail_if_chosen(FailurePoint::MainFormConstruction);
}

void TForm1::Button1Click(TObject* /*Sender*/)
{
    fail_if_chosen(FailurePoint::ClickHandler);
    TForm2* form = new TForm2(Application);
    form->ShowModal();
    delete form;
}
