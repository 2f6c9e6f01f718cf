#include "qt_conversions.h"

#include <QStringList>
#include <algorithm>

namespace platform::qt {

// ASCII in UTF-8, as most captions are, needs no decoding.
QString to_qstring(const AnsiString& text)
{
    if (text.is_ascii_utf8()) {
        return QString::fromLatin1(text.bytes().data(), static_cast<qsizetype>(text.Length()));
    }
    const std::u16string utf16 = text.to_utf16();
    return QString::fromUtf16(utf16.data(), static_cast<qsizetype>(utf16.size()));
}

std::string to_utf8(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

QColor to_qcolor(NativeColor color)
{
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

// Qt takes the families in order when it first matches the font, so nothing here reads the
// font database, which Qt fills on first use (once the window is up, when nothing is
// measured before). Font merging stays on, so characters the chosen face has no glyph for
// (Chinese in a Latin face) are drawn from whatever installed face has them.
QFont to_qfont(const NativeFont& font)
{
    QFont result;
    const QString face =
        QString::fromUtf8(font.face.data(), static_cast<qsizetype>(font.face.size()));
    QStringList families;
    if (!face.isEmpty()) {
        families.append(face);
    }
    families.append(QStringLiteral("sans-serif"));
    result.setFamilies(families);
    result.setStyleHint(QFont::SansSerif);
    result.setPixelSize(std::max(1, font.pixel_height));
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strike_out);
    return result;
}

NativeRect to_native(const QRect& rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

}  // namespace platform::qt
