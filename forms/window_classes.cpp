#include "forms/window_classes.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"

const platform::ClassRegistry& window_classes()
{
    static const platform::ClassRegistry classes{&TForm1::static_class(), &TForm2::static_class()};
    return classes;
}
