#include "base/directories.h"
#include "core/graphics/gscreen.h"
#include "support/recorded_prompts.h"
#include "symbols/nota.h"
#include "textformat/ruska/parser.h"
#include "textformat/ruska/ruska.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace partora {
namespace {

using ruska::ParseRules;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

float GetUsualStem(const Ruska& rules)
{
    return rules.RuskaStemLength(Nota(Kind::NSemiminima, 3), true);
}

FontSource PackageWith(std::string rules)
{
    return [=](const std::string& name) { return name == "Ruska.txt" ? rules : ReadFromFontDir(name); };
}

/// One symbol declaration a line.
std::string DeclareSymbols(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += "DEFSYM \"s\" GROUP=\"g\" CODE=66;\n";
    return text;
}

TEST(RuleFile, NamesTheLineOfItsFirstError)
{
    const std::string action = "RULEPOS a STEM RELNOTE";
    const std::pair<std::string, int> cases[] = {
        {"", 1},
        {"// nothing\n# else\n", 3},
        {"/* one\r\ntwo */ % three\r\n" + std::string(9, '\n') + "RULEPRI STEM;\n", 12},
        {action + ";\nposIF NOTE STEMUP THEN undefined;", 2},
        {action + ";\n" + action + ";\nposIF NOTE STEMUP THEN b;\nposIF NOTE STEMUP THEN c;", 4},
        {action + " DX=1;", 1},
        {action + " DY=1 LENGTH=2;", 1},
        {action + " ANGLE=1;", 1},
        {action + ";\nposIF MEAN > 1 THEN a;", 2},
        {action + ";\nposIF NOT INCHORD AND INCHORD THEN a;", 2},
        {action + ";\nposIF note STEMUP THEN a;", 2},
        {action + " /* never closed;", 1},
        {DeclareSymbols(kMostDeclaredSymbols + 1), static_cast<int>(kMostDeclaredSymbols) + 1},
    };
    for (const auto& [text, line] : cases) {
        const auto parsed = ParseRules(text);
        EXPECT_FALSE(parsed.rules) << text.substr(0, 80);
        EXPECT_EQ(parsed.errorLine, line) << text.substr(0, 80);
    }
    const auto full = ParseRules(DeclareSymbols(kMostDeclaredSymbols));
    ASSERT_TRUE(full.rules);
    EXPECT_EQ(full.rules->symbols.size(), kMostDeclaredSymbols);
}

TEST(RuleFile, GoesOnAfterStrayCharactersAndUnknownGroupsOrSymbols)
{
    const auto parsed = ParseRules("# hello\n"
                                   "DEFSYM \"s\" GROUP=\"two words\" CODE=66 DIM=1,2,3,4,-5,6; $\n"
                                   "DEFGROUP \"first\"; DEFGROUP \"two words\";\n"
                                   "RULEINS a ALTERNATIVE \"none\" RELREST ABOVE; insIF NOTE STEMUP THEN a;\n"
                                   "RULEPRI STAC \"t\" SLUR; RULEPRI FERMATA \"s\" HARM;");
    ASSERT_TRUE(parsed.rules);
    EXPECT_EQ(parsed.messages, "# hello\n$Line:4 Hai utilizzato nella regola un gruppo non definito\n"
                               "Linea:5 Hai inserito nella lista delle priorita' un simbolo non definito\n");
    EXPECT_THAT(parsed.rules->priorities.GetEntries(), ElementsAre(91, 72, 0, 2000, 109));
    EXPECT_THAT(parsed.rules->RuskaImmTable, IsEmpty());
    EXPECT_EQ(parsed.rules->symbols.at(0).name, "\"s\"");
    EXPECT_EQ(parsed.rules->symbols.at(0).glyph.font, static_cast<FontSlot>(6));
}

TEST(RuleFile, ThePriorityListFindsItsEntriesAndTakesItsLastSlur)
{
    const auto parsed = ParseRules("RULEPRI LEG STAC FERMATA; RULEPRI LEG TEN;");
    ASSERT_TRUE(parsed.rules);
    RuskaPriorityList list = parsed.rules->priorities;
    EXPECT_THAT(list.GetEntries(), ElementsAre(72, 91, 0, 72, 92));
    for (const auto& [value, index] : {std::pair{72, 0}, {92, 4}, {0, 2}, {93, -1}})
        EXPECT_EQ(list.IndexOf(value), index) << value;
    EXPECT_EQ(list.GetSlurIndex(), 3);

    list.Reset();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetSlurIndex(), 0);
    list.AddToken(ruska::Token::Then);
    list.AddToken(ruska::Token::Turn);
    list.AddValue(2001);
    EXPECT_EQ(list.FindSlur(), 3);
    EXPECT_EQ(list.GetSlurIndex(), 0) << "no slur entry";
    EXPECT_EQ(list.Get(1), 118);
    list.AddToken(ruska::Token::Slur);
    EXPECT_EQ(list.FindSlur(), 4);
    EXPECT_EQ(list.GetSlurIndex(), 3);
    EXPECT_THAT(list.GetEntries(), ElementsAre(0, 118, 2001, 72));
}

TEST(RuleFile, ANameAfterAnActionDefinedAgainIsAnActionOfItsOwnThatNeverApplies)
{
    const auto parsed = ParseRules("RULEPOS a STEM RELNOTE LENGTH=5;\nRULEPOS a STEM RELNOTE LENGTH=9;\n"
                                   "posIF NOTE STEMUP THEN b;\nposIF NOTE STEMDOWN THEN a;");
    ASSERT_TRUE(parsed.rules);
    const auto& rules = parsed.rules->RuskaPosTable.at(ruska::Token::Stem);
    ASSERT_EQ(rules.size(), 1);
    EXPECT_EQ(rules.front().action.name, "a");
    EXPECT_EQ(rules.front().action.length, 5) << "the first definition holds";
}

TEST(RuleFile, ACarriageReturnIsAStrayCharacter)
{
    const auto parsed = ParseRules("RULEPOS a STEM RELNOTE;\r\n\vRULEPRI STAC;\r\n");
    ASSERT_TRUE(parsed.rules);
    EXPECT_EQ(parsed.messages, "\r\v\r");
    EXPECT_EQ(ParseRules("RULEPRI STAC;\r\n;").messages, "\rRuska: syntax error line 2 ;");
}

TEST(RuleFile, LeavesTheRulesInForceWhenItIsBroken)
{
    RecordedPrompts prompts;
    InstalledRules rules;
    EXPECT_FALSE(rules.LoadRuska("RULEPOS a STEM RELNOTE LENGTH=9;\nposIF NOTE STEMUP THEN a;\nbroken", "my.txt"));
    EXPECT_THAT(prompts.messages, ElementsAre("Error loading Ruska:\nFile: \"my.txt\"\nline: 3"));
    EXPECT_EQ(GetUsualStem(rules), 21);
    EXPECT_FALSE(rules.RuskaSymbols().empty());
}

TEST(RuleFile, ComesFromThePackageOrElseTheFontDirectory)
{
    RecordedPrompts prompts;
    Ruska rules;
    const FontSource own = PackageWith("RULEPOS a STEM RELNOTE LENGTH=5; posIF NOTE STEMUP THEN a;");
    EXPECT_TRUE(rules.Load(own));
    EXPECT_EQ(GetUsualStem(rules), 30);
    EXPECT_THAT(rules.RuskaSymbols(), IsEmpty());

    EXPECT_TRUE(rules.Load(PackageWith("broken")));
    EXPECT_THAT(prompts.messages, ElementsAre(HasSubstr("line: 1")));
    EXPECT_EQ(GetUsualStem(rules), 21);

    rules.Load(own);
    const TemporaryFolder empty;
    StoreDirVariable(kFontDirVariable, empty.GetPath());
    EXPECT_FALSE(rules.Load());
    StoreDirVariable(kFontDirVariable, DataDir() / "font");
    EXPECT_THAT(prompts.messages.back(), HasSubstr("Ruska.txt\"\nNOT FOUND"));
    EXPECT_EQ(GetUsualStem(rules), 30);
}

TEST(RuleFile, LoadsDeclaredFontsByPlainNamesOnly)
{
    RecordedPrompts prompts;
    std::vector<std::string> asked;
    const auto source = [&](const std::string& name) { return ReadFromFontDir(asked.emplace_back(name)); };
    EXPECT_TRUE(Ruska().LoadRuska("DEFGROUP \"../font/generic1\"; DEFGROUP \"pedals1 for organ\";", "", source));
    EXPECT_THAT(asked, ElementsAre("pedals1.fon", "pedals1.tbl"));
    EXPECT_EQ(Screen().GetFont(static_cast<FontSlot>(6)).GetName(), "pedals1.fon");
    EXPECT_THAT(prompts.messages, ElementsAre(HasSubstr("Error opening font")));
}

}  // namespace
}  // namespace partora
