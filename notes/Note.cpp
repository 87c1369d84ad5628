/*
 * Names books, maps colours to words and back, makes and checks random note ids, and converts
 * milliseconds since 1970 UTC to and from one fixed ISO 8601 form. Both time directions go through
 * day counts from the civil calendar. ParseIsoTime reads the text with the Digits and Sign cursor
 * helpers, computes the day with DaysFromCivil, then converts back with CivilFromDays to refuse
 * dates that do not exist.
 */
#include "notes/Note.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>

namespace orvanel::notes {
namespace {

// The index is the NoteColour value, so this order must match the enumerators; ColourName and
// ColourNamed both depend on it.
constexpr std::array<std::string_view, kColourCount> kColourNames = {"yellow", "green", "blue",
                                                                     "pink"};

std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        // Escaping the separator keeps keys apart: title "a/b" with an empty version gives
        // "book:a\/b/", unlike title "a" with version "b/".
        if (c == '\\' || c == '/') out += '\\';
        out += c;
    }
    return out;
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back (the
// well-known era arithmetic: 400-year eras of 146,097 days starting on 1 March).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count with the previous year, so each year runs from March to February
    // and the leap day falls at its end.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-03-01, era is 4, yoe is 370, doy is 0 and doe is 135139, giving 584388 + 135139 -
    // 719468 = 59, since January and February have 31 + 28 days.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t* y, unsigned* m, unsigned* d) {
    // For day 59, z is 719527, era is 4 and doe is 135139, so yoe is 370, doy is 0 and mp is 0.
    // That gives day 1 of month 3 in 1970.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = static_cast<std::int64_t>(yoe) + era * 400 + (*m <= 2);
}

// Reads exactly n digits at text[*at].
bool Digits(std::string_view text, std::size_t* at, int n, unsigned* value) {
    *value = 0;
    // The cursor advances even when a read fails, but callers give up on false anyway; no sign or
    // spaces are accepted.
    for (int k = 0; k < n; ++k, ++*at) {
        if (*at >= text.size() || text[*at] < '0' || text[*at] > '9') return false;
        *value = *value * 10 + static_cast<unsigned>(text[*at] - '0');
    }
    return true;
}

bool Sign(std::string_view text, std::size_t* at, char c) {
    if (*at >= text.size() || text[*at] != c) return false;
    ++*at;
    return true;
}

}  // namespace

std::string BookKey::Text() const {
    // A book without a title is keyed by its volume identity alone, so its version and label play
    // no part.
    if (Title.empty()) return "volume:" + Volume;
    return "book:" + Escaped(Title) + "/" + Escaped(Version);
}

std::string BookKey::DisplayName() const {
    if (!Title.empty()) return Version.empty() ? Title : Title + " (" + Version + ")";
    return Label.empty() ? Volume : Label;
}

std::string_view ColourName(NoteColour colour) {
    // The modulo maps a value outside the enumerators to a name instead of reading past the array.
    return kColourNames[static_cast<std::size_t>(colour) % kColourNames.size()];
}

std::optional<NoteColour> ColourNamed(std::string_view name) {
    for (std::size_t k = 0; k < kColourNames.size(); ++k)
        if (kColourNames[k] == name) return static_cast<NoteColour>(k);
    return std::nullopt;
}

std::string NewNoteId() {
    std::array<unsigned char, 16> bytes{};
    std::size_t got = 0;
    // Short reads continue where the last one stopped, and EINTR simply retries.
    while (got < bytes.size()) {
        const ssize_t n = ::getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (errno != EINTR) {
            // A kernel without the call: the library's own source of randomness.
            std::random_device device;
            for (; got < bytes.size(); ++got) bytes[got] = static_cast<unsigned char>(device());
        }
    }
    std::string id;
    for (unsigned char b : bytes) {
        char hex[3];
        // Two lower-case hex digits per byte make 32 characters, the form IsNoteId accepts.
        std::snprintf(hex, sizeof hex, "%02x", b);
        id += hex;
    }
    return id;
}

bool IsNoteId(std::string_view id) {
    if (id.size() != 32) return false;
    // Upper-case hex is refused, so an id has only one accepted spelling.
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::int64_t NowMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string IsoTime(std::int64_t ms) {
    const std::int64_t msPerDay = 86'400'000;
    std::int64_t days = ms / msPerDay, rest = ms % msPerDay;
    // Division truncates toward zero, so a negative rest is moved into the previous day. For
    // example, -1 gives day -1 with rest 86399999, which is 1969-12-31T23:59:59.999Z.
    if (rest < 0) rest += msPerDay, --days;
    std::int64_t y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(days, &y, &m, &d);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02d:%02d:%02d.%03dZ",
                  static_cast<long long>(y), m, d, static_cast<int>(rest / 3'600'000),
                  static_cast<int>(rest / 60'000 % 60), static_cast<int>(rest / 1000 % 60),
                  static_cast<int>(rest % 1000));
    return text;
}

std::optional<std::int64_t> ParseIsoTime(std::string_view text) {
    std::size_t at = 0;
    unsigned y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    const bool read =
        Digits(text, &at, 4, &y) && Sign(text, &at, '-') && Digits(text, &at, 2, &mo) &&
        Sign(text, &at, '-') && Digits(text, &at, 2, &d) && Sign(text, &at, 'T') &&
        Digits(text, &at, 2, &h) && Sign(text, &at, ':') && Digits(text, &at, 2, &mi) &&
        Sign(text, &at, ':') && Digits(text, &at, 2, &s) && Sign(text, &at, '.') &&
        Digits(text, &at, 3, &ms) && Sign(text, &at, 'Z') && at == text.size();
    // A second of 60 is refused; the day is checked only against 1 here, and its upper bound
    // below.
    if (!read || mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59) return std::nullopt;
    // Converting there and back catches impossible dates: 2026-04-31 counts as 1 May, so mm comes
    // back as 5 and the text is refused.
    const std::int64_t days = DaysFromCivil(y, mo, d);
    std::int64_t yy = 0;
    unsigned mm = 0, dd = 0;
    CivilFromDays(days, &yy, &mm, &dd);
    if (mm != mo || dd != d) return std::nullopt;  // 31 April and the like
    // For "1970-01-01T00:00:01.500Z", days is 0, which gives 1 * 1000 + 500 = 1500.
    return ((days * 24 + h) * 60 + mi) * 60'000 + s * 1000 + ms;
}

}  // namespace orvanel::notes
