/*
 * Expands a packed one-bit bitmap into a 32-bit QImage, one pixel at a time, after checking that
 * the rows cover the whole size.
 */
#include "shell/Conversions.h"

namespace orvanel::platform::qt {

QImage ImageOf(std::int32_t width, std::int32_t height, std::span<const std::uint8_t> rows,
               QColor ink, QColor paper) {
    // Rows are padded to whole bytes: a width of 10 gives (10+7)/8 = 2 bytes a row.
    const std::size_t stride = width > 0 ? (static_cast<std::size_t>(width) + 7) / 8 : 0;
    if (width <= 0 || height <= 0 || rows.size() < stride * static_cast<std::size_t>(height))
        return {};
    // ARGB32 keeps a translucent paper's alpha.
    const auto format = paper.alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32;
    QImage image(width, height, format);
    if (image.isNull()) return image;
    const QRgb on = ink.rgba(), off = paper.rgba();
    for (std::int32_t y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::uint8_t* bits = rows.data() + static_cast<std::size_t>(y) * stride;
        for (std::int32_t x = 0; x < width; ++x)
            line[x] = (bits[x / 8] & (0x80 >> (x % 8))) ? on : off;
    }
    return image;
}

}  // namespace orvanel::platform::qt
