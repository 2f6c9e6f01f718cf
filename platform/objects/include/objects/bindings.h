#pragma once

#include "objects/class_builder.h"
#include "objects/class_registry.h"

// One block at the end of a class declares what a description may bind to, with each name
// taken from the identifier so that the field Label1 and the string "Label1" cannot differ:
//
//   class TForm2 : public TForm {
//   public:
//       TLabel* Label1 = nullptr;
//       void Button1Click(TObject* Sender);
//       BINDABLE_CLASS(TForm2, TForm, BIND_FIELDS(Label1) BIND_HANDLERS(Button1Click))
//   };
//
// The block defines static_class() and ClassType() and leaves the access specifier public.

#define BINDINGS_PARENS ()
#define BINDINGS_EXPAND(...) BINDINGS_EXPAND3(BINDINGS_EXPAND3(BINDINGS_EXPAND3(__VA_ARGS__)))
#define BINDINGS_EXPAND3(...) BINDINGS_EXPAND2(BINDINGS_EXPAND2(BINDINGS_EXPAND2(__VA_ARGS__)))
#define BINDINGS_EXPAND2(...) BINDINGS_EXPAND1(BINDINGS_EXPAND1(BINDINGS_EXPAND1(__VA_ARGS__)))
#define BINDINGS_EXPAND1(...) __VA_ARGS__
#define BINDINGS_FOR_EACH(macro, ...) \
    __VA_OPT__(BINDINGS_EXPAND(BINDINGS_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define BINDINGS_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(BINDINGS_FOR_EACH_AGAIN BINDINGS_PARENS(macro, __VA_ARGS__))
#define BINDINGS_FOR_EACH_AGAIN() BINDINGS_FOR_EACH_STEP

#define BINDINGS_FIELD(member) .field(#member, &Self::member)
#define BINDINGS_HANDLER(handler) .method(#handler, &Self::handler)

// Published component pointers, filled by component name.
#define BIND_FIELDS(...) BINDINGS_FOR_EACH(BINDINGS_FIELD, __VA_ARGS__)
// Published handlers (void Name(TObject* Sender)), bound to events by method name.
#define BIND_HANDLERS(...) BINDINGS_FOR_EACH(BINDINGS_HANDLER, __VA_ARGS__)

#define BINDABLE_CLASS(Class, Parent, ...)                                                       \
public:                                                                                          \
    static const ::platform::ClassInfo& static_class()                                           \
    {                                                                                            \
        using Self = Class;                                                                      \
        static const ::platform::ClassInfo info =                                                \
            ::platform::ClassBuilder<Self>(#Class, &Parent::static_class()) __VA_ARGS__.build(); \
        return info;                                                                             \
    }                                                                                            \
    const ::platform::ClassInfo& ClassType() const override                                      \
    {                                                                                            \
        return static_class();                                                                   \
    }
