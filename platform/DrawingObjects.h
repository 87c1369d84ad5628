// What both drawing implementations keep of the objects they hand out: the kinds, the stock
// set every device context starts with, and a table from handles to objects.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "platform/Drawing.h"

namespace orvanel::platform {

enum class ObjectKind { Font, Pen, Brush, Bitmap };

struct StockObject {
    int Index = 0;  // the Stock:: number
    ObjectKind Kind = ObjectKind::Brush;
    std::optional<ColorRef> Colour;  // none for the null pen and brush
};

inline constexpr std::array<StockObject, 9> kStockObjects = {{
    {Stock::WhiteBrush, ObjectKind::Brush, Rgb(255, 255, 255)},
    {Stock::LightGrayBrush, ObjectKind::Brush, Rgb(192, 192, 192)},
    {Stock::GrayBrush, ObjectKind::Brush, Rgb(128, 128, 128)},
    {Stock::DarkGrayBrush, ObjectKind::Brush, Rgb(64, 64, 64)},
    {Stock::BlackBrush, ObjectKind::Brush, 0},
    {Stock::NullBrush, ObjectKind::Brush, std::nullopt},
    {Stock::WhitePen, ObjectKind::Pen, Rgb(255, 255, 255)},
    {Stock::BlackPen, ObjectKind::Pen, 0},
    {Stock::NullPen, ObjectKind::Pen, std::nullopt},
}};

// A stock object of an implementation's Object, which has kind, colour and stock fields.
template <typename Object>
Object MakeStock(ObjectKind kind, std::optional<ColorRef> colour) {
    Object o;
    o.kind = kind;
    o.colour = colour;
    o.stock = true;
    return o;
}

// Objects by handle. Handles are never reused, so a deleted object's handle stays unknown.
template <typename Object>
class ObjectTable {
  public:
    Handle Add(Object object) {
        const Handle h{next_++};
        objects_.emplace(h.value, std::move(object));
        return h;
    }
    Object* Find(Handle h) {
        auto it = objects_.find(h.value);
        return it == objects_.end() ? nullptr : &it->second;
    }
    const Object* Find(Handle h) const {
        auto it = objects_.find(h.value);
        return it == objects_.end() ? nullptr : &it->second;
    }
    void Erase(Handle h) { objects_.erase(h.value); }
    const std::map<std::uint32_t, Object>& Objects() const { return objects_; }

    // Makes the stock set with make(kind, colour) and keeps its handles by Stock:: number.
    template <typename Make>
    void AddStock(Make make) {
        for (const StockObject& s : kStockObjects)
            stock[static_cast<std::size_t>(s.Index)] = Add(make(s.Kind, s.Colour));
    }

    std::array<Handle, kStockObjects.size()> stock{};

  private:
    std::map<std::uint32_t, Object> objects_;
    std::uint32_t next_ = 1;
};

}  // namespace orvanel::platform
