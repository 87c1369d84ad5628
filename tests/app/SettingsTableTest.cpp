#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

#include "app/SettingsTable.h"

namespace orvanel {
namespace {

std::string Narrow(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) out += static_cast<char>(c);
    return out;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The line of the settings document's tables that names the value, e.g.
// "| `FontSize` | DWORD | 0 | ...", or "| `WindowLeft`, `WindowTop` | DWORD | none | ...".
std::string DocumentedRow(const std::string& document, const std::string& name) {
    std::istringstream lines(document);
    for (std::string line; std::getline(lines, line);) {
        const auto type = line.find(" | ", 1);
        if (line.rfind("| `", 0) == 0 && type != std::string::npos &&
            line.substr(0, type).find('`' + name + '`') != std::string::npos)
            return line;
    }
    return {};
}

std::string Column(const std::string& row, int index) {
    std::size_t start = 0;
    for (int i = 0; i <= index; ++i) start = row.find('|', start) + 1;
    const std::size_t end = row.find('|', start);
    std::string cell = row.substr(start, end - start);
    cell.erase(0, cell.find_first_not_of(' '));
    cell.erase(cell.find_last_not_of(' ') + 1);
    return cell;
}

const char* TypeName(platform::RegType type) {
    switch (type) {
        case platform::RegType::Sz:
            return "REG_SZ";
        case platform::RegType::Binary:
            return "REG_BINARY";
        case platform::RegType::Dword:
            return "DWORD";
    }
    return "?";
}

// The document people edit the file by and the table the reader reads it by must not drift.
TEST(SettingsTable, EveryRowIsDocumentedWithItsTypeAndDefault) {
    std::ifstream file(ORVANEL_SETTINGS_DOC);
    ASSERT_TRUE(file) << ORVANEL_SETTINGS_DOC;
    const std::string document{std::istreambuf_iterator<char>(file), {}};
    for (const SettingRow& row : kSettings) {
        const std::string name = Narrow(row.Name);
        SCOPED_TRACE(name);
        const std::string line = DocumentedRow(document, name);
        ASSERT_FALSE(line.empty()) << "not in the settings document";
        EXPECT_EQ(Column(line, 1), TypeName(row.Type));
        if (row.Type != platform::RegType::Dword) continue;
        const std::string documented = Column(line, 2);
        if (documented.empty() || !std::isdigit(static_cast<unsigned char>(documented[0]))) {
            // "none" or a default worked out at start: the reader must treat it as missing.
            EXPECT_TRUE(row.Default == kNoStoredValue || row.Default == 0) << documented;
            continue;
        }
        EXPECT_EQ(row.Default, std::stoul(documented, nullptr, 0)) << documented;
    }
}

// The registry's names do not see case: two rows whose names differ only in case would
// overwrite each other's value.
TEST(SettingsTable, NamesAreDistinctWithinTheirKey) {
    for (std::size_t i = 0; i < kSettings.size(); ++i)
        for (std::size_t j = i + 1; j < kSettings.size(); ++j)
            EXPECT_FALSE(kSettings[i].Key == kSettings[j].Key &&
                         Lower(Narrow(kSettings[i].Name)) == Lower(Narrow(kSettings[j].Name)))
                << Narrow(kSettings[i].Name);
}

// What the publisher's other programs share is set by hand: the reader never writes there.
TEST(SettingsTable, TheSharedKeyIsReadOnly) {
    for (const SettingRow& row : kSettings) {
        if (row.Key != SettingKey::Shared) continue;
        EXPECT_EQ(row.Rule, WriteRule::Never) << Narrow(row.Name);
    }
}

}  // namespace
}  // namespace orvanel
