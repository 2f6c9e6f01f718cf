#pragma once

#include <QExplicitlySharedDataPointer>
#include <QFont>
#include <QPalette>
#include <QSharedData>
#include <QWidget>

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
//
// Every widget of a window of thousands carries this, so it is kept small: the font asked
// for, with its colour (the text's), is a record shared with the parent's whenever it is the
// parent's, and made only for a widget asked for another; the face's colour is kept in
// place. The parent's appearance is found from the parent widget when it is needed.
class OwnAppearance {
public:
    // The font's colour is the text's, in `text_role`.
    void set_font(QWidget& self, const NativeFont& font, QPalette::ColorRole text_role);
    // The face's colour, in a role other than the text's.
    void set_color(QWidget& self, QPalette::ColorRole role, const QColor& color);

protected:
    OwnAppearance() = default;
    ~OwnAppearance() = default;

private:
    // A font as asked for, its colour the text's, and as Qt shows it.
    struct AskedFont : QSharedData {
        AskedFont(const NativeFont& asked, const QFont& font) : asked(asked), font(font) {}
        NativeFont asked;
        QFont font;
    };

    // The widget `self` inherits from: null for a window.
    static const QWidget* parent_of(const QWidget& self);

    void apply(QWidget& self, bool font_too) const;
    // A font still shared with the parent's is what the parent shows, whatever it inherits.
    bool inherits_font(const QWidget& self, const QWidget* parent) const;
    bool apply_font(QWidget& self, const QWidget* parent) const;
    bool apply_colors(QWidget& self, const QWidget* parent) const;

    QExplicitlySharedDataPointer<const AskedFont> font_;  // null until a font is asked for
    QRgb face_color_ = 0;                                 // opaque
    QPalette::ColorRole text_role_ : 8 = QPalette::NoRole;
    QPalette::ColorRole face_role_ : 8 = QPalette::NoRole;  // none until a colour is asked for
};

// Every widget of this backend: its appearance, and whether it is being deleted together
// with the widgets under it. Qt deletes the children's widgets along with it, so their
// windows need only let go of them, which spares hiding and deleting each on its own (and Qt
// taking each out of its parent's list of children, a search through them).
class BackendWidget : public OwnAppearance {
public:
    // `self` is the widget this is part of.
    static bool parent_takes_children_along(const QWidget& self)
    {
        const auto* parent = dynamic_cast<const BackendWidget*>(self.parentWidget());
        return parent && parent->takes_children_along;
    }
    bool takes_children_along = false;
};

}  // namespace platform::qt
