#include "dialogs/edits/font_details.h"

#include "core/graphics/gscreen.h"
#include "dialogs/own_font_folder.h"
#include "support/failing_disk.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

TEST(FontDetails, SavingKeepsEveryLineThatTheScreenReads)
{
    const OwnFontFolder fonts;
    const std::string longName(60, 'n');
    ASSERT_TRUE(WriteFile(fonts / "a.tbl", "0 1 1 1 1 1 1 zero #\n010 2 2 2 2 2 2 ** #\n65 9 9 9 9 9 9 first #\n"
                                           "0x41 3 12 4 5 0 0 quarter #\n66 1 2 3 4 5 6\n67 0 0 0 0 0 0 " +
                                               longName + " #\n256 1 1 1 1 1 1 beyond #\n68 1 1 1 1 1 1 quarter #\n"));
    FontDetails table;
    EXPECT_EQ(table[65].name, std::string(25, '*'));
    table.ReadTable("a.fon");
    // Of two entries with one name, each has a row of its own.
    EXPECT_THAT(table.ListEntries(), testing::ElementsAre(67, 65, 68));
    EXPECT_EQ(table.FindByListRow(1), 65);
    EXPECT_EQ(table.FindByListRow(2), 68);
    EXPECT_EQ(table.FindByListRow(3), -1);
    table[67].metrics.up = 15;
    ASSERT_TRUE(table.WriteTable("a.fon"));
    EXPECT_EQ(ReadFile(fonts / "a.tbl"), "0 1 1 1 1 1 1 zero #\n8 2 2 2 2 2 2 ** #\n65 3 12 4 5 0 0 quarter #\n"
                                         "66 1 2 3 4 5 6\n67 0 15 0 0 0 0 " +
                                             longName + " #\n68 1 1 1 1 1 1 quarter #\n");
    table.ReadTable("missing.fon");
    EXPECT_EQ(table[65].name, "quarter") << "a table that cannot be read changes nothing";
    const FailingDisk disk;
    EXPECT_FALSE(table.WriteTable("a.fon"));
}

TEST(FontDetails, AWrittenTableReachesTheScreenWhenItRereadsItsGlyphTables)
{
    const GlyphMetrics installed = Screen().GetFont(FontSlot::Music).GetMetrics(65);
    {
        const OwnFontFolder fonts;
        FontDetails table;
        table[65] = {.name = "quarter", .metrics = {.down = 3, .up = 12, .right = 4, .left = 5}};
        ASSERT_TRUE(table.WriteTable("musica__.fon"));
        Screen().ReloadFontTables(FontSlot::Music);
        EXPECT_EQ(Screen().GetFont(FontSlot::Music).GetMetrics(65).up, 12);
    }
    Screen().ReloadFontTables(FontSlot::Music);
    EXPECT_EQ(Screen().GetFont(FontSlot::Music).GetMetrics(65), installed);
}

}  // namespace
}  // namespace partora
