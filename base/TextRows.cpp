/*
 * Writes rows of fields as tab-separated lines and reads them back. FormatTextRows escapes a tab,
 * line break or backslash inside a field, and ParseTextRows undoes just those three escapes, so a
 * field may hold any character. A row with no fields, or with one empty field, is written as an
 * empty line, which the parser skips.
 */
#include "base/TextRows.h"

namespace orvanel::base {

std::string FormatTextRows(const std::vector<TextRow>& rows) {
    std::string out;
    for (const TextRow& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) out += '\t';
            for (const char c : row[i]) {
                if (c == '\t')
                    out += "\\t";
                else if (c == '\n')
                    out += "\\n";
                else if (c == '\\')
                    out += "\\\\";
                else
                    out += c;
            }
        }
        out += '\n';
    }
    return out;
}

std::optional<std::vector<TextRow>> ParseTextRows(std::string_view text, std::string* error) {
    std::vector<TextRow> rows;
    int number = 0;
    while (!text.empty()) {
        // find gives npos on the last line when it has no break; clamping to the size still reads
        // that line.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // Skips the break as well; the min keeps the cut inside the text when no break followed.
        text.remove_prefix(std::min(end + 1, text.size()));
        ++number;
        // The count includes empty lines, so an error names the line as it stands in the file.
        if (line.empty()) continue;
        // Starts with one empty field, and each tab opens another: "a\t" reads as the fields "a"
        // and "".
        TextRow row(1);
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (c == '\t') {
                row.emplace_back();
            } else if (c != '\\') {
                row.back() += c;
            } else if (i + 1 < line.size() &&
                       (line[i + 1] == 't' || line[i + 1] == 'n' || line[i + 1] == '\\')) {
                const char e = line[++i];
                row.back() += e == 't' ? '\t' : e == 'n' ? '\n' : '\\';
            } else {
                // Also reached by a backslash that ends the line, as in "a\\".
                if (error) *error = "line " + std::to_string(number) + ": a lone backslash";
                return std::nullopt;
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace orvanel::base
