#pragma once

#include <string>

// Where and how the failure tests' program fails on purpose. Only test programs carry this
// unit, with failing_unit1.cpp in place of the program's Unit1.cpp.

enum class FailurePoint {
    None,
    Initialization,        // inside Application->Initialize()
    MainFormConstruction,  // inside TForm1's constructor
    ClickHandler,          // inside TForm1::Button1Click, while the message loop runs
};

enum class ThrownKind {
    Exception,         // platform::Exception itself
    DerivedException,  // a class derived from it
    ForeignValue,      // a value of another type (a std::runtime_error)
};

struct FailureCase {
    FailurePoint point = FailurePoint::None;
    ThrownKind kind = ThrownKind::Exception;
};

// The case the program runs; set before WinMain.
FailureCase& chosen_failure();

// Throws the chosen kind of value when `here` is the chosen point.
void fail_if_chosen(FailurePoint here);

// The message the thrown Exception carries; the foreign value's what() is the same text,
// which the exception display must not show.
std::string failure_message(const FailureCase& failure);

// "initialization:exception" and the like; false when `text` names no case.
bool parse_failure_case(const std::string& text, FailureCase& failure);
