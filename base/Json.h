// A strict JSON reader: the texts the volume tool imports and the notes exchange file.
//
// Owns: the grammar of RFC 8259 and nothing more (no comments, no trailing commas, no
// duplicate keys, strings of valid UTF-8), with every value's byte offset so that a later
// stage can say where a value it refuses came from. Uses the standard library only.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvanel::base {

struct JsonMember;

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind Type = Kind::Null;
    bool Boolean = false;
    double Number = 0;
    std::string Text;  // a string's value, UTF-8, escapes resolved
    std::vector<JsonValue> Items;
    std::vector<JsonMember> Members;  // in the order written
    std::size_t Offset = 0;           // byte where the value begins

    bool IsString() const { return Type == Kind::String; }
    bool IsArray() const { return Type == Kind::Array; }
    bool IsObject() const { return Type == Kind::Object; }
    // A member of an object, or nothing.
    const JsonValue* Find(std::string_view key) const;
};

struct JsonMember {
    std::string Name;
    JsonValue Value;
};

struct JsonError {
    std::size_t Offset = 0;  // the byte at which the text stopped being JSON
    std::string What;
};

// Nesting deeper than this is refused rather than followed (the reader recurses).
inline constexpr int kMaxJsonDepth = 200;

// A step on the way to a value: a member's name, or an item's index.
struct JsonStep {
    std::string_view Name;  // empty for an item
    std::size_t Index = 0;
    bool IsItem = false;
};
// The path as messages write it: text[3][0], alts.Chapters.
std::string JsonPathText(std::span<const JsonStep> path);

// Told of each value as it begins, before any of it is read or kept: returns an empty string
// to go on, or why a value of that kind cannot stand there, which ends the reading at it. A
// file of the wrong shape is refused at its first wrong value, not once all of it is held.
using JsonCheck = std::function<std::string(std::span<const JsonStep> path, JsonValue::Kind kind)>;

struct JsonLimits {
    // A value held in memory takes some hundred bytes however short it is written ("1,"):
    // past this many the text is refused, so that a hostile file costs a bounded amount. The
    // export's largest texts hold some tens of thousands.
    std::size_t MaxValues = 500'000;
    JsonCheck Check;
};

std::optional<JsonValue> ParseJson(std::string_view text, JsonError* error,
                                   const JsonLimits& limits = {});

}  // namespace orvanel::base
