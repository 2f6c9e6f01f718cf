/*
 * Builds one registry of the form classes on first use and shares it.
 */
#include "window_classes.h"

#include "Unit1.h"
#include "Unit2.h"

const platform::ClassRegistry& window_classes()
{
    static const platform::ClassRegistry classes{&TForm1::static_class(), &TForm2::static_class()};
    return classes;
}
