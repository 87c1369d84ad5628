// The Babylonian Talmud's orders and tractates in their traditional order, with the names the
// public JSON export gives them and their Hebrew names: the order a library is built in and
// the place a volume's book information gives its tractate.
#pragma once

#include <span>
#include <string_view>

namespace orvanel {

struct TalmudOrder {
    std::string_view Name;        // the export's folder, "Seder Moed"
    std::string_view HebrewName;  // סדר מועד
};

struct Tractate {
    std::string_view Name;        // the export's title, "Rosh Hashanah"
    std::string_view HebrewName;  // ראש השנה
    int Order = 0;                // the order's place, from 1 (Zeraim)
    int Place = 0;                // the tractate's place in its order, from 1
};

inline constexpr std::string_view kTalmudCollection = "Babylonian Talmud";
inline constexpr std::string_view kTalmudHebrewCollection = "תלמוד בבלי";

// The six orders, Zeraim to Tahorot.
std::span<const TalmudOrder> TalmudOrders();
// The tractates that have the Talmud's text, order by order, each order in its usual sequence.
std::span<const Tractate> Tractates();
// The tractate of that name, or null.
const Tractate* FindTractate(std::string_view name);
// The order's place (1 to 6) for its folder name, or 0.
int OrderPlace(std::string_view orderName);

}  // namespace orvanel
