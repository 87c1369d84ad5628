/*
 * Holds fixed tables of the six orders and the tractates of the Babylonian Talmud, with their
 * English and Hebrew names, in traditional order. Each tractate carries the 1-based place of its
 * order in the order table and its own place within that order. The lookups are linear scans by
 * exact English name.
 */
#include "tools/book/Tractates.h"

namespace orvanel {
namespace {

constexpr TalmudOrder kOrders[] = {
    {"Seder Zeraim", "סדר זרעים"},   {"Seder Moed", "סדר מועד"},
    {"Seder Nashim", "סדר נשים"},    {"Seder Nezikin", "סדר נזיקין"},
    {"Seder Kodashim", "סדר קדשים"}, {"Seder Tahorot", "סדר טהרות"},
};

// The third field is the order's 1-based place in kOrders (for Shabbat, 2 is Seder Moed), and the
// fourth is the tractate's place within that order.
constexpr Tractate kTractates[] = {
    {"Berakhot", "ברכות", 1, 1},

    {"Shabbat", "שבת", 2, 1},
    {"Eruvin", "עירובין", 2, 2},
    {"Pesachim", "פסחים", 2, 3},
    {"Shekalim", "שקלים", 2, 4},
    {"Yoma", "יומא", 2, 5},
    {"Sukkah", "סוכה", 2, 6},
    {"Beitzah", "ביצה", 2, 7},
    {"Rosh Hashanah", "ראש השנה", 2, 8},
    {"Taanit", "תענית", 2, 9},
    {"Megillah", "מגילה", 2, 10},
    {"Moed Katan", "מועד קטן", 2, 11},
    {"Chagigah", "חגיגה", 2, 12},

    {"Yevamot", "יבמות", 3, 1},
    {"Ketubot", "כתובות", 3, 2},
    {"Nedarim", "נדרים", 3, 3},
    {"Nazir", "נזיר", 3, 4},
    {"Sotah", "סוטה", 3, 5},
    {"Gittin", "גיטין", 3, 6},
    {"Kiddushin", "קידושין", 3, 7},

    {"Bava Kamma", "בבא קמא", 4, 1},
    {"Bava Metzia", "בבא מציעא", 4, 2},
    {"Bava Batra", "בבא בתרא", 4, 3},
    {"Sanhedrin", "סנהדרין", 4, 4},
    {"Makkot", "מכות", 4, 5},
    {"Shevuot", "שבועות", 4, 6},
    {"Avodah Zarah", "עבודה זרה", 4, 7},
    {"Horayot", "הוריות", 4, 8},

    {"Zevachim", "זבחים", 5, 1},
    {"Menachot", "מנחות", 5, 2},
    {"Chullin", "חולין", 5, 3},
    {"Bekhorot", "בכורות", 5, 4},
    {"Arakhin", "ערכין", 5, 5},
    {"Temurah", "תמורה", 5, 6},
    {"Keritot", "כריתות", 5, 7},
    {"Meilah", "מעילה", 5, 8},
    {"Tamid", "תמיד", 5, 9},

    {"Niddah", "נדה", 6, 1},
};

}  // namespace

// Both spans view static arrays and stay valid for the whole run.
std::span<const TalmudOrder> TalmudOrders() {
    return kOrders;
}

std::span<const Tractate> Tractates() {
    return kTractates;
}

// The match is exact and case-sensitive, so "berakhot" or a Hebrew name gives nullptr.
const Tractate* FindTractate(std::string_view name) {
    for (const Tractate& t : kTractates)
        if (t.Name == name) return &t;
    return nullptr;
}

// "Seder Moed" gives 2, matching the Tractate order numbers. An unknown name gives 0.
int OrderPlace(std::string_view orderName) {
    for (std::size_t i = 0; i < std::size(kOrders); ++i)
        if (kOrders[i].Name == orderName) return static_cast<int>(i) + 1;
    return 0;
}

}  // namespace orvanel
