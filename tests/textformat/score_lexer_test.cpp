/*
 * Feeds short texts to a ScoreLexer and compares the tokens, line numbers, file names and errors
 * that come back. The lexer stands on its first token as soon as it is constructed, so an include
 * at the start of a text is opened, and can throw, in the constructor. Most tests run a table of
 * cases through the Tokens helpers, which read up to the end and leave the lexer there, so that
 * its line can still be checked. The include tests write small files to a temporary folder and
 * pass that folder to the lexer as a place to search.
 */
#include "textformat/score_lexer.h"

#include "base/text.h"
#include "textformat/keywords.h"

#include <gmock/gmock.h>

#include <set>

namespace partora::vds {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Each token as the letter of its kind (Word, Integer, Real, String) and its text.
std::vector<std::string> Tokens(ScoreLexer& in)
{
    std::vector<std::string> tokens;
    // Current comes first because the constructor has already read a token; starting with
    // NextToken would lose it. The letter is picked by the number of the type, so "WIRS" must keep
    // the order of ScoreLexer::Type, and End must stop the loop before it is used as an index.
    for (ScoreLexer::Token token = in.Current(); token.type != ScoreLexer::Type::End; token = in.NextToken())
        tokens.push_back("WIRS"[static_cast<int>(token.type)] + std::string(token.text));
    return tokens;
}

std::vector<std::string> Tokens(std::string text)
{
    ScoreLexer in(std::move(text), "song.vds");
    return Tokens(in);
}

// Text that forms no token is dropped without an error. A word must match a keyword whole and in
// the same case: BP2 and Bp give nothing, not BP and a rest. ERROR drops everything up to the end
// of its line, and SRC followed by a tab instead of a blank opens no file.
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
        // The check for End stops the loop when BM never comes, and the expectation below then
        // reports it.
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
    // Number returns the current value and moves on, so these three calls read three tokens. It
    // takes integers as well as reals. The value passes through a float before it is widened,
    // which is why it equals 0.1F and not the double 0.1, and why 1234.5678 prints as 1234.567749.
    EXPECT_EQ(in.Number(), static_cast<double>(0.1F));
    EXPECT_EQ(in.Number(), 7);
    EXPECT_EQ(Format("%f", in.Number()), "1234.567749");
}

TEST(ScoreLexer, ReadsTenNestedIncludesAndRefusesAnEleventh)
{
    TemporaryFolder folder;
    // File n has two empty lines, includes file n + 1 and then holds BP. File 11 is overwritten
    // below to end the chain, so SRC 2 nests the ten files 2 to 11, and SRC 1 nests eleven.
    for (int level = 1; level <= 11; ++level)
        ASSERT_TRUE(WriteFile(folder / Format("%d", level), Format("\n\nSRC %d\nBP", level + 1)));
    ASSERT_TRUE(WriteFile(folder / "11", "\nBM"));
    ScoreLexer deep("SRC 2\nEP", "song.vds", {folder.GetPath()});
    EXPECT_TRUE(deep.At("BM"));
    EXPECT_EQ(deep.Line(), 2);
    EXPECT_EQ(deep.FileName(), (folder / "11").string());
    std::vector<std::string> rest = Tokens(deep);
    // BM from file 11, one BP from each of the files 2 to 10, and EP from the main text: 1 + 9 +
    // 1.
    EXPECT_EQ(rest.size(), 11);
    EXPECT_EQ(deep.Line(), 2) << "the main text counts its own lines";

    try {
        ScoreLexer tooDeep("SRC 1\nEP", "song.vds", {folder.GetPath()});
        // Reached only if the constructor does not throw, since the whole chain is opened there.
        ADD_FAILURE() << "read";
    } catch (const SyntaxError& error) {
        EXPECT_EQ(error.message, "Includes nested too deeply");
    }
}

// A missing file is named by the word after the keyword; one that opens and then fails to read is not looked for
// any further.
TEST(ScoreLexer, AnIncludeThatFailsNamesTheMissingFileOrTheFailedInput)
{
    const TemporaryFolder folder;
    // A blank or a tab ends the file name, so BM is not part of it, and the message gives the bare
    // name without a folder.
    const std::pair<const char*, std::string> cases[] = {
        {"SRC missing BM\nEP", "il file missing non puo' essere aperto"},
        {"SOURCE missing\tBM", "il file missing non puo' essere aperto"},
        // The kernel opens this file and fails the first read of it.
        {"SRC mem\nEP", "input in flex scanner failed"},
    };
    for (const auto& [text, message] : cases) {
        try {
            // The temporary folder is empty, so "mem" can be found only in the second one.
            ScoreLexer in(text, "song.vds", {folder.GetPath(), "/proc/self"});
            ADD_FAILURE() << text;
        } catch (const SyntaxError& error) {
            EXPECT_EQ(error.message, message) << text;
            EXPECT_EQ(error.line, 1) << text;
        }
    }
}

TEST(ScoreLexer, AnIncludedFileCountsFromItsFirstLineAndItsIncluderGoesOn)
{
    TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "inner", "\n\nBM"));
    ASSERT_TRUE(WriteFile(folder / "outer", "\nSRC inner\n\nEM"));
    ScoreLexer in("BP\nSRC outer\nEP", "song.vds", {folder.GetPath()});
    // Reads on until the word is current and does not step past it. The lexer only moves forward,
    // so the words have to be asked for in the order in which they are read.
    const auto at = [&](const char* word) {
        while (!in.At(word) && !in.At(ScoreLexer::Type::End))
            in.NextToken();
        return std::pair(in.FileName(), in.Line());
    };
    EXPECT_EQ(at("BM"), std::pair((folder / "inner").string(), 3));
    EXPECT_EQ(at("EM"), std::pair((folder / "outer").string(), 4));
    EXPECT_EQ(at("EP"), std::pair(std::string("song.vds"), 3));
    // EP is still the current token after the last search, so it is the one token left.
    EXPECT_THAT(Tokens(in), ElementsAre("WEP"));
    EXPECT_THAT(Tokens(""), IsEmpty());
}

TEST(ScoreLexer, KnowsTheWordsOfTheLanguageAndNoOthers)
{
    // "SRC", "SOURCE" and "ERROR" are recognised before the table is asked.
    const std::set<std::string_view> words = {
        "AC",
        "ACC",
        "ACCELERATO",
        "ACCSTAC",
        "ACCTEN",
        "ACF",
        "ALPHANUM",
        "ALPHANUMREVERSE",
        "ALPHANUMSQUARE",
        "ANC",
        "ARC",
        "ARP",
        "ARPAPEDAL",
        "ARR",
        "ATTO",
        "AUT",
        "AUTORE",
        "B8A",
        "B8B",
        "BA",
        "BAC",
        "BARRE",
        "BAS",
        "BB",
        "BE",
        "BEGINIMAGEPARTITURA",
        "BEGINIMAGESPAR",
        "BEGINNOTE",
        "BEGINPARTITURAAUDIO",
        "BEGINPARTITURAIMAGE",
        "BF",
        "BHD",
        "BI",
        "BL",
        "BM",
        "BMG",
        "BND",
        "BP",
        "BPR",
        "BR",
        "BRA",
        "BRG",
        "BRK",
        "BS",
        "BSL",
        "BWDN",
        "BWUP",
        "C",
        "CAMBIOREGISTRO",
        "CB",
        "CC",
        "CCL",
        "CCLL",
        "CCO",
        "CHNAM",
        "CHREF",
        "CIRCLEX",
        "CLASSIC",
        "CLEF",
        "CLUSTER",
        "CODENUMBER",
        "CRE",
        "CREVERSE",
        "CREVERSESLASH",
        "CROIX",
        "CSTEM",
        "DASHED",
        "DATA",
        "DDIESIS",
        "DFL",
        "DIAMOND",
        "DIM",
        "DIMF",
        "DIMS",
        "DMI",
        "DMS",
        "DOM",
        "DOU",
        "DObM",
        "DOdM",
        "DOdm",
        "DOm",
        "DSH",
        "DTONGUE",
        "DWN",
        "EA",
        "EAC",
        "EB",
        "EE",
        "EF",
        "EI",
        "EM",
        "EMP",
        "END",
        "ENDIMAGEPARTITURA",
        "ENDIMAGESPAR",
        "ENDMEASURE",
        "ENDNOTE",
        "ENDPARTITURAAUDIO",
        "ENDPARTITURAIMAGE",
        "EP",
        "EPR",
        "ES",
        "ESPGENERICA",
        "EX",
        "FAM",
        "FAdM",
        "FAdm",
        "FAm",
        "FER",
        "FIN",
        "FING",
        "FINGS",
        "FL",
        "FL1Q",
        "FL3Q",
        "FLIP",
        "FLT",
        "FNL",
        "FNLR",
        "FRETS",
        "FRM",
        "G",
        "GL",
        "GLA",
        "GLISSONDA",
        "GPV",
        "GR",
        "GSL",
        "GUP",
        "HA",
        "HEAD",
        "HEADCODE",
        "HEADNOTA",
        "HELL",
        "HF",
        "HIHAT",
        "HN",
        "HTIMME",
        "IDSYM",
        "IMAGE",
        "IN",
        "JMP",
        "JT",
        "KEY",
        "KS",
        "LAM",
        "LAYER",
        "LAbM",
        "LAbm",
        "LAdm",
        "LAm",
        "LEGAQUADRATRATT",
        "LEGATURAPUNTINI",
        "LEGATURATRATTEGG",
        "LET",
        "LIN",
        "LOG",
        "LTMG",
        "LVL",
        "MAR",
        "MD",
        "METAL",
        "MIM",
        "MIN",
        "MIbM",
        "MIbm",
        "MIm",
        "MODIFICAOTTBA",
        "MODIFICAQUINDBA",
        "MODIFICAQUINDMA",
        "MOON",
        "MOR",
        "MOV",
        "MS",
        "MUT",
        "N128",
        "N16",
        "N2",
        "N32",
        "N4",
        "N64",
        "N8",
        "NA",
        "NAILPIZZ",
        "NAT",
        "NAT1Q",
        "NAT3Q",
        "NATURALDOWN",
        "NATURALUP",
        "NB",
        "NME",
        "NMM",
        "NOL",
        "NP",
        "NRM",
        "NSTR",
        "NTIMME",
        "NUMCATALOGO",
        "NUMMOV",
        "NW",
        "NW2",
        "OFF",
        "ON",
        "ORGANOPEDAL",
        "ORN",
        "OVA",
        "PALL",
        "PBX",
        "PDLD",
        "PDLTO",
        "PDLU",
        "PEDALMID",
        "PIANOPEDAL",
        "PIZ",
        "PLS",
        "PLUSHEAD",
        "POR",
        "PORS",
        "POSIZIONE",
        "PRNG",
        "PSPR",
        "PTL",
        "PUBLISHER",
        "PUN",
        "PVAL",
        "R128",
        "R16",
        "R2",
        "R2B",
        "R2M",
        "R32",
        "R4",
        "R4M",
        "R64",
        "R8",
        "RB",
        "REL",
        "REM",
        "REVERSEFINAL",
        "REVISIONOF",
        "REbM",
        "REdm",
        "REm",
        "RHYTHMIC",
        "RIGHTS",
        "RIP",
        "RP2M",
        "RUBBER",
        "RW",
        "S",
        "SCAL",
        "SCN",
        "SCO2VELTA",
        "SFO",
        "SFORSTAC",
        "SGL",
        "SH",
        "SH1Q",
        "SH3Q",
        "SIM",
        "SIbM",
        "SIbm",
        "SIdm",
        "SLR",
        "SLY",
        "SLYPV",
        "SMEAR",
        "SML",
        "SN",
        "SOFT",
        "SOLM",
        "SOLbM",
        "SOLdm",
        "SOLm",
        "SQ",
        "SQSL",
        "SQUARE",
        "SR",
        "ST",
        "STA",
        "STANDARD",
        "STARTMEASURE",
        "STF",
        "STFN",
        "STIMME",
        "STN",
        "STR",
        "SX",
        "T",
        "TABL",
        "TAGOG",
        "TAL",
        "TB",
        "TD2F",
        "TD2P",
        "TD3F",
        "TD3P",
        "TD4F",
        "TD4P",
        "TD5F",
        "TD5P",
        "TD6F",
        "TD6P",
        "TDF",
        "TDFFP",
        "TDFFPP",
        "TDFP",
        "TDFPP",
        "TDFZ",
        "TDIN",
        "TDMF",
        "TDMP",
        "TDP",
        "TDRF",
        "TDRFZ",
        "TDSF",
        "TDSFF",
        "TDSFFF",
        "TDSFFP",
        "TDSFFZ",
        "TDSFP",
        "TDSFPP",
        "TDSFZ",
        "TDSP",
        "TEM",
        "TEN",
        "TENOR",
        "THARD",
        "TIE",
        "TINYVELTA",
        "TITOLO",
        "TNR8",
        "TNT",
        "TOE",
        "TPMG",
        "TR",
        "TR8A",
        "TR8B",
        "TRB",
        "TRIANG",
        "TRIANGDOWN",
        "TRIANGLEFT",
        "TRIANGRIGHT",
        "TRIANGUP",
        "TRIL",
        "TRLO",
        "TRM",
        "TSTEM",
        "UNANOTA",
        "UP",
        "VELTA",
        "VERSIONE",
        "VIA",
        "WIRE",
        "WV",
        "XHEAD",
    };
    // Comparing sets fails on a missing word as well as on an extra one, so a change to the table
    // needs the same change here. Order and repeated entries do not show. Case counts: DOdM and
    // DOdm are two words.
    EXPECT_EQ(std::set<std::string_view>(KeywordTable().begin(), KeywordTable().end()), words);
}

TEST(ScoreLexer, AnIncludeNameMayFollowOnALaterLineThatItsEndsDoNotCount)
{
    TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "part", "BM"));
    ScoreLexer in("BP SRC \n\t\npart\nEP", "song.vds", {folder.GetPath()});
    EXPECT_THAT(Tokens(in), ElementsAre("WBP", "WBM", "WEP"));
    EXPECT_EQ(in.Line(), 2);
}

TEST(ScoreLexer, TheOuterFileGoesOnInTheStateThatAnIncludedFileEndedIn)
{
    TemporaryFolder folder;
    // The first three files stop in the middle of something: an open comment, an error line
    // without its end, and an include without its name. The last one ends normally, for
    // comparison.
    const std::pair<const char*, const char*> files[] = {
        {"comment", "BM /* open"}, {"error", "BM ERROR"}, {"include", "BM SRC "}, {"second", "EM"}};
    for (const auto& [name, text] : files)
        ASSERT_TRUE(WriteFile(folder / name, text));
    // The outer text finishes what the file began. The open comment swallows EM up to the closing
    // mark; the error line runs on to the outer line end and drops EM too; and the waiting include
    // takes "second" from the outer text as its file name, which brings in EM.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"SRC comment\nEM */ EP", {"WBM", "WEP"}},
        {"SRC error\tEM\nEP", {"WBM", "WEP"}},
        {"SRC include\n second\nEP", {"WBM", "WEM", "WEP"}},
        {"SRC second\nEP", {"WEM", "WEP"}},
    };
    for (const auto& [text, tokens] : cases) {
        ScoreLexer in(text, "song.vds", {folder.GetPath()});
        EXPECT_EQ(Tokens(in), tokens) << text;
    }
}

}  // namespace
}  // namespace partora::vds
