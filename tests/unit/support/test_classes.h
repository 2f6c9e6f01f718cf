/*
 * Gives tests a small class tree whose BINDABLE_CLASS tables tie names to getters, setters, fields
 * and handlers. TWidget carries the properties and the parent link, TGadget and TPanelRoot inherit
 * them, and TPanelRoot adds the fields and handlers it binds by name. registry() gathers the
 * classes that can be looked up. State is kept in public members, so a test can check directly
 * what was set, linked or called.
 */
#pragma once

// Small component classes that exercise every kind of published member, for the loader,
// the writer and the class tables.

#include <array>
#include <string>
#include <vector>

#include "objects/bindings.h"
#include "objects/class_registry.h"

namespace test_classes {

using namespace platform;

// Built on the first call and kept until the program ends, so the address that TWidget's Shade
// binding takes stays valid.
inline const IdentTable& shade_idents()
{
    static constexpr std::array<IdentTable::Entry, 2> entries{{{"shLight", 1}, {"shDark", 2}}};
    static const IdentTable table(entries);
    return table;
}

class TPen : public TPersistent {
public:
    int GetWidth() const { return width; }
    void SetWidth(int w) { width = w; }
    AnsiString GetName() const { return name; }
    void SetName(const AnsiString& n) { name = n; }

    int width = 1;
    AnsiString name{"solid"};

    BINDABLE_CLASS(TPen, TPersistent,
                   .integer("Width", &TPen::GetWidth, &TPen::SetWidth)
                       .string("Name", &TPen::GetName, &TPen::SetName))
};

// A component with one property of each kind, nested by SetParentComponent.
class TWidget : public TComponent {
public:
    explicit TWidget(TComponent* owner) : TComponent(owner) {}
    ~TWidget() override { ++destroyed(); }

    // Counts the end of TGadget and TPanelRoot objects too, since their destruction runs ~TWidget.
    // Nothing here resets it, so compare the count before and after a step.
    static int& destroyed()
    {
        static int count = 0;
        return count;
    }

    int GetSize() const { return size; }
    void SetSize(int s) { size = s; }
    short GetSmall() const { return small; }
    void SetSmall(short s) { small = s; }
    int GetShade() const { return shade; }
    void SetShade(int s) { shade = s; }
    bool GetActive() const { return active; }
    void SetActive(bool a) { active = a; }
    AnsiString GetCaption() const { return caption; }
    void SetCaption(const AnsiString& c) { caption = c; }
    std::uint32_t GetStyle() const { return style; }
    void SetStyle(std::uint32_t s) { style = s; }
    TPen* GetPen() const { return pen.get(); }
    Event GetOnPing() const { return on_ping; }
    void SetOnPing(const Event& e) { on_ping = e; }

    // Only records the pointer; the parent is not told and takes no ownership here.
    void SetParentComponent(TComponent* p) override { parent = p; }
    TComponent* GetParentComponent() const override { return parent; }
    void Loaded() override { loaded = true; }

    int size = 0;
    short small = 0;
    int shade = 0;
    bool active = true;
    AnsiString caption;
    std::uint32_t style = 0;
    // The widget owns its pen from construction on. GetPen lends the pointer, and the binding has
    // no setter, so the Pen property can change this pen but not replace it.
    std::unique_ptr<TPen> pen = std::make_unique<TPen>();
    Event on_ping;
    TComponent* parent = nullptr;
    bool loaded = false;

    // The trailing 0, 0, true and 0 of Small, Shade, Active and Style equal those members' initial
    // values; change both together.
    BINDABLE_CLASS(TWidget, TComponent,
                   .creatable()
                       .integer("Size", &TWidget::GetSize, &TWidget::SetSize)
                       .integer("Small", &TWidget::GetSmall, &TWidget::SetSmall, 0)
                       .integer("Shade", &TWidget::GetShade, &TWidget::SetShade, 0, &shade_idents())
                       .boolean("Active", &TWidget::GetActive, &TWidget::SetActive, true)
                       .string("Caption", &TWidget::GetCaption, &TWidget::SetCaption)
                       .set("Style", {"stBold", "stWide", "stTall"}, &TWidget::GetStyle,
                            &TWidget::SetStyle, 0)
                       .object("Pen", &TWidget::GetPen)
                       .event("OnPing", &TWidget::GetOnPing, &TWidget::SetOnPing))
};

class TGadget : public TWidget {
public:
    using TWidget::TWidget;
    BINDABLE_CLASS(TGadget, TWidget, .creatable())
};

// A persistent that is not a component: a description may not create it.
class TNotComponent : public TPersistent {
public:
    // Has no .creatable(), yet registry() lists it, so the class can be found by name and still
    // not be creatable.
    BINDABLE_CLASS(TNotComponent, TPersistent, )
};

// The root a description loads into, with published fields and handlers.
class TPanelRoot : public TWidget {
public:
    explicit TPanelRoot(TComponent* owner = nullptr) : TWidget(owner) {}

    TWidget* Widget1 = nullptr;
    TGadget* Gadget1 = nullptr;
    std::vector<std::string> calls;
    // Each handler appends its own name, so calls shows which ran and in what order: Ping, then
    // Pong leaves {"Ping", "Pong"}.
    void Ping(TObject*) { calls.push_back("Ping"); }
    void Pong(TObject*) { calls.push_back("Pong"); }

    BINDABLE_CLASS(TPanelRoot, TWidget, BIND_FIELDS(Widget1, Gadget1) BIND_HANDLERS(Ping, Pong))
};

inline const ClassRegistry& registry()
{
    // TPen and TPanelRoot are not listed; a pen comes with its widget.
    static const ClassRegistry classes{&TWidget::static_class(), &TGadget::static_class(),
                                       &TNotComponent::static_class()};
    return classes;
}

}  // namespace test_classes
