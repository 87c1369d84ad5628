/*
 * Computes which tractate and leaf the one-leaf-a-day cycle assigns to a calendar date. Two fixed
 * tables give the tractates in study order. The older table is copied from the later one at
 * compile time and differs only in Shekalim's last leaf. CycleStart adds up the lengths of the
 * cycles before a given one, counting from the first start. DailyLeafOn turns a date's distance
 * from the right start into a cycle number and a day within it, then walks the tractates
 * subtracting their leaf counts. HebrewNumber spells the leaf in letters for
 * DailyLeaf::HebrewName.
 */
#include "app/DailyCycle.h"

#include <array>
#include <numeric>

namespace orvanel {
namespace {

using namespace std::chrono;

// Index of Shekalim's row in both tables; OldCycle patches only that row.
constexpr int kShekalim = 4;
// Cycles numbered below this use kOldCycle; this one and later use kVilnaCycle.
constexpr int kFirstVilnaCycle = 8;
constexpr int kOldShekalimLastLeaf = 13;
constexpr sys_days kFirstCycleStart = sys_days{1923y / September / 11};

// The Vilna cycle. Kinnim, Tamid and Middot are studied as printed, on the leaves that follow
// Meilah (Kinnim from 23, Tamid from 26, Middot from 34).
constexpr std::array<CycleTractate, 40> kVilnaCycle{{
    {"Berakhot", "ברכות", 2, 64},
    {"Shabbat", "שבת", 2, 157},
    {"Eruvin", "עירובין", 2, 105},
    {"Pesachim", "פסחים", 2, 121},
    {"Shekalim", "שקלים", 2, 22},
    {"Yoma", "יומא", 2, 88},
    {"Sukkah", "סוכה", 2, 56},
    {"Beitzah", "ביצה", 2, 40},
    {"Rosh Hashanah", "ראש השנה", 2, 35},
    {"Taanit", "תענית", 2, 31},
    {"Megillah", "מגילה", 2, 32},
    {"Moed Katan", "מועד קטן", 2, 29},
    {"Chagigah", "חגיגה", 2, 27},
    {"Yevamot", "יבמות", 2, 122},
    {"Ketubot", "כתובות", 2, 112},
    {"Nedarim", "נדרים", 2, 91},
    {"Nazir", "נזיר", 2, 66},
    {"Sotah", "סוטה", 2, 49},
    {"Gittin", "גיטין", 2, 90},
    {"Kiddushin", "קידושין", 2, 82},
    {"Bava Kamma", "בבא קמא", 2, 119},
    {"Bava Metzia", "בבא מציעא", 2, 119},
    {"Bava Batra", "בבא בתרא", 2, 176},
    {"Sanhedrin", "סנהדרין", 2, 113},
    {"Makkot", "מכות", 2, 24},
    {"Shevuot", "שבועות", 2, 49},
    {"Avodah Zarah", "עבודה זרה", 2, 76},
    {"Horayot", "הוריות", 2, 14},
    {"Zevachim", "זבחים", 2, 120},
    {"Menachot", "מנחות", 2, 110},
    {"Chullin", "חולין", 2, 142},
    {"Bekhorot", "בכורות", 2, 61},
    {"Arakhin", "ערכין", 2, 34},
    {"Temurah", "תמורה", 2, 34},
    {"Keritot", "כריתות", 2, 28},
    {"Meilah", "מעילה", 2, 22},
    {"Kinnim", "קינים", 23, 25},
    {"Tamid", "תמיד", 26, 33},
    {"Middot", "מידות", 34, 37},
    {"Niddah", "נדה", 2, 73},
}};

// A constexpr copy of the later table, so the two tables cannot drift apart in any other row.
constexpr std::array<CycleTractate, 40> OldCycle() {
    auto old = kVilnaCycle;
    old[kShekalim].LastLeaf = kOldShekalimLastLeaf;
    return old;
}
constexpr std::array<CycleTractate, 40> kOldCycle = OldCycle();

constexpr int Days(const std::array<CycleTractate, 40>& tractates) {
    int days = 0;
    for (const auto& t : tractates) days += t.Leaves();
    return days;
}
// Shekalim has 22 - 2 + 1 = 21 leaves in the later table and 13 - 2 + 1 = 12 in the old one, which
// accounts for the nine days between these sums.
static_assert(Days(kOldCycle) == 2702 && Days(kVilnaCycle) == 2711);

// Hebrew numerals as leaves are named: 15 and 16 as 9+6 and 9+7, no geresh.
std::string HebrewNumber(int n) {
    static constexpr const char* kHundreds[] = {"", "ק", "ר", "ש", "ת"};
    static constexpr const char* kTens[] = {"", "י", "כ", "ל", "מ", "נ", "ס", "ע", "פ", "צ"};
    static constexpr const char* kUnits[] = {"", "א", "ב", "ג", "ד", "ה", "ו", "ז", "ח", "ט"};
    std::string out;
    // Each full 400 becomes its own hundreds letter, and the rest is spelled as hundreds, tens and
    // units; 64 takes tens index 6 and units index 4.
    for (; n >= 400; n -= 400) out += kHundreds[4];
    out += kHundreds[n / 100];
    n %= 100;
    if (n == 15 || n == 16) return out + "ט" + kUnits[n - 9];
    return out + kTens[n / 10] + kUnits[n % 10];
}

}  // namespace

std::span<const CycleTractate> CycleTractates(int cycle) {
    return cycle < kFirstVilnaCycle ? std::span(kOldCycle) : std::span(kVilnaCycle);
}

int CycleDays(int cycle) {
    return cycle < kFirstVilnaCycle ? Days(kOldCycle) : Days(kVilnaCycle);
}

// Cycles 1 to 7 each add their own 2702 days, so cycle 8 starts 7 × 2702 = 18914 days after the
// first start; every cycle after the eighth adds the eighth's 2711 days.
sys_days CycleStart(int cycle) {
    sys_days start = kFirstCycleStart;
    for (int c = 1; c < cycle && c < kFirstVilnaCycle; ++c) start += days{CycleDays(c)};
    if (cycle > kFirstVilnaCycle)
        start += days{(cycle - kFirstVilnaCycle) * CycleDays(kFirstVilnaCycle)};
    return start;
}

std::optional<DailyLeaf> DailyLeafOn(year_month_day date) {
    // Invalid dates and days before the first start have no leaf.
    if (!date.ok() || sys_days{date} < kFirstCycleStart) return std::nullopt;
    const sys_days day{date};
    const sys_days vilna = CycleStart(kFirstVilnaCycle);
    DailyLeaf leaf;
    int into = 0;
    // All cycles before the eighth share one length, so one division gives both the cycle and the
    // day within it; from the eighth on, counting restarts at its start with the longer length.
    if (day < vilna) {
        const int since = (day - kFirstCycleStart).count();
        leaf.Cycle = 1 + since / CycleDays(1);
        into = since % CycleDays(1);
    } else {
        const int since = (day - vilna).count();
        leaf.Cycle = kFirstVilnaCycle + since / CycleDays(kFirstVilnaCycle);
        into = since % CycleDays(kFirstVilnaCycle);
    }
    // Example: day 62 of a cycle is still in Berakhot (63 leaves, 2 to 64), so it gives leaf 2 +
    // 62 = 64; day 63 passes Berakhot and lands on Shabbat with into 0, so it gives leaf 2.
    for (const CycleTractate& t : CycleTractates(leaf.Cycle)) {
        if (into < t.Leaves()) {
            leaf.Tractate = &t;
            leaf.Leaf = t.FirstLeaf + into;
            return leaf;
        }
        into -= t.Leaves();
    }
    return std::nullopt;  // unreachable: a cycle's days are its tractates' leaves
}

// Joins the tractate's Hebrew name, a separating word and the leaf spelled by HebrewNumber; it
// reads through Tractate, which DailyLeafOn sets on every leaf it returns.
std::string DailyLeaf::HebrewName() const {
    return std::string(Tractate->HebrewName) + " דף " + HebrewNumber(Leaf);
}

}  // namespace orvanel
