// The platform layer's values as Qt's: text in UTF-16 and one-bit pictures.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/Window.h"

namespace orvanel::platform::qt {

// Text as Qt's; short, as every part of this layer converts text all the time.
inline QString Q(std::u16string_view s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// A one-bit picture (rows from the top, each padded to whole bytes, the high bit leftmost)
// with its set bits in ink and the others in paper; an opaque paper gives an opaque image.
// Rows too short for the size give a null image.
QImage ImageOf(std::int32_t width, std::int32_t height, std::span<const std::uint8_t> rows,
               QColor ink, QColor paper);
inline QImage ImageOf(const MonoImage& m, QColor ink, QColor paper) {
    return ImageOf(m.Width, m.Height, m.Rows, ink, paper);
}

}  // namespace orvanel::platform::qt
