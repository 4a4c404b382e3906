/*
 * Checks the text conversions and number readers, the ini and clause readers, the prompt functions
 * and the version strings, without opening a window. The prompt tests create a RecordedPrompts,
 * queue replies in it and call the free functions, which reach it without being handed it. The
 * object also notes caption, icon and ownership for each box, in the order of the calls. A prompt
 * that finds no queued reply behaves as if the user had closed it.
 */
#include "base/text.h"

#include "base/clauses.h"
#include "base/ini.h"
#include "base/version.h"
#include "support/recorded_prompts.h"

#include <climits>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace partora {
namespace {

TEST(Latin1, SurvivesUtf8AndReplacesWhatItLacks)
{
    std::string all;
    // The counter is an int because a char could not reach 256. Code 0 is among the bytes, so the
    // conversions have to go by length and not stop at a terminator.
    for (int code = 0; code < 256; ++code)
        all += static_cast<char>(code);
    EXPECT_EQ(Utf8ToLatin1(Latin1ToUtf8(all)), all);
    // The sharp sign has no Latin-1 code, and \xC3 opens a two-byte sequence that the text never
    // finishes. Each gives one question mark.
    EXPECT_EQ(Utf8ToLatin1("a♯b\xC3"), "a?b?");
}

TEST(Numbers, AreReadStrictlyOrLeniently)
{
    EXPECT_EQ(ParseInt(" +12 "), 12);
    // The last entry does not fit an int: the strict reader refuses it, while LeadingInt below
    // holds it at INT_MAX.
    for (const char* text : {"", "12x", "+-1", "99999999999"})
        EXPECT_FALSE(ParseInt(text)) << text;
    EXPECT_EQ(LeadingInt("-7th"), -7);
    EXPECT_EQ(LeadingInt("99999999999"), INT_MAX);
    // Reading stops where the number cannot go on, here at the comma. In the table below "0x1p3"
    // is 1 times 2 to the power 3, thus 8, and "1.5e" loses an exponent that has no digits.
    EXPECT_EQ(LeadingReal("1.5,2"), 1.5);
    EXPECT_EQ(LeadingReal("nan"), 0);
    // As the C library reads them, hexadecimal ones too.
    for (const auto& [text, value] : {std::pair(" .5 ", 0.5),
                                      {"-1e2x", -100.0},
                                      {"0x1p3", 8.0},
                                      {"-0X1A", -26.0},
                                      {"+0x", 0.0},
                                      {"1.5e", 1.5},
                                      {"-", 0.0}})
        EXPECT_EQ(LeadingReal(text), value) << text;
    EXPECT_EQ(Format("%5.2f %s", 1.5, std::string(300, 'x')), " 1.50 " + std::string(300, 'x'));
}

TEST(IniFile, ReadsKeysOfASectionWhateverTheirCase)
{
    // Three lines must not win: the host of another section, the one behind the semicolon and the
    // second host of [DB], since the first match counts. The value loses its quotes and the blank
    // after them but keeps its inner equals sign.
    const IniFile ini("[Other]\r\nhost=no\r\n[DB]\r\n; host=old\r\nHost = \"a=b\" \r\nhost=second\r\n");
    EXPECT_EQ(ini.Get("db", "HOST"), "a=b");
    EXPECT_EQ(ini.Get("db", "user", "guest"), "guest");
}

TEST(Clauses, AreReadWholeOrNotAtAll)
{
    const std::string text = R"(/* old */ menu(itemID = 3, x = -4). window(name = "C:\a \"b\"").)";
    const auto clauses = ParseClauses(text).value();
    ASSERT_EQ(clauses.size(), 2U);
    EXPECT_EQ(clauses[0].GetInt("x"), -4);
    EXPECT_EQ(clauses[1].GetText("name"), R"(C:\a "b")");
    // The cuts drop the full stop, then the parenthesis, then the closing quote; 15 leaves "name
    // =" without a value. The first clause is still complete each time, yet nothing is returned.
    for (const std::size_t cut : {1, 2, 3, 15})
        EXPECT_FALSE(ParseClauses(text.substr(0, text.size() - cut))) << cut;
}

TEST(GetTextFromUser, CutsALongAnswerAndEmptiesTheTextOnCancel)
{
    RecordedPrompts user;
    user.texts = {"1234", "12345"};
    // With a limit of 4, "1234" fits whole, but "12345" is cut to three characters, one below the
    // limit. The third round finds no queued text and so counts as a cancel.
    for (const std::string expected : {"1234", "123", ""}) {
        std::string text = "old";
        EXPECT_EQ(GetTextFromUser("Number:", text, 4, ""), !expected.empty());
        EXPECT_EQ(text, expected);
    }
    // With room for one character a longer answer keeps none.
    user.texts = {"7", "12"};
    for (const std::string expected : {"7", ""}) {
        std::string text;
        EXPECT_EQ(GetTextFromUser("Digit:", text, 1, ""), !expected.empty());
        EXPECT_EQ(text, expected);
    }
    // Without room for any character every answer is cut to nothing, rather than past its end.
    user.texts = {"5"};
    std::string none = "old";
    EXPECT_FALSE(GetTextFromUser("Digit:", none, 0, ""));
    EXPECT_EQ(none, "");
}

TEST(Boxes, TheInformationBoxesAndTheYesOrNoQuestionStandAloneAndTheOthersOverTheWindowInUse)
{
    RecordedPrompts user;
    InfoBox("Score saved in song.vds");
    InfoBoxTitled("Measure not present!", "Error!");
    // One answer serves two questions: the first takes it and the second finds none, which
    // AskYesNo reports as false. AskYesNoCancel turns the same lack into Cancel.
    user.answers = {Answer::Yes};
    EXPECT_TRUE(AskYesNo(" VDS file already exists : Overwrite?", "Confirm"));
    EXPECT_FALSE(AskYesNo(" VDS file already exists : Overwrite?", "Confirm")) << "closed without an answer";
    MessageBox("Export completed !");
    EXPECT_EQ(AskYesNoCancel("Save the changes?", "Message"), Answer::Cancel);
    EXPECT_THAT(user.captions, testing::ElementsAre("  ", "Error!", "Confirm", "Confirm", "Message", "Message"));
    EXPECT_THAT(user.alone, testing::ElementsAre(true, true, true, true, false, false));
    EXPECT_THAT(user.icons, testing::ElementsAre(Icon::Information, Icon::Information, Icon::None, Icon::None,
                                                 Icon::None, Icon::None));
    std::string name = "Violin";
    GetTextFromUser("Part name:", name, 80, "Part");
    EXPECT_TRUE(user.alone.back()) << "the text prompt stands alone too";
}

TEST(AboutBox, NamesTheVersionAndTheDayOfTheBuild)
{
    EXPECT_EQ(GetVersionText(), "8.7a");
    // As "Jan  3 2005": the day takes two places.
    EXPECT_THAT(GetBuildDate(), testing::MatchesRegex("(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123][0-9] "
                                                      "[0-9][0-9][0-9][0-9]"));
}

}  // namespace
}  // namespace partora
