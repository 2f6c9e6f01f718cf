/*
 * Gives a widget the font and colours asked of it, setting on the Qt widget only what differs from
 * what it would inherit. The setters record the request and call apply, which compares it with the
 * parent's current look and goes on into the direct children when something was set.
 */
#include "qt_backend_widget.h"

#include <QApplication>

#include "qt_conversions.h"

namespace platform::qt {

namespace {

// Leaves the colour out, as it goes into the palette and not into the QFont.
bool same_face(const NativeFont& a, const NativeFont& b)
{
    return a.face == b.face && a.pixel_height == b.pixel_height && a.bold == b.bold &&
           a.italic == b.italic && a.underline == b.underline && a.strike_out == b.strike_out;
}

}  // namespace

const QWidget* OwnAppearance::parent_of(const QWidget& self)
{
    return self.isWindow() ? nullptr : self.parentWidget();
}

void OwnAppearance::set_font(QWidget& self, const NativeFont& font, QPalette::ColorRole text_role)
{
    const auto* parent = dynamic_cast<const OwnAppearance*>(parent_of(self));
    const AskedFont* parents = parent ? parent->font_.data() : nullptr;
    if (parents && parents->asked == font) {
        font_.reset(parents);
    } else if (parents && same_face(parents->asked, font)) {
        // The QFont is a copy of the parent's, so the isCopyOf test in inherits_font still
        // succeeds when only the colour differs.
        font_.reset(new AskedFont(font, parents->font));
    } else {
        font_.reset(new AskedFont(font, to_qfont(font)));
    }
    text_role_ = text_role;
    apply(self, true);
}

void OwnAppearance::set_color(QWidget& self, QPalette::ColorRole role, const QColor& color)
{
    face_role_ = role;
    face_color_ = color.rgb();
    apply(self, false);
}

void OwnAppearance::apply(QWidget& self, bool font_too) const
{
    const QWidget* parent = parent_of(self);
    // Two statements on purpose: joined by ||, a changed font would skip the colours.
    const bool font_changed = font_too && apply_font(self, parent);
    const bool palette_changed = apply_colors(self, parent);
    if (!font_changed && !palette_changed) {
        return;
    }
    // What the children inherit may have changed under what they were asked for.
    for (QWidget* child : self.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (const auto* look = dynamic_cast<const OwnAppearance*>(child)) {
            look->apply(*child, true);
        }
    }
}

bool OwnAppearance::inherits_font(const QWidget& self, const QWidget* parent) const
{
    const auto* look = dynamic_cast<const OwnAppearance*>(parent);
    if (look && look->font_ && font_->font.isCopyOf(look->font_->font)) {
        return true;
    }
    const QFont inherited = parent ? parent->font() : QApplication::font(&self);
    // resolve fills what the asked font leaves unset from the inherited one; an equal result means
    // setting it would change nothing.
    return font_->font.resolve(inherited) == inherited;
}

bool OwnAppearance::apply_font(QWidget& self, const QWidget* parent) const
{
    if (!font_) {
        return false;
    }
    if (!inherits_font(self, parent)) {
        self.setFont(font_->font);
        return true;
    }
    // Without a font of its own the widget inherits already, so there is nothing to undo.
    if (!self.testAttribute(Qt::WA_SetFont)) {
        return false;
    }
    self.setFont(QFont());  // no attribute set: the widget inherits its parent's font again
    return true;
}

bool OwnAppearance::apply_colors(QWidget& self, const QWidget* parent) const
{
    const QPalette inherited = parent ? parent->palette() : QApplication::palette(&self);
    QPalette own;  // no role set: resolves to the inherited palette as it is
    const auto take = [&](QPalette::ColorRole role, const QColor& color) {
        if (inherited.color(role) != color) {
            own.setColor(role, color);
        }
    };
    if (font_) {
        take(text_role_, to_qcolor(font_->asked.color));
    }
    if (face_role_ != QPalette::NoRole) {
        take(face_role_, QColor(face_color_));
    }
    // An empty palette is still set on a widget that has its own, to clear it: say the parent has
    // just taken the child's face colour.
    if (own.resolveMask() == 0 && !self.testAttribute(Qt::WA_SetPalette)) {
        return false;
    }
    self.setPalette(own);
    return true;
}

}  // namespace platform::qt
