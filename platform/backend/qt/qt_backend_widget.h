#pragma once

#include <QFont>
#include <QPalette>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "controls/native_window.h"

namespace platform::qt {

// The font and the colours a widget is asked to show, the colours by palette role. A widget
// with a palette of its own has a palette cache key of its own, and the style caches what it
// draws (a button's face, say) under that key: a fresh window a time filled the cache with
// pictures never drawn again. So a widget gets its own palette only for the roles whose
// colour differs from the one it would inherit, and no palette at all when none does, which
// keeps it on the shared palette and its cached pictures, as a widget nobody coloured is.
// The font is kept the same way: a widget whose font is its parent's inherits it instead of
// setting it again, which spares Qt resolving the font for the widget's screen once a
// control; a widget asked for the font its parent was asked for shares the parent's, which
// needs no comparing, and keeps the parent's record of what it asked for rather than a copy.
// Whatever a widget asked for is applied again to its children whenever
// its own font or palette changes, so that a child's own choice outlasts a change of its
// parent's.
class OwnAppearance {
public:
    // `parent` is the parent widget's, null for a form. Qt deletes a child widget along with
    // its parent, so the parent's outlives this.
    explicit OwnAppearance(const OwnAppearance* parent) : parent_(parent) {}
    virtual ~OwnAppearance() = default;

    // The font's colour is the text's, in `text_role`.
    void set_font(QWidget& self, const NativeFont& font, QPalette::ColorRole text_role);
    void set_color(QWidget& self, QPalette::ColorRole role, const QColor& color);

private:
    void apply(QWidget& self, bool font_too) const;
    void set_role(QPalette::ColorRole role, const QColor& color);
    // A font still shared with the parent's is what the parent shows, whatever it inherits.
    bool inherits_font(const QWidget& self, const QWidget* parent) const;
    bool apply_font(QWidget& self, const QWidget* parent) const;
    bool apply_colors(QWidget& self, const QWidget* parent) const;

protected:
    const OwnAppearance* parent_;

private:
    std::optional<QFont> font_;
    // The font as asked for; only its face, size and style are read (its colour is kept with
    // the colours).
    std::shared_ptr<const NativeFont> asked_font_;
    // At most a text's and a background's, each an opaque RGB colour; the first
    // color_count_ are set.
    std::array<std::pair<QPalette::ColorRole, QRgb>, 2> colors_{};
    std::uint8_t color_count_ = 0;
};

// Every widget of this backend: its appearance, and whether it is being deleted together
// with the widgets under it. Qt deletes the children's widgets along with it, so their
// windows need only let go of them, which spares hiding and deleting each on its own (and Qt
// taking each out of its parent's list of children, a search through them).
class BackendWidget : public OwnAppearance {
public:
    explicit BackendWidget(const BackendWidget* parent) : OwnAppearance(parent) {}

    bool parent_takes_children_along() const
    {
        // The parent given to the constructor is a BackendWidget.
        return parent_ && static_cast<const BackendWidget*>(parent_)->takes_children_along;
    }
    bool takes_children_along = false;
};

}  // namespace platform::qt
