#include "dialogs/edits/font_details.h"

#include "dialogs/own_font_folder.h"
#include "support/failing_disk.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

TEST(FontDetails, SavingKeepsEveryLineThatTheScreenReads)
{
    const OwnFontFolder fonts;
    const std::string longName(60, 'n');
    ASSERT_TRUE(WriteFile(fonts / "a.tbl", "0 1 1 1 1 1 1 zero #\n0x41 3 12 4 5 0 0 quarter #\n66 1 2 3 4 5 6\n"
                                           "67 0 0 0 0 0 0 " +
                                               longName + " #\n256 1 1 1 1 1 1 beyond #\n"));
    FontDetails table("a.tbl");
    EXPECT_THAT(table.GetListed(), testing::ElementsAre(67, 65));
    table[67].metrics.up = 15;
    ASSERT_TRUE(table.WriteTable());
    EXPECT_EQ(ReadFile(fonts / "a.tbl"), "0 1 1 1 1 1 1 zero #\n65 3 12 4 5 0 0 quarter #\n66 1 2 3 4 5 6\n"
                                         "67 0 15 0 0 0 0 " +
                                             longName + " #\n");
    const FailingDisk disk;
    EXPECT_FALSE(table.WriteTable());
}

}  // namespace
}  // namespace partora
