/*
 * Tests the table of glyph details that belongs to a font: reading it from a .tbl file in the font
 * directory, changing entries in memory and writing it back. A write is a merge. Glyphs changed
 * since the last read or write go over the file as it now stands, and the table then takes in what
 * others have put there. The screen has its own copy of the metrics and sees a written table once
 * it reloads its font tables. OwnFontFolder points the font directory at a temporary folder for a
 * scope, so the installed tables stay as they are.
 */
#include "dialogs/edits/font_details.h"

#include "base/files.h"
#include "core/graphics/gscreen.h"
#include "dialogs/own_font_folder.h"
#include "support/failing_disk.h"
#include "support/save_meanwhile.h"

#include <gmock/gmock.h>

#include <sys/wait.h>
#include <unistd.h>

namespace partora {
namespace {

TEST(FontDetails, SavingKeepsEveryLineThatTheScreenReads)
{
    const OwnFontFolder fonts;
    const std::string longName(60, 'n');
    // Codes are read as C writes numbers: 010 is glyph 8 and 0x41 is glyph 65 again, where the
    // later line wins over "first". Code 256 lies past the table and is dropped. The line for 66
    // has no name, and the one for 67 has a name of 60 letters; both must survive the save.
    ASSERT_TRUE(WriteFile(fonts / "a.tbl", "0 1 1 1 1 1 1 zero #\n010 2 2 2 2 2 2 ** #\n65 9 9 9 9 9 9 first #\n"
                                           "0x41 3 12 4 5 0 0 quarter #\n66 1 2 3 4 5 6\n67 0 0 0 0 0 0 " +
                                               longName + " #\n256 1 1 1 1 1 1 beyond #\n68 1 1 1 1 1 1 quarter #\n"));
    FontDetails table;
    // Until a table is read, an entry's name is a row of 25 asterisks.
    EXPECT_EQ(table[65].name, std::string(25, '*'));
    table.ReadTable("a.fon");
    // Of two entries with one name, each has a row of its own.
    EXPECT_THAT(table.ListEntries(), testing::ElementsAre(67, 65, 68));
    // Rows follow the names, and equal names follow their codes: the n's of 67, then "quarter" for
    // 65 and for 68. A row past the end gives -1.
    EXPECT_EQ(table.FindByListRow(1), 65);
    EXPECT_EQ(table.FindByListRow(2), 68);
    EXPECT_EQ(table.FindByListRow(3), -1);
    table[67].metrics.up = 15;
    ASSERT_TRUE(table.WriteTable("a.fon"));
    // The file is written in the order of the codes, all in decimal. The first two numbers after a
    // code are down and up, so the 15 stands second for glyph 67.
    EXPECT_EQ(ReadFile(fonts / "a.tbl"), "0 1 1 1 1 1 1 zero #\n8 2 2 2 2 2 2 ** #\n65 3 12 4 5 0 0 quarter #\n"
                                         "66 1 2 3 4 5 6\n67 0 15 0 0 0 0 " +
                                             longName + " #\n68 1 1 1 1 1 1 quarter #\n");
    table.ReadTable("missing.fon");
    EXPECT_EQ(table[65].name, "quarter") << "a table that cannot be read changes nothing";
    const FailingDisk disk;
    EXPECT_FALSE(table.WriteTable("a.fon"));
}

TEST(FontDetails, WithoutAFontDirectoryNothingIsReadOrWritten)
{
    const Path installed = DataDir() / "font";
    ASSERT_TRUE(StoreDirVariable(kFontDirVariable, Path()));
    FontDetails table;
    table.ReadTable("musica__.fon");
    EXPECT_EQ(table[65].name, std::string(25, '*')) << "the installed table is not read";
    table[65] = {.name = "quarter", .metrics = {.up = 12}};
    EXPECT_FALSE(table.WriteTable("unset.fon"));
    EXPECT_FALSE(FileExists(installed / "unset.tbl"));
    // The variable outlives the test, so later tests would find no font directory if it were not
    // put back.
    StoreDirVariable(kFontDirVariable, installed);
}

TEST(FontDetails, TwoEditorsOfOneTableKeepEachOthersChangedGlyphs)
{
    const OwnFontFolder fonts;
    ASSERT_TRUE(
        WriteFile(fonts / "a.tbl", "65 1 1 1 1 0 0 first #\n66 2 2 2 2 0 0 second #\n67 3 3 3 3 0 0 third #\n"));
    FontDetails mine;
    mine.ReadTable("a.fon");
    // The other program read the table too; it changes one glyph and adds another, writes the table and ends.
    const pid_t other = fork();
    if (other == 0) {
        FontDetails theirs;
        theirs.ReadTable("a.fon");
        theirs[65].metrics.up = 20;
        theirs[70] = {.name = "added", .metrics = {.down = 7}};
        // _exit ends the child at once, so it neither runs the destructors of objects it shares
        // with the parent by the fork nor goes on with the remaining tests. The exit code carries
        // the result of the write.
        _exit(theirs.WriteTable("a.fon") ? 0 : 1);
    }
    int status = -1;
    // The child's table must be on disk before this process writes; from here on, what "mine" read
    // earlier is out of date.
    ASSERT_EQ(waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    mine[66].metrics.up = 30;
    ASSERT_TRUE(mine.WriteTable("a.fon"));
    // "mine" still had 1 as the up value of glyph 65 but had not changed it, so the 20 in the file
    // stays. Its own 30 for glyph 66 goes in, and the added glyph 70 is kept.
    EXPECT_EQ(ReadFile(fonts / "a.tbl"), "65 1 20 1 1 0 0 first #\n66 2 30 2 2 0 0 second #\n67 3 3 3 3 0 0 third #\n"
                                         "70 7 0 0 0 0 0 added #\n");
    // A glyph that both changed is as this one wrote it last; what it wrote is what it has seen since.
    mine[65].metrics.up = 40;
    ASSERT_TRUE(mine.WriteTable("a.fon"));
    EXPECT_EQ(mine[70].name, "added");
    EXPECT_EQ(ReadFile(fonts / "a.tbl"), "65 1 40 1 1 0 0 first #\n66 2 30 2 2 0 0 second #\n67 3 3 3 3 0 0 third #\n"
                                         "70 7 0 0 0 0 0 added #\n");
}

TEST(FontDetails, AGlyphThatAnotherProgramSavesWhileThisOneWritesTheTableIsKept)
{
    const OwnFontFolder fonts;
    ASSERT_TRUE(WriteFile(fonts / "a.tbl", "65 1 1 1 1 0 0 first #\n66 2 2 2 2 0 0 second #\n"));
    FontDetails mine;
    mine.ReadTable("a.fon");
    mine[66].metrics.up = 30;
    {
        SaveMeanwhile other([] {
            FontDetails theirs;
            theirs.ReadTable("a.fon");
            theirs[65].metrics.up = 20;
            return theirs.WriteTable("a.fon");
        });
        ASSERT_TRUE(mine.WriteTable("a.fon"));
        // Both saves must have ended before the file is read. Whichever came last, it must hold
        // the 20 of the one and the 30 of the other.
        ASSERT_TRUE(other.Await());
    }
    EXPECT_EQ(ReadFile(fonts / "a.tbl"), "65 1 20 1 1 0 0 first #\n66 2 30 2 2 0 0 second #\n");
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
    // The folder's scope has ended and its destructor has set the font directory back, so this
    // reload brings the installed metrics back to the screen that the tests share.
    Screen().ReloadFontTables(FontSlot::Music);
    EXPECT_EQ(Screen().GetFont(FontSlot::Music).GetMetrics(65), installed);
}

}  // namespace
}  // namespace partora
