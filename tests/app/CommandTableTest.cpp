#include <gtest/gtest.h>

#include <set>

#include "app/CommandTable.h"
#include "app/Desktop.h"
#include "app/ReaderWindow.h"
#include "tests/app/AppFixture.h"

namespace orvanel {
namespace {

class CommandTableTest : public testing::AppTest {
  protected:
    // Every command the volume's menus and key tables name, with where it was found.
    std::vector<std::pair<std::uint16_t, std::string>> VolumeCommands() {
        std::vector<std::pair<std::uint16_t, std::string>> ids;
        const InterfaceResources resources(volume->Resources());
        for (std::uint16_t menu : {kMainMenu, kDesktopMenu}) {
            const auto m = resources.Menu(menu);
            EXPECT_TRUE(m) << "menu " << menu;
            if (!m) continue;
            for (const MenuPopup& popup : m->Popups)
                for (const MenuItem& item : popup.Items)
                    if (!item.Separator) ids.push_back({item.Id, "menu " + std::to_string(menu)});
        }
        for (std::uint16_t table : {kAcceleratorTable, kDesktopKeys}) {
            const auto keys = resources.Accelerators(table);
            EXPECT_TRUE(keys) << "key table " << table;
            if (!keys) continue;
            for (const Accelerator& a : *keys)
                ids.push_back({a.Command, "key table " + std::to_string(table)});
        }
        return ids;
    }
};

// A menu item or key whose command the table lacks would be greyed out and do nothing.
TEST_F(CommandTableTest, EveryCommandOfTheVolumesMenusAndKeysHasARow) {
    for (const auto& [id, where] : VolumeCommands())
        EXPECT_TRUE(FindCommand(id)) << id << " in " << where;
}

// A row no menu, key or button reaches is a command nobody can give.
TEST_F(CommandTableTest, EveryRowIsReachable) {
    std::set<std::uint16_t> reached;
    for (const auto& [id, where] : VolumeCommands()) reached.insert(id);
    // The contents answer to a second id of the handheld's that no menu of ours names.
    reached.insert(Command::IndexToo);
    for (const CommandRow& c : CommandTable()) {
        const bool ownKey = c.Keys[0].Key != nullptr;
        EXPECT_TRUE(reached.count(c.Id) || c.ToolImage >= 0 || ownKey) << c.Id;
    }
}

TEST(CommandTable, IdsAreDistinctAndEveryRowRuns) {
    std::set<std::uint16_t> seen;
    for (const CommandRow& c : CommandTable()) {
        EXPECT_TRUE(seen.insert(c.Id).second) << "twice: " << c.Id;
        EXPECT_TRUE(c.Run) << c.Id;
        EXPECT_EQ(FindCommand(c.Id), &c);
    }
    EXPECT_FALSE(FindCommand(0));
}

// The buttons take consecutive images of the strip, each with a tip and a sharp picture.
TEST(CommandTable, ToolButtonsCoverTheStripInOrder) {
    std::vector<int> images;
    for (const CommandRow& c : CommandTable()) {
        if (c.ToolImage < 0) continue;
        images.push_back(c.ToolImage);
        EXPECT_TRUE(c.Tip && *c.Tip) << c.Id;
        EXPECT_TRUE(c.Picture && std::string(c.Picture).starts_with(std::to_string(c.ToolImage)))
            << c.Id;
    }
    std::sort(images.begin(), images.end());
    for (std::size_t i = 0; i < images.size(); ++i) EXPECT_EQ(images[i], static_cast<int>(i));
}

// The handheld's handler runs only its own commands; the desktop's run through the window.
TEST_F(CommandTableTest, EachSetRunsThroughItsOwnEntryPoint) {
    Start();
    for (const CommandRow& c : CommandTable()) {
        const bool desktop = c.Set == CommandSet::Desktop;
        EXPECT_EQ(IsCommandAvailable(c.Id), !desktop) << c.Id;
        EXPECT_EQ(IsDesktopCommand(c.Id), desktop) << c.Id;
    }
    EXPECT_FALSE(OnDesktopCommand(*app, Command::Copy));
    EXPECT_FALSE(OnCommand(*app, Command::NightMode));
}

}  // namespace
}  // namespace orvanel
