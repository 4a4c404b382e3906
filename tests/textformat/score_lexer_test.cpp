#include "textformat/score_lexer.h"

#include "base/text.h"

#include <gmock/gmock.h>

namespace partora::vds {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Each token as the letter of its kind (Word, Integer, Real, String) and its text.
std::vector<std::string> Tokens(ScoreLexer& in)
{
    std::vector<std::string> tokens;
    for (ScoreLexer::Token token = in.Current(); token.type != ScoreLexer::Type::End; token = in.NextToken())
        tokens.push_back("WIRS"[static_cast<int>(token.type)] + std::string(token.text));
    return tokens;
}

std::vector<std::string> Tokens(std::string text)
{
    ScoreLexer in(std::move(text), "song.vds");
    return Tokens(in);
}

TEST(ScoreLexer, SplitsATextAsTheLanguageDoes)
{
    struct Case {
        const char* text;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        {"titolo \"Aria\"", {"S\"Aria\""}},
        {"TITOLO \"Aria\"", {"WTITOLO", "S\"Aria\""}},
        {"ERROR BP EP\nBPR", {"WBPR"}},
        {"-5 - 5 -1.5e3 +5 -x", {"I-5", "I5", "R-1.5e3", "I5"}},
        {".5 5. 5.5.5 +.5E-2", {"R.5", "I5", "R5.5", "R.5", "R+.5E-2"}},
        {"1.5e BM", {"R1.5", "WBM"}},
        {"\"abc\nBP", {"S\"abc\n", "WBP"}},
        {"\"abc", {}},
        {"% BP\n// EP\nBPR /* BM\n** EM */ LAYER /*/ BF */ EF", {"WBPR", "WLAYER", "WEF"}},
        {"1,2;(3)/4@", {"I1", "W,", "I2", "W;", "W(", "I3", "W)", "W/", "I4", "W@"}},
        {"N4 BP2 3abc SRC\tBM Bp", {"WN4", "I3", "WBM"}},
        {"\r\nBP\r\n*\x80\t", {"WBP"}},
        {"ACCELERATO BHD ESPGENERICA IDSYM STANDARD", {"WACCELERATO", "WBHD", "WESPGENERICA", "WIDSYM", "WSTANDARD"}},
    };
    for (const auto& [text, tokens] : cases)
        EXPECT_EQ(Tokens(text), tokens) << text;
}

TEST(ScoreLexer, CountsEveryLineOnceWhateverEndsIt)
{
    const std::pair<const char*, int> cases[] = {
        {"ERROR BP\nBM", 2},
        {"\"abc\nBM", 2},
        {"% c\n// c\n/* \n */ BM", 4},
        {"\r\n\r\nBM", 3},
    };
    for (const auto& [text, line] : cases) {
        ScoreLexer in(text, "song.vds");
        while (!in.At("BM") && !in.At(ScoreLexer::Type::End))
            in.NextToken();
        EXPECT_TRUE(in.At("BM")) << text;
        EXPECT_EQ(in.Line(), line) << text;
        EXPECT_EQ(in.FileName(), "song.vds");
    }
}

TEST(ScoreLexer, ARealHasThePrecisionOfASingleFloat)
{
    ScoreLexer in("0.1 7 1234.5678", "song.vds");
    EXPECT_EQ(in.Number(), static_cast<double>(0.1F));
    EXPECT_EQ(in.Number(), 7);
    EXPECT_EQ(Format("%f", in.Number()), "1234.567749");
}

TEST(ScoreLexer, ReadsTenNestedIncludesAndRefusesAnEleventh)
{
    TemporaryFolder folder;
    for (int level = 1; level <= 11; ++level)
        ASSERT_TRUE(WriteFile(folder / Format("%d", level), Format("\n\nSRC %d\nBP", level + 1)));
    ASSERT_TRUE(WriteFile(folder / "11", "\nBM"));
    ScoreLexer deep("SRC 2\nEP", "song.vds", {folder.GetPath()});
    EXPECT_TRUE(deep.At("BM"));
    EXPECT_EQ(deep.Line(), 2);
    EXPECT_EQ(deep.FileName(), (folder / "11").string());
    std::vector<std::string> rest = Tokens(deep);
    EXPECT_EQ(rest.size(), 11);
    EXPECT_EQ(deep.Line(), 2) << "the main text counts its own lines";

    try {
        ScoreLexer tooDeep("SRC 1\nEP", "song.vds", {folder.GetPath()});
        ADD_FAILURE() << "read";
    } catch (const SyntaxError& error) {
        EXPECT_EQ(error.message, "Includes nested too deeply");
    }
}

TEST(ScoreLexer, AnIncludedFileCountsFromItsFirstLineAndItsIncluderGoesOn)
{
    TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "inner", "\n\nBM"));
    ASSERT_TRUE(WriteFile(folder / "outer", "\nSRC inner\n\nEM"));
    ScoreLexer in("BP\nSRC outer\nEP", "song.vds", {folder.GetPath()});
    const auto at = [&](const char* word) {
        while (!in.At(word) && !in.At(ScoreLexer::Type::End))
            in.NextToken();
        return std::pair(in.FileName(), in.Line());
    };
    EXPECT_EQ(at("BM"), std::pair((folder / "inner").string(), 3));
    EXPECT_EQ(at("EM"), std::pair((folder / "outer").string(), 4));
    EXPECT_EQ(at("EP"), std::pair(std::string("song.vds"), 3));
    EXPECT_THAT(Tokens(in), ElementsAre("WEP"));
    EXPECT_THAT(Tokens(""), IsEmpty());
}

}  // namespace
}  // namespace partora::vds
