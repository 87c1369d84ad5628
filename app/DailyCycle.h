// The daily cycle of the Babylonian Talmud, one leaf a day: which leaf a date assigns.
//
// Owns: the cycle's rules, computed from the date (its tractates in order with the leaves
// studied, the first cycle's start, the one change of length in its history). Knows nothing of
// volumes or windows: the library finds the tractate by its name.
#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>

namespace orvanel {

struct CycleTractate {
    const char* LatinName;   // as the export's titles spell it ("Berakhot", "Bava Kamma")
    const char* HebrewName;  // UTF-8
    int FirstLeaf;           // 2 for most; the short tractates printed after Meilah go on from it
    int LastLeaf;
    constexpr int Leaves() const { return LastLeaf - FirstLeaf + 1; }
};

struct DailyLeaf {
    int Cycle = 0;  // 1 for the cycle begun on 11 September 1923
    const CycleTractate* Tractate = nullptr;
    int Leaf = 0;
    // "ברכות דף ב", as a learner names it.
    std::string HebrewName() const;
};

// The tractates of a cycle in order with the leaves studied. Until the seventh cycle Shekalim
// was studied on its twelve leaves of the Jerusalem Talmud's old print; from the eighth on, on
// the twenty-one of the Vilna edition, which made a cycle nine days longer.
std::span<const CycleTractate> CycleTractates(int cycle);
int CycleDays(int cycle);
std::chrono::sys_days CycleStart(int cycle);

// The leaf of a day; none before the first cycle began.
std::optional<DailyLeaf> DailyLeafOn(std::chrono::year_month_day date);

}  // namespace orvanel
