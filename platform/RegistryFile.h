// The text of a registry file in the .reg format (docs/settings-file.md): its parser and
// writer, keeping every line as written so that what the program never asks for survives a
// save as it was. The store over it is FileRegistry.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

namespace orvanel::platform {

// The parsed file.
namespace regfile {

inline constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";

struct Line {
    // As in the file, without its line end; a value continued over several lines has them
    // joined by '\n'. Blank lines and comments are kept this way too.
    std::string text;
    bool isValue = false;
    std::u16string name;  // as spelled; empty for the default value (@)
    std::u16string foldedName;
    RegValue value;
};

struct Section {
    std::string header;  // the [...] line as in the file
    bool currentUser = false;
    std::u16string key;  // below HKEY_CURRENT_USER, as spelled (currentUser only)
    std::u16string foldedKey;
    std::vector<Line> lines;
};

struct Document {
    std::vector<Line> preamble;  // between the first line and the first key
    std::vector<Section> sections;
};

struct ParseError {
    std::size_t line = 0;  // from 1
    std::string what;
};

// False, with the first fault, when the bytes are not a hive. Empty bytes are an empty hive.
bool Parse(std::string_view bytes, Document& document, ParseError& error);
// The bytes of the file, lines ended with LF.
std::string Format(const Document& document);

// A blank line or a comment: what separates keys.
bool IsBlankLine(const Line& line);
// A key or value name the file can hold: no control character but tab, no lone surrogate.
bool IsWritableName(std::u16string_view name);
// The line (or lines) of a value as the file writes it.
std::string ValueText(std::u16string_view name, const RegValue& value);

}  // namespace regfile

}  // namespace orvanel::platform
