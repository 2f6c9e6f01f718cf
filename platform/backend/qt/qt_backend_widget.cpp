#include "qt_backend_widget.h"

#include <QApplication>

#include "qt_conversions.h"

namespace platform::qt {

namespace {

bool same_face(const NativeFont& a, const NativeFont& b)
{
    return a.face == b.face && a.pixel_height == b.pixel_height && a.bold == b.bold &&
           a.italic == b.italic && a.underline == b.underline && a.strike_out == b.strike_out;
}

}  // namespace

void OwnAppearance::set_font(QWidget& self, const NativeFont& font, QPalette::ColorRole text_role)
{
    if (parent_ && parent_->asked_font_ && same_face(*parent_->asked_font_, font)) {
        font_ = parent_->font_;
        asked_font_ = parent_->asked_font_;
    } else {
        font_ = to_qfont(font);
        asked_font_ = std::make_shared<const NativeFont>(font);
    }
    set_role(text_role, to_qcolor(font.color));
    apply(self, true);
}

void OwnAppearance::set_color(QWidget& self, QPalette::ColorRole role, const QColor& color)
{
    set_role(role, color);
    apply(self, false);
}

void OwnAppearance::apply(QWidget& self, bool font_too) const
{
    const QWidget* parent = self.isWindow() ? nullptr : self.parentWidget();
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

void OwnAppearance::set_role(QPalette::ColorRole role, const QColor& color)
{
    const QRgb rgb = color.rgb();
    for (std::uint8_t i = 0; i < color_count_; ++i) {
        if (colors_[i].first == role) {
            colors_[i].second = rgb;
            return;
        }
    }
    // Each kind of widget sets a text role and at most one background role.
    colors_.at(color_count_) = {role, rgb};
    ++color_count_;
}

bool OwnAppearance::inherits_font(const QWidget& self, const QWidget* parent) const
{
    if (parent_ && parent_->font_ && font_->isCopyOf(*parent_->font_)) {
        return true;
    }
    const QFont inherited = parent ? parent->font() : QApplication::font(&self);
    return font_->resolve(inherited) == inherited;
}

bool OwnAppearance::apply_font(QWidget& self, const QWidget* parent) const
{
    if (!font_) {
        return false;
    }
    if (!inherits_font(self, parent)) {
        self.setFont(*font_);
        return true;
    }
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
    for (std::uint8_t i = 0; i < color_count_; ++i) {
        const auto [role, rgb] = colors_[i];
        const QColor color(rgb);
        if (inherited.color(role) != color) {
            own.setColor(role, color);
        }
    }
    if (own.resolveMask() == 0 && !self.testAttribute(Qt::WA_SetPalette)) {
        return false;
    }
    self.setPalette(own);
    return true;
}

}  // namespace platform::qt
