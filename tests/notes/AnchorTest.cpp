/*
 * Checks note anchors. MakeAnchor records a passage as UTF-16 offsets into the page, with its
 * quote and some words of context on each side, and FindOnPage finds that passage again on a
 * changed page. On a changed page the context chooses between repeated words, and on another page
 * it rejects a bare match of the words. Relocate searches a range of a book's pages through a
 * PageSource, and Relocated turns its result into a placed note or a not-found note. The last test
 * stores a not-found note, reopens the store and checks the state it lists, then places the note
 * again.
 */
#include "notes/Anchor.h"

#include <gtest/gtest.h>

#include <map>

#include "base/Utf.h"
#include "notes/Store.h"
#include "tests/notes/NotesFixture.h"

namespace orvanel::notes {
namespace {

// The optional is dereferenced without a check, so every string passed in here must be valid
// UTF-8.
std::u16string U16(std::string_view utf8) {
    return *base::Utf16Of(utf8);
}

// A page of two paragraphs; the passage is "ברכות שחרית".
const std::string kPage =
    "מאימתי קורין את שמע בערבית\nמשעה שהכהנים נכנסים לאכול בתרומתן ברכות שחרית ואחר כך "
    "מתפללין עד סוף האשמורה";

Anchor PassageAnchor(const std::string& page, const std::string& passage) {
    const std::u16string text = U16(page);
    // The offsets are UTF-16 code unit indexes, the same unit that MakeAnchor takes.
    const auto begin = static_cast<std::int32_t>(text.find(U16(passage)));
    return MakeAnchor(text, begin, begin + static_cast<std::int32_t>(U16(passage).size()));
}

TEST(AnchorTest, KeepsThePassageAndAFewWordsAroundIt) {
    const Anchor a = PassageAnchor(kPage, "ברכות שחרית");
    EXPECT_EQ(a.Quote, "ברכות שחרית");
    // Here five words are kept on each side, and the spaces that join them to the quote are kept
    // too.
    EXPECT_EQ(a.Before, "משעה שהכהנים נכנסים לאכול בתרומתן ");
    EXPECT_EQ(a.After, " ואחר כך מתפללין עד סוף");
    // At the page's edges there is less to keep; offsets past the end are clamped.
    const Anchor first = MakeAnchor(U16(kPage), 0, 6);
    EXPECT_EQ(first.Before, "");
    EXPECT_EQ(first.Quote, "מאימתי");
    // End 99 is clamped to the length 5, so the quote covers units 2 to 5, "ort".
    const Anchor past = MakeAnchor(u"short", 2, 99);
    EXPECT_EQ(past.Quote, "ort");
    EXPECT_EQ(past.End, 5);
}

TEST(AnchorTest, FindsThePassageWhereItNowStands) {
    const Anchor a = PassageAnchor(kPage, "ברכות שחרית");
    // Every passage found must keep this length.
    const std::int32_t length = a.End - a.Begin;
    const std::string inserted = "פסקה חדשה שנוספה לפני הקטע\n" + kPage;
    // The same passage twice: the context tells which is the note's.
    const std::string twice = "ברכות שחרית ובין כך ובין כך\n" + kPage + "\nולעולם ברכות שחרית בסוף";
    struct Case {
        const char* name;
        std::string page;
        bool elsewhere;
        // For a case where the passage is found, the expected end is this begin plus length.
        std::optional<std::int32_t> begin;  // where the passage is found; none: not found
    } cases[] = {
        {"unchanged", kPage, false, a.Begin},
        {"a paragraph inserted before it", inserted, false,
         static_cast<std::int32_t>(U16(inserted).find(U16("ברכות שחרית")))},
        {"the same words elsewhere on the page", twice, false,
         static_cast<std::int32_t>(U16(twice).find(U16("בתרומתן ברכות")) + 8)},
        {"edited beyond recognition", "מאימתי קורין את שמע בערבית\nדברים אחרים לגמרי", false,
         std::nullopt},
        {"on another page, with its context", inserted, true,
         static_cast<std::int32_t>(U16(inserted).find(U16("ברכות שחרית")))},
        // Two common words with nothing around them agreeing are no passage of another page.
        {"another page with the words alone", "והוא אמר ברכות שחרית בבית", true, std::nullopt},
    };
    // Each case checks whether the passage was found, where it begins, and that its end keeps the
    // anchor's length.
    for (const Case& c : cases) {
        const auto found = FindOnPage(a, U16(c.page), c.elsewhere);
        ASSERT_EQ(found.has_value(), c.begin.has_value()) << c.name;
        if (!found) continue;
        EXPECT_EQ(found->Begin, *c.begin) << c.name;
        EXPECT_EQ(found->End, *c.begin + length) << c.name;
    }
}

// The pages of a book as the reader would hand them: article to text.
PageSource Pages(const std::map<std::int32_t, std::string>& pages) {
    // The map is captured by value, so the source outlives the caller's map, and an article it
    // does not hold reads as no page.
    return [pages](std::int32_t article) -> std::optional<std::u16string> {
        const auto it = pages.find(article);
        if (it == pages.end()) return std::nullopt;
        return U16(it->second);
    };
}

TEST(AnchorTest, ARebuiltBookMovesTheNoteOrListsItAsNotFound) {
    Note note;
    note.Article = 1003;
    note.Place = PassageAnchor(kPage, "ברכות שחרית");
    note.Text = "kept whatever happens";
    note.Modified = 1234;
    const std::map<std::int32_t, std::string> before = {{1001, "כותרת"}, {1003, kPage}};

    // The rebuilt volume moved the passage's paragraph to the next page.
    const std::map<std::int32_t, std::string> rebuilt = {
        {1001, "כותרת"},
        {1003, "מאימתי קורין את שמע בערבית"},
        {1005, "משעה שהכהנים נכנסים לאכול בתרומתן ברכות שחרית ואחר כך מתפללין עד סוף האשמורה"}};
    // Pages 1001 to 1005 are searched, and on page 1005 the passage begins after five words and
    // five spaces: 4+1, 7+1, 6+1, 5+1 and 7+1 units, which makes 34.
    auto found = Relocate(note, Pages(rebuilt), 1001, 1005);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Article, 1005);
    EXPECT_EQ(found->Place.Begin, 34);
    // A found place moves the note to its new article and marks it Placed, while Modified stays as
    // it was.
    const Note moved = Relocated(note, found);
    EXPECT_EQ(moved.State, Placement::Placed);
    EXPECT_EQ(moved.Article, 1005);
    EXPECT_EQ(moved.Modified, 1234);

    // When the pages have not changed, the note is found at its old offset.
    EXPECT_EQ(Relocate(note, Pages(before), 1001, 1005)->Place.Begin, note.Place.Begin);

    const std::map<std::int32_t, std::string> edited = {
        {1001, "כותרת"}, {1003, "מאימתי קורין את שמע בערבית"}, {1005, "נוסח אחר לגמרי של הדף"}};
    found = Relocate(note, Pages(edited), 1001, 1005);
    EXPECT_FALSE(found);
    // A note that is not found keeps its article, its place and its text, and only its State
    // changes.
    const Note lost = Relocated(note, found);
    EXPECT_EQ(lost.State, Placement::NotFound);
    EXPECT_EQ(lost.Article, 1003);
    EXPECT_EQ(lost.Place, note.Place);
    EXPECT_EQ(lost.Text, note.Text);
}

class AnchorStoreTest : public TempFolder {};

TEST_F(AnchorStoreTest, ANoteNotFoundIsKeptAndListedSo) {
    std::string error;
    auto store = Store::Open(PathOf("notes.sqlite"), nullptr, &error);
    ASSERT_TRUE(store) << error;
    Note note = MakeNote(TitledBook("A"), 1003, 0, "gone");
    ASSERT_TRUE(store->Add(note));
    // Relocated with no result marks the note NotFound before Replace stores it.
    ASSERT_TRUE(store->Replace(Relocated(note, std::nullopt)));
    // The store is reopened, so the state is read back from the file and not from memory.
    store = Store::Open(PathOf("notes.sqlite"), nullptr, &error);
    const std::vector<Note> listed = store->ListBook(note.Book.Text());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].State, Placement::NotFound);
    // Found again later (another copy of the book), it is placed again.
    Note back = listed[0];
    // Setting the state by hand stands for the note being found again in a later copy of the book.
    back.State = Placement::Placed;
    ASSERT_TRUE(store->Replace(back));
    EXPECT_EQ(store->Find(note.Id)->State, Placement::Placed);
}

}  // namespace
}  // namespace orvanel::notes
