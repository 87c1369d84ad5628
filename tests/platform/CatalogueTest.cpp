// Every text of the interface has a finished translation in every catalogue: the texts of the
// built-in volume's interface resources and of the reader's messages (app/InterfaceTexts.h),
// and the tr() texts lupdate finds in the sources. One test per language and text, named
// after both, so that a missing translation is reported by its context and English text.
#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "app/InterfaceTexts.h"
#include "content/InterfaceResources.h"
#include "content/Volume.h"
#include "shell/CatalogueFile.h"

namespace orvanel::platform::qt {
namespace {

struct Key {
    std::string Language;  // the catalogue's file, e.g. "orvanel_he.ts"
    std::string Context;
    std::string Source;
    std::string Where;
};

std::vector<std::string> CatalogueFiles() {
    std::vector<std::string> files;
    for (const QString& f : QDir(ORVANEL_CATALOGUE_DIR).entryList({"orvanel_*.ts"}, QDir::Files))
        files.push_back(f.toStdString());
    return files;
}

std::vector<CatalogueEntry> SourceKeys() {
    std::vector<CatalogueEntry> keys;
    const auto volume = Volume::OpenBytes(DefaultVolumeBytes(), kDefaultVolumeName, nullptr);
    if (volume)
        for (const InterfaceText& t : InterfaceTexts(InterfaceResources(volume->Resources())))
            keys.push_back(
                {t.Context, QString::fromStdU16String(t.Text).toStdString(), "", "", t.Where});
    Catalogue fromSources;
    std::string error;
    if (ReadCatalogue(ORVANEL_TR_KEYS, &fromSources, &error))
        for (const CatalogueEntry& e : fromSources.Entries)
            if (e.Type != "vanished" && e.Type != "obsolete")
                keys.push_back({e.Context, e.Source, "", "", "tr() in the sources"});
    return keys;
}

std::vector<Key> AllKeys() {
    std::vector<Key> all;
    const std::vector<CatalogueEntry> keys = SourceKeys();
    for (const std::string& file : CatalogueFiles())
        for (const CatalogueEntry& k : keys) all.push_back({file, k.Context, k.Source, k.Comment});
    return all;
}

// A translation that is the English text again leaks English, unless the text has no word
// to translate ("?", "224") or names keys, which Hebrew keyboards print in Latin letters too.
bool LeaksEnglish(const Key& key, const std::string& translation) {
    if (translation != key.Source || key.Context == TextContext::Key) return false;
    int run = 0;
    for (const char c : key.Source) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        run = letter ? run + 1 : 0;
        if (run >= 2) return true;
    }
    return false;
}

// The key in ctest's listing as its context and text, not as the object's bytes.
void PrintTo(const Key& key, std::ostream* out) {
    *out << key.Context << ": \"" << key.Source << '"';
}

class CatalogueTest : public ::testing::TestWithParam<Key> {};

TEST_P(CatalogueTest, TextHasAFinishedTranslation) {
    const Key& key = GetParam();
    Catalogue catalogue;
    std::string error;
    ASSERT_TRUE(
        ReadCatalogue(std::string(ORVANEL_CATALOGUE_DIR "/") + key.Language, &catalogue, &error))
        << error;
    const std::string named = "\n  catalogue: translations/" + key.Language +
                              "\n  context:   " + key.Context + "\n  text:      \"" + key.Source +
                              "\"\n  from:      " + key.Where;
    const CatalogueEntry* entry = FindEntry(catalogue, key.Context, key.Source);
    ASSERT_NE(entry, nullptr) << "missing from the catalogue (run scripts/translations)" << named;
    EXPECT_TRUE(entry->Type.empty()) << "marked " << entry->Type << named;
    EXPECT_FALSE(entry->Translation.empty()) << "no translation" << named;
    EXPECT_FALSE(LeaksEnglish(key, entry->Translation)) << "the English text again" << named;
}

std::string TestName(const ::testing::TestParamInfo<Key>& info) {
    std::string name = info.param.Language.substr(8, info.param.Language.size() - 11) + "_" +
                       info.param.Context + "_";
    for (const char c : info.param.Source)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) name += c;
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Catalogues, CatalogueTest, ::testing::ValuesIn(AllKeys()), TestName);

// The list of texts itself: the menus, tool tips, dialogs and strings the window is made of
// are all in it, so a catalogue that holds it is complete.
TEST(InterfaceTextsTest, HoldsTheTextsTheWindowAndDialogsShow) {
    const auto volume = Volume::OpenBytes(DefaultVolumeBytes(), kDefaultVolumeName, nullptr);
    ASSERT_TRUE(volume);
    const std::vector<InterfaceText> texts =
        InterfaceTexts(InterfaceResources(volume->Resources()));
    struct Case {
        const char* context;
        std::u16string text;
    };
    const Case cases[] = {
        {TextContext::Menu, u"&Go"},           {TextContext::Menu, u"Go to &Page..."},
        {TextContext::Key, u"Alt+F3"},         {TextContext::Tooltip, u"Search Again"},
        {TextContext::Dialog, u"Choose Font"}, {TextContext::Dialog, u"Find &All"},
        {TextContext::Dialog, u"Orvanel"},     {TextContext::String, u"%1 hits on %2 pages"},
        {TextContext::Message, u"Not Found!"},
    };
    for (const Case& c : cases) {
        const bool found = std::any_of(texts.begin(), texts.end(), [&](const InterfaceText& t) {
            return std::string(t.Context) == c.context && t.Text == c.text;
        });
        EXPECT_TRUE(found) << c.context << " " << QString::fromStdU16String(c.text).toStdString();
    }
    // What the user types and what the reader paints are not interface texts.
    for (const InterfaceText& t : texts) EXPECT_FALSE(t.Text.empty()) << t.Where;
}

// orvanel-catalogue's merge: what lupdate took for gone comes back with its translation, what
// is new comes in unfinished, and the file reads back as written.
TEST(AddTextsTest, BringsBackVanishedTextsAndAddsNewOnesUnfinished) {
    Catalogue c;
    c.Language = "he_IL";
    c.Entries = {
        {"Menu", "&Go", "&\xD7\xA2\xD7\x91\xD7\x95\xD7\xA8", "vanished", ""},
        {"Menu", "E&xit", "", "vanished", ""},
        {"Reader", "Main text", "x", "", ""},
        {"Dialog", "Old", "y", "vanished", ""},
    };
    const std::vector<CatalogueEntry> keys = {
        {"Menu", "&Go", "", "", "menu bar"},
        {"Menu", "E&xit", "", "", "menu item 40005"},
        {"Dialog", "No such page", "", "", "go to page"},
    };
    EXPECT_EQ(AddTexts(c, keys), 1);
    const struct {
        const char* name;
        const char* context;
        const char* source;
        const char* type;
        const char* translation;
    } cases[] = {
        {"vanished and translated: current again", "Menu", "&Go", "",
         "&\xD7\xA2\xD7\x91\xD7\x95\xD7\xA8"},
        {"vanished, never translated: unfinished", "Menu", "E&xit", "unfinished", ""},
        {"new: unfinished", "Dialog", "No such page", "unfinished", ""},
        {"a tr() text: left alone", "Reader", "Main text", "", "x"},
        {"gone for good: stays vanished", "Dialog", "Old", "vanished", "y"},
    };
    const std::string path = ::testing::TempDir() + "catalogue-test.ts";
    std::string error;
    ASSERT_TRUE(WriteCatalogue(path, c, &error)) << error;
    Catalogue back;
    ASSERT_TRUE(ReadCatalogue(path, &back, &error)) << error;
    EXPECT_EQ(back.Language, "he_IL");
    for (const Catalogue* each : {&c, &back})
        for (const auto& k : cases) {
            const CatalogueEntry* e = FindEntry(*each, k.context, k.source);
            ASSERT_NE(e, nullptr) << k.name;
            EXPECT_EQ(e->Type, k.type) << k.name;
            EXPECT_EQ(e->Translation, k.translation) << k.name;
        }
    EXPECT_EQ(FindEntry(back, "Dialog", "No such page")->Comment, "go to page");
}

TEST(AddTextsTest, AFileThatIsNotACatalogueIsNamed) {
    const std::string path = ::testing::TempDir() + "not-a-catalogue.ts";
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs("<html></html>", f);
    std::fclose(f);
    Catalogue c;
    std::string error;
    EXPECT_FALSE(ReadCatalogue(path, &c, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(ReadCatalogue(path + ".missing", &c, &error));
}

}  // namespace
}  // namespace orvanel::platform::qt
