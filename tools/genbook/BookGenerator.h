// Writing the default volume's source from the project's word lists.
//
// Owns: the shape of the default book (sections, pages, titles, contents names, article
// sizes) and the text generator that fills it. Uses only the standard library. The output is
// a function of the word lists alone: the random choices come from a fixed-seed generator of
// our own, so the same lists always give the same bytes on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvanel {

namespace BookShape {
inline constexpr int PageCount = 242;
// What --pages allows: as many pages as a volume holds (articles stay below the contents'
// resource 32767); their 795 sections of 20 have numerals (up to 999).
inline constexpr int MaxGeneratedPages = 15883;
inline constexpr int SectionCount = 13;
// Pages in sections 1..13.
inline constexpr int SectionPages[SectionCount] = {16, 20, 20, 20, 20, 20, 20,
                                                   20, 20, 20, 20, 20, 6};
// Section names plus page names, in characters: with the 5 bytes every record adds and the
// 5-byte terminator this makes a 2,799-byte contents block.
inline constexpr int ContentsNameTotal = 1519;
inline constexpr int MinPageName = 5;
inline constexpr int MaxPageName = 8;
// Stored article sizes: every paragraph costs 2 + length + 1 bytes, the article 3 more.
inline constexpr int MinArticleSize = 237;
inline constexpr int MaxArticleSize = 5852;
// Pages whose sizes are pinned to the extremes, so the reader meets both.
inline constexpr int LargestMainPage = 37;          // article 73
inline constexpr int SmallestCommentaryPage = 100;  // article 200
// The only two left-to-right notes of the book: page and text.
inline constexpr int NotePages[2] = {57, 163};
}  // namespace BookShape

// Standard Hebrew numerals for 1..999 in UTF-8, without geresh or gershayim: 15 and 16 are
// written 9+6 and 9+7. Returns an empty string outside that range.
std::string HebrewNumeral(int n);
// "חלק " and the section's numeral; section counts from 1.
std::string SectionName(int section);
// "דף " leaf " עמ' " side: page 1 is the first side of leaf 2.
std::string PageTitle(int page);
// Code points in a UTF-8 string: every one of them is one byte in the stored letter code.
std::size_t CountChars(std::string_view utf8);

// The word lists, one entry a line. Entries of connectors, openers and questions may be
// phrases of several words; an adjective's line holds its masculine and feminine forms.
struct WordLists {
    std::vector<std::u32string> Nouns;               // masculine singular, without the article
    std::vector<std::u32string> FeminineNouns;       // feminine singular, without the article
    std::vector<std::u32string> Plurals;             // plural nouns, used after numbers
    std::vector<std::u32string> People;              // who acts in a sentence, without the article
    std::vector<std::u32string> Verbs;               // past tense, third person masculine
    std::vector<std::u32string> CountVerbs;          // verbs that take a counted object
    std::vector<std::u32string> Adjectives;          // masculine, without the article
    std::vector<std::u32string> FeminineAdjectives;  // the same adjectives, feminine
    std::vector<std::u32string> Prepositions;
    std::vector<std::u32string> Connectors;  // open a sentence or a second clause
    std::vector<std::u32string> Openers;     // open a commentary paragraph
    std::vector<std::u32string> Questions;   // open a question
};

// The files LoadWordLists reads.
inline constexpr std::string_view kWordListFiles[] = {
    "nouns.txt",      "feminine-nouns.txt", "plurals.txt",    "people.txt",
    "verbs.txt",      "count-verbs.txt",    "adjectives.txt", "prepositions.txt",
    "connectors.txt", "openers.txt",        "questions.txt"};

// Reads the lists from dir. A line is an entry unless it is empty or starts with '#'.
// On failure returns false and sets *error to "FILE:LINE: what is wrong".
bool LoadWordLists(const std::string& dir, WordLists* lists, std::string* error);
// The same over one file's text; the name is only for messages. Each entry must hold from
// minWords to maxWords words, single spaces between them.
bool ParseWordList(std::string_view text, const std::string& name, int minWords, int maxWords,
                   std::vector<std::u32string>* out, std::string* error);

// The whole source of a book in the format orvanel-book build reads: of 242 pages, the
// default book; of another number, a volume of that many pages in sections of 20, written
// from the same lists. Fails (with *error) when the lists cannot give every length the exact
// sizes need, or the number is outside 1 to MaxGeneratedPages.
bool GenerateBookSource(const WordLists& lists, std::string* source, std::string* error,
                        int pages = BookShape::PageCount);

}  // namespace orvanel
