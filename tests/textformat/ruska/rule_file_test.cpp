/*
 * Checks how a rule text is scanned, parsed and put in force, from single characters up to a
 * reload from disk. The checks of the grammar mostly hand a text to ParseRules, which gives back
 * the rules or none, together with the error line and the messages. The others load through a
 * Ruska and tell by GetUsualStem which rules hold: 30 after a text with LENGTH=5, 21 after the
 * installed rules. Fonts of declared groups go into the shared Screen from slot 5 on. The font
 * directory is shared as well, so a check that points it elsewhere has to put it back.
 */
#include "base/directories.h"
#include "core/error_manager.h"
#include "core/graphics/gscreen.h"
#include "support/recorded_prompts.h"
#include "support/reported_errors.h"
#include "symbols/nota.h"
#include "textformat/ruska/keywords.h"
#include "textformat/ruska/parser.h"
#include "textformat/ruska/ruska.h"
#include "textformat/ruska/scanner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>

namespace partora {
namespace {

using ruska::ParseRules;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The short rules loaded below apply under NOTE STEMUP, so this note and its flag have to go on
// meeting that condition. Otherwise LENGTH=5 would no longer give 30 and the checks could not tell
// one set of rules from another.
float GetUsualStem(const Ruska& rules)
{
    return rules.RuskaStemLength(Nota(Kind::NSemiminima, 3), true);
}

/// One symbol declaration a line.
std::string DeclareSymbols(std::size_t count)
{
    // With one declaration to a line, the n-th stands on line n, so the first one too many is
    // reported on a line equal to its count. The repeated name "s" is no error: each declaration
    // counts as a symbol of its own.
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += "DEFSYM \"s\" GROUP=\"g\" CODE=66;\n";
    return text;
}

/// One group a line, each with a font of its own: the screen has room for ten of them beside its own fonts.
std::string DeclareGroups(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "DEFGROUP \"group" + std::to_string(i) + "\";\n";
    return text;
}

TEST(RuleFile, NamesTheLineOfItsFirstError)
{
    // Complete but for its semicolon, and valid as it stands, so where a case appends something to
    // it, the error comes from the appended part.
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
        {DeclareGroups(11), 11},
    };
    for (const auto& [text, line] : cases) {
        const auto parsed = ParseRules(text);
        // The generated texts run to many lines, so only their first 80 characters go into a
        // failure message.
        EXPECT_FALSE(parsed.rules) << text.substr(0, 80);
        EXPECT_EQ(parsed.errorLine, line) << text.substr(0, 80);
    }
    // The limits are inclusive: a text with exactly kMostDeclaredSymbols declarations parses and
    // keeps them all, while one more was refused above.
    const auto full = ParseRules(DeclareSymbols(kMostDeclaredSymbols));
    ASSERT_TRUE(full.rules);
    EXPECT_EQ(full.rules->symbols.GetCount(), static_cast<int>(kMostDeclaredSymbols));
    const auto groups = ParseRules(DeclareGroups(10));
    ASSERT_TRUE(groups.rules);
    EXPECT_EQ(groups.rules->symbols.GetFontCount(), 10);
}

// Compares the words with plain numbers instead of Token names, so that renumbering the tokens
// shows up here. Several spellings may share a number, such as STAC and STACCATO with 330, and
// signs such as ";" are looked up in the same way as words.
TEST(RuleFile, EveryWordGivesTheNumberThatStoredRulesUse)
{
    // clang-format off
    const std::pair<int, std::string_view> words[] = {
        {287, "THEN"}, {288, "immIF"}, {288, "insIF"}, {289, "posIF"}, {299, "NOT"}, {312, "AND"}, {313, "OR"}, {314, "XOR"}, {354, "RULEPOS"}, {355, "RULEIMM"}, {355, "RULEINS"}, {409, "RULEPRI"}, {435, "DEFGROUP"}, {436, "DEFSYM"}, {437, "GROUP"}, {438, "CODE"}, {439, "DIM"}, {262, "DEFAULT"}, {263, "ALTERNATIVE"}, {357, "STEM"}, {444, "HEAD"}, {465, "STEMSTART"}, {374, "BEAM"}, {392, "OTTAVA"}, {392, "OCTAVE"}, {418, "BATTUTA"}, {418, "MEASURE"}, {315, "APP"}, {316, "ACC"}, {316, "ACCIACC"}, {317, "GRUP"}, {317, "TURN"}, {318, "MORD"}, {318, "MORDENT"}, {319, "TRILLO"}, {319, "TRILL"}, {320, "TREM"}, {320, "TREMOLO"}, {321, "ARP"}, {321, "ARPEGGIO"}, {322, "GLISS"}, {322, "GLISSANDO"}, {440, "CONSORD"}, {440, "WITHMUTE"}, {441, "VIASORD"}, {441, "WITHOUTMUTE"}, {442, "ARM"}, {442, "HARM"}, {443, "DITEG"}, {443, "FINGER"}, {323, "DIESIS"}, {323, "SHARP"}, {324, "BEMOL"}, {324, "FLAT"}, {325, "DOPDIES"}, {325, "DSHARP"}, {326, "DOPBEMOL"}, {326, "DFLAT"}, {327, "MONES"}, {327, "SHARP1Q"}, {328, "TRIES"}, {328, "SHARP3Q"}, {376, "ALTERAZIONE"}, {376, "ACCIDENTAL"}, {411, "MOBEMOL"}, {411, "FLAT1Q"}, {412, "TRIBEMOL"}, {412, "FLAT3Q"}, {329, "LEG"}, {329, "SLUR"}, {330, "STAC"}, {330, "STACCATO"}, {332, "SFOR"}, {332, "SFORZATO"}, {333, "ACCE"}, {333, "ACCENTO"}, {334, "MARTF"}, {334, "MARTELLATO"}, {335, "TEN"}, {335, "TENUTO"}, {336, "MART"}, {336, "MARTDOLCE"}, {337, "PUNTOALL"}, {337, "PUNTOALLUNGATO"}, {338, "LEGVAL"}, {338, "SLUR"}, {339, "PUNTOVAL"}, {339, "AUGDOT"}, {340, "CORONA"}, {340, "FERMATA"}, {358, "PSEMIBREVE"}, {358, "REST1"}, {359, "PMINIMA"}, {359, "REST1_2"}, {360, "PSEMIMINIMA"}, {360, "REST1_4"}, {361, "PCROMA"}, {361, "REST1_8"}, {362, "PSEMICROMA"}, {362, "REST1_16"}, {363, "PBISCROMA"}, {363, "REST1_32"}, {364, "PSEMIBISCROMA"}, {364, "REST1_64"}, {382, "ARCATA"}, {383, "PIZZICATO"}, {384, "CORDA"}, {384, "STRING"}, {385, "ARCATASU"}, {385, "BOWUP"}, {386, "ARCATAGIU"}, {386, "BOWDOWN"}, {387, "PUNTA"}, {388, "TALLONE"}, {389, "PONTICELLO"}, {390, "TASTIERA"}, {391, "ARCO"}, {258, "RELNOTA"}, {258, "RELNOTE"}, {259, "RELPAUSA"}, {259, "RELREST"}, {260, "RELSTAFF"}, {261, "RELNOTES"}, {264, "ONLEFT"}, {265, "ONRIGHT"}, {266, "BELOW"}, {267, "ABOVE"}, {268, "STEMUP"}, {269, "STEMDOWN"}, {270, "BEAM12"}, {271, "BEAM23"}, {276, "SAMESTEMONLEFT"}, {277, "SAMESTEMONRIGHT"}, {281, "ONSPACE"}, {282, "ONLINE"}, {305, "OPPOSITETOSTEM"}, {306, "ONSTEM"}, {278, "AVOIDINSTAFF"}, {279, "OUTSIDESTAFF"}, {280, "ANYWHERE"}, {283, "ONSTAFF"}, {352, "SCALE"}, {356, "ANGLE"}, {365, "DX"}, {366, "DY"}, {371, "VAR"}, {372, "LENGHT"}, {372, "LENGTH"}, {410, "STEMHEIGHT"}, {416, "NBEAT"}, {419, "COPPIE"}, {419, "COUPLES"}, {420, "OFF"}, {421, "ON"}, {422, "GTinBEAT"}, {284, "DOWNWARDS"}, {285, "UPWARDS"}, {286, "PAUSA"}, {286, "REST"}, {300, "NOTE"}, {301, "NEARNOTA"}, {301, "NEARNOTE"}, {302, "NEARNOTES"}, {398, "NOTES"}, {397, "NOTAWITH"}, {397, "NOTEWITH"}, {417, "TIME"}, {293, "INBEAM"}, {294, "INTUPLET"}, {295, "INPUNTOVALORE"}, {295, "INAUGDOT"}, {296, "INCHORDSUSPENDED"}, {297, "INSTACCATO"}, {298, "INLEGVALORE"}, {298, "INTIE"}, {375, "INCHORDTRE"}, {375, "INCHORDTHREE"}, {379, "INCHORDSUSPINTERM"}, {380, "INCHORDSUSPUPPER"}, {381, "INCHORDSUSPLOWER"}, {307, "SUSPENDED"}, {308, "UPPER"}, {309, "LOWER"}, {310, "INTERMEDIATE"}, {311, "CAMBIOCHIAVE"}, {311, "CLEFCHANGE"}, {413, "FIRSTUPPER"}, {413, "FIRSTUPEST"}, {414, "FIRSTLOWER"}, {414, "FIRSTLOWEST"}, {407, "BREVE"}, {407, "NOTE2"}, {406, "SEMIBREVE"}, {406, "NOTE1"}, {405, "MINIMA"}, {405, "NOTE1_2"}, {404, "SEMIMINIMA"}, {404, "NOTE1_4"}, {402, "CROMA"}, {402, "NOTE1_8"}, {403, "SEMICROMA"}, {403, "NOTE1_16"}, {399, "BISCROMA"}, {399, "NOTE1_32"}, {400, "SEMIBISCROMA"}, {400, "NOTE1_64"}, {401, "FUSA"}, {401, "NOTE1_128"}, {408, "NOTINA"}, {408, "SMALLNOTE"}, {272, "INMULTISTAFF"}, {290, "INMULTIVOICEUPPER"}, {291, "INMULTIVOICELOWER"}, {292, "INENDBATTUTA"}, {292, "INENDMEASURE"}, {303, "INCHORD"}, {304, "INMULTIVOICE"}, {377, "INCHORDSETTIMA"}, {377, "INCHORDSEVENTH"}, {378, "INCHORDminSETTIMA"}, {378, "INCHORDminSEVENTH"}, {393, "INOTTAVASOPRA"}, {393, "IN8VA"}, {394, "INOTTAVASOTTO"}, {394, "IN8BA"}, {395, "INTWOSTAFF"}, {396, "INSINGLELAYER"}, {373, "WITH"}, {415, "PRECEED"}, {273, "ONSTAFFNUMBER"}, {274, "STAFFNUMBER"}, {275, "STAFFLINES"}, {369, "NUMDOWN"}, {370, "NUMUP"}, {427, "UPPERD"}, {427, "UPESTD"}, {428, "LOWERD"}, {428, "LOWESTD"}, {429, "MEAN"}, {430, "DELTA"}, {431, "BEAMDIS"}, {432, "MHL"}, {433, "PLUS"}, {434, "MIN"}, {423, "GREATER"}, {424, "LOWer"}, {424, "LOWER"}, {425, "LOWERe"}, {425, "LOWEREQ"}, {426, "GREATERe"}, {426, "GREATEREQ"}, {445, "CLASSIC"}, {446, "ALPHANUM"}, {447, "ALPHANUM_SQUARE"}, {448, "ALPHANUM_REVERSE"}, {449, "CIRCLEX"}, {450, "CLUSTER"}, {451, "X_HEAD"}, {452, "CROIX"}, {453, "DDIESIS"}, {453, "HSHARP"}, {454, "DIAMOND"}, {455, "TRIANG"}, {456, "TRIANG_UP"}, {457, "TRIANG_DOWN"}, {458, "TRIANG_LEFT"}, {459, "TRIANG_RIGHT"}, {460, "TRIANG_ROUND"}, {461, "MOON"}, {462, "PLUS_HEAD"}, {463, "RHYTHMIC"}, {464, "SQUARE"}, {341, "("}, {342, ")"}, {343, "["}, {344, "]"}, {346, "="}, {347, ","}, {351, ";"}, {423, ">"}, {424, "<"}, {425, "<="}, {426, ">="}, {433, "+"}, {434, "-"},
        {341, "("}, {342, ")"}, {343, "["}, {344, "]"}, {346, "="}, {347, ","}, {351, ";"}, {423, ">"}, {424, "<"},
        {425, "<="}, {426, ">="}, {433, "+"}, {434, "-"},
    };
    // clang-format on
    for (const auto& [number, word] : words) {
        const ruska::Keyword* keyword = ruska::FindKeyword(word);
        // Has to stop the test, not just record a failure, because the next line reads through the
        // pointer.
        ASSERT_TRUE(keyword) << word;
        const int found = static_cast<int>(keyword->token);
        // SLUR and LOWER each stand in the table with two numbers, while a lookup by text can
        // return only one of them. Either number is accepted for both entries of the word.
        if (word == "SLUR")
            EXPECT_TRUE(found == 329 || found == 338);
        else if (word == "LOWER")
            EXPECT_TRUE(found == 309 || found == 424);
        else
            EXPECT_EQ(found, number) << word;
    }
    // Case matters in a lookup: STEM is a word and stem is not. That is also why LOWer and LOWER
    // are separate entries in the table.
    EXPECT_FALSE(ruska::FindKeyword("stem"));
    // clang-format off
    const std::pair<int, int> keys[] = {
        {20, 418}, {56, 357}, {60, 357}, {64, 357}, {66, 357}, {65, 374},
        {91, 330}, {92, 335}, {93, 334}, {94, 333}, {95, 332}, {96, 336}, {97, 337}, {99, 443},
        {102, 440}, {103, 440}, {104, 440}, {106, 441}, {107, 441}, {108, 441}, {110, 442}, {111, 442},
        {113, 319}, {116, 318}, {117, 318}, {119, 317}, {120, 317}, {170, 317}, {171, 317},
        {124, 386}, {125, 385}, {126, 391}, {128, 383}, {131, 387}, {132, 388}, {134, 390}, {135, 389}, {136, 384},
        // Without a key: a rest, a declared symbol (keyed by its group), the kinds that only order the signs.
        {42, 0}, {98, 0}, {101, 0}, {105, 0}, {109, 0}, {115, 0}, {118, 0}, {0, 0},
    };
    // clang-format on
    for (const auto& [kind, key] : keys)
        EXPECT_EQ(static_cast<int>(ruska::RuskaKeyOfKind(static_cast<Kind>(kind))), key) << kind;
}

// Gives each action settings in several forms and reads back what is stored. The actions have to
// be used by a rule to be seen at all, since the tables hold rules, each with its action, under
// the token of the sign they place.
TEST(RuleFile, AnActionKeepsEverySettingOfItsTable)
{
    const auto parsed = ParseRules("RULEPOS p DEFAULT BEAM RELNOTES SAMESTEMONRIGHT LENGTH=[1;VAR] DX=[2;3] DY=VAR "
                                   "SCALE=1.5 UPWARDS ANGLE=[0.1;0.2] COPPIE=[1,2.5;VAR,4] GTinBEAT=OFF;\n"
                                   "RULEPOS s STEM RELNOTE LENGTH=STEMHEIGHT;\n"
                                   "RULEIMM i ALTERNATIVE STAC RELREST BELOW ONSTAFF DY=2 SCALE=2.0 ANGLE=3.0;\n"
                                   "posIF NOTES STEMUP THEN p; posIF NOTE STEMUP THEN s; immIF NOTE STEMUP THEN i;");
    ASSERT_TRUE(parsed.rules);
    using ruska::Token;
    // The rule is found under the BEAM of its action, not under the name p. DEFAULT is stored as
    // no variant at all.
    const ruska::RuskaAction& beam = parsed.rules->RuskaPosTable.at(Token::Beam).front().action;
    EXPECT_EQ(beam.variant, Token::None);
    EXPECT_EQ(beam.relation, Token::RelNotes);
    EXPECT_EQ(beam.position, Token::SameStemOnRight);
    // A range leaves 99 in the single value and puts its ends into the range: LENGTH=[1;VAR] gives
    // length 99, low 1 and high 371. 371 is the token number of VAR, which stands in for a number
    // wherever VAR is written.
    EXPECT_EQ(beam.length, 99);
    EXPECT_EQ(beam.lengthRange.low, 1);
    EXPECT_EQ(beam.lengthRange.high, 371);
    EXPECT_EQ(beam.dx, 99);
    EXPECT_EQ(beam.dxRange.high, 3);
    // The reverse of a range: the single value is set, here to the number of VAR, and the low end
    // of the range stays at -99.
    EXPECT_EQ(beam.dy, 371);
    EXPECT_EQ(beam.dyRange.low, -99);
    EXPECT_EQ(beam.scale, 1.5);
    EXPECT_EQ(beam.direction, Token::Upwards);
    // A range of angles is marked by 111, not by the 99 that marks a range of LENGTH or DX.
    EXPECT_EQ(beam.angle, 111);
    // The pairs are stored flat, one after the other: [1,2.5;VAR,4] becomes 1, 2.5, 371, 4, so the
    // list has to be read two values at a time.
    EXPECT_THAT(beam.couples, ElementsAre(1, 2.5, 371, 4));
    EXPECT_EQ(beam.beatGrouping, Token::Off);

    const ruska::RuskaAction& stem = parsed.rules->RuskaPosTable.at(Token::Stem).front().action;
    // STEMHEIGHT is stored as its token number 410 in the field that otherwise holds a length.
    // ReachesMiddleLine tells this case apart, so 410 must not be taken for a distance.
    EXPECT_EQ(stem.length, 410);
    EXPECT_TRUE(stem.ReachesMiddleLine());

    const ruska::RuskaAction& sign = parsed.rules->RuskaImmTable.at(Token::Staccato).front().action;
    EXPECT_EQ(sign.variant, Token::Alternative);
    EXPECT_EQ(sign.relation, Token::RelRest);
    EXPECT_EQ(sign.position, Token::Below);
    // The immediate action accepts ONSTAFF, DY, SCALE and ANGLE without an error but drops them:
    // the placement stays None and the three numbers stay at 99 in spite of the 2, 2.0 and 3.0 in
    // the text.
    EXPECT_EQ(sign.placement, Token::None) << "kept for position actions only";
    EXPECT_EQ(sign.dy, 99);
    EXPECT_EQ(sign.scale, 99);
    EXPECT_EQ(sign.angle, 99);
}

// Two limits meet here. A rule keeps its first 20 conditions, but the parser must still hold the
// whole list while it reads it, and its stack gives out somewhere between 200 and 300 conditions.
TEST(RuleFile, RefusesAListOfConditionsTooDeepToHold)
{
    // The loop starts at 1 because INCHORD at the end is a condition too: rule(200) writes 199
    // times NOTE ONLINE and then INCHORD.
    const auto rule = [](int conditions) {
        std::string text = "RULEPOS a STEM RELNOTE;\nposIF";
        for (int i = 1; i < conditions; ++i)
            text += " NOTE ONLINE AND";
        return ParseRules(text + " INCHORD THEN a;");
    };
    const auto held = rule(200);
    ASSERT_TRUE(held.rules);
    EXPECT_EQ(held.rules->RuskaPosTable.at(ruska::Token::Stem).front().conditions.size(), 20);
    const auto deep = rule(300);
    EXPECT_FALSE(deep.rules);
    // An overflow is reported with the line and the word that was being read, like a syntax error,
    // and yields no rules instead of a shortened list.
    EXPECT_EQ(deep.messages, "Ruska: yacc stack overflow line 2 NOTE");
}

TEST(RuleFile, ReadsNumbersAndTextsAsOtherProgramsWriteThem)
{
    const std::string action = "RULEPOS a STEM RELNOTE ";
    struct Case {
        std::string text;
        double dy;
        std::string echo;
    };
    // A dy of 99 marks a text that must not parse. A minus belongs to a number only when it
    // touches it, so "-5" is read and "- 5" is refused. A number cannot start with a point: ".5"
    // echoes the point and gives 5. Comments vanish without an echo, but a # followed by text is
    // echoed up to and including its line break, while a # alone on its line echoes only itself.
    const Case cases[] = {
        {action + "DY=-5;", -5, ""},
        {action + "DY=.5;", 5, "."},
        {action + "DY= - 5;", 99, ""},
        {action + "DY=2.25 /* a */ ; // b\n% c\n  #\n#e\n", 2.25, "##e\n"},
    };
    for (const auto& [text, dy, echo] : cases) {
        const auto parsed = ParseRules(text + "posIF NOTE STEMUP THEN a;");
        if (dy == 99) {
            EXPECT_FALSE(parsed.rules) << text;
            // There are no rules to look into after an expected failure, and the checks below
            // would read them.
            continue;
        }
        ASSERT_TRUE(parsed.rules) << text;
        EXPECT_EQ(parsed.rules->RuskaPosTable.at(ruska::Token::Stem).front().action.dy, dy) << text;
        EXPECT_EQ(parsed.messages, echo) << text;
    }
    // "5-3" is no subtraction: it is read as the two numbers 5 and -3, and the second has no place
    // there. Brackets around a number are refused, and so is DX for a STEM action, although the
    // BEAM action above takes it.
    for (const char* broken : {"DY=5-3", "DY=(5)", "DX=1", "DY=1 DX=1"})
        EXPECT_FALSE(ParseRules(action + broken + ";").rules) << broken;

    // A quoted text without its closing quote ends at the line break and keeps that break as part
    // of the name. The group and the symbol's reference are both cut this way, so they are equal
    // and the symbol gets slot 5, the slot of the first group.
    const auto open = ParseRules("DEFGROUP \"to the end\n;DEFSYM \"s\" GROUP=\"to the end\n CODE=7;");
    ASSERT_TRUE(open.rules);
    EXPECT_THAT(open.rules->symbols.GetFonts(), ElementsAre("\"to the end\n"));
    EXPECT_EQ(open.rules->symbols.GetSymbols()[0].glyph.font, static_cast<FontSlot>(5));
}

// Reads the lexemes straight from the scanner, without the grammar, so that a wrong cut shows
// itself even where the parser would refuse the text anyway.
TEST(RuleFile, CutsSignsAndNumbersByTheLongestMatch)
{
    std::string echo;
    // The scanner adds the characters it cannot use to echo, which therefore has to outlive it and
    // is checked only after the last lexeme.
    ruska::Scanner scanner("5-3 - 5 -5.25 <= >= < > 1.x \"a b\" RULEINS name", echo);
    std::vector<std::string> lexemes;
    // The number and the text of each lexeme are copied into one string. "5-3" gives 5 and -3, but
    // the minus with blanks around it is a sign of its own, 434. "1.x" falls apart into 1, an
    // echoed point and the name x, because a point needs a digit after it to make a real number
    // such as -5.25, which has token 345.
    for (ruska::Lexeme lexeme = scanner.Next(); lexeme.meaning.token != ruska::Token::End; lexeme = scanner.Next())
        lexemes.push_back(std::to_string(static_cast<int>(lexeme.meaning.token)) + " " + std::string(lexeme.text));
    EXPECT_THAT(lexemes, ElementsAre("257 5", "257 -3", "434 -", "257 5", "345 -5.25", "425 <=", "426 >=", "424 <",
                                     "423 >", "257 1", "353 x", "350 \"a b\"", "355 RULEINS", "353 name"));
    EXPECT_EQ(echo, ".");
}

// None of these slips stops the parse. Stray characters are echoed, and an unknown group or symbol
// costs only its own rule or entry and leaves a message with its line.
TEST(RuleFile, GoesOnAfterStrayCharactersAndUnknownGroupsOrSymbols)
{
    const auto parsed = ParseRules("# hello\n"
                                   "DEFSYM \"s\" GROUP=\"two words\" CODE=66 DIM=1,2,3,4,-5,6; $\n"
                                   "DEFGROUP \"first\"; DEFGROUP \"two words\";\n"
                                   "RULEINS a ALTERNATIVE \"none\" RELREST ABOVE; insIF NOTE STEMUP THEN a;\n"
                                   "RULEPRI STAC \"t\" SLUR; RULEPRI FERMATA \"s\" HARM;");
    ASSERT_TRUE(parsed.rules);
    // Echoes and messages share one string in the order they arise, so the $ runs straight into
    // the message that follows it.
    EXPECT_EQ(parsed.messages, "# hello\n$Line:4 Hai utilizzato nella regola un gruppo non definito\n"
                               "Linea:5 Hai inserito nella lista delle priorita' un simbolo non definito\n");
    // The unknown "t" leaves no gap: SLUR comes right after STAC as 72. A declared symbol is
    // entered as 2000 plus its index, so "s", the first one, is 2000. FERMATA is entered as 0.
    EXPECT_THAT(parsed.rules->priorities.GetEntries(), ElementsAre(91, 72, 0, 2000, 109));
    EXPECT_THAT(parsed.rules->RuskaImmTable, IsEmpty());
    EXPECT_EQ(parsed.rules->symbols.GetSymbolName(0), "\"s\"");
    // "two words" is the second group declared, so its slot is 5 + 1 = 6, although the symbol that
    // names it stands before it in the text.
    EXPECT_EQ(parsed.rules->symbols.GetSymbols()[0].glyph.font, static_cast<FontSlot>(6));
    const GlyphMetrics& given = parsed.rules->symbols.GetSymbols()[0].metrics;
    // DIM lists up, down, left, right and then the two reference coordinates, so 1,2,3,4,-5,6 puts
    // 1 into up and 2 into down. The initializer has to follow the order of the struct's fields,
    // which is a different one.
    EXPECT_EQ(given, (GlyphMetrics{.down = 2, .up = 1, .right = 4, .left = 3, .ref = {-5, 6}})) << "until measured";
}

TEST(RuleFile, ThePriorityListFindsItsEntriesAndTakesItsLastSlur)
{
    const auto every = ParseRules("RULEPRI STAC TEN LEG SFOR ACCE MARTF MART PUNTOALL GRUP MORD TRILLO ARCATA ARCO "
                                  "PIZZICATO CORDA ARCATASU ARCATAGIU PUNTA TALLONE PONTICELLO TASTIERA CORONA DITEG "
                                  "ARM CONSORD VIASORD;");
    ASSERT_TRUE(every.rules);
    // ARCATA and CORONA both become 0, so the list cannot tell these two apart by value.
    EXPECT_THAT(every.rules->priorities.GetEntries(),
                ElementsAre(91, 92, 72, 95, 94, 93, 96, 97, 118, 115, 113, 0, 126, 128, 136, 125, 124, 131, 132, 135,
                            134, 0, 99, 109, 101, 105));

    const auto parsed = ParseRules("RULEPRI LEG STAC FERMATA; RULEPRI LEG TEN;");
    ASSERT_TRUE(parsed.rules);
    // A copy, because the parsed result is const and the list is changed below.
    RuskaPriorityList list = parsed.rules->priorities;
    EXPECT_THAT(list.GetEntries(), ElementsAre(72, 91, 0, 72, 92));
    // A second RULEPRI adds to the list instead of replacing it. A search gives the first match,
    // so 72 is found at 0 although it stands at 3 as well, and a missing value gives -1.
    for (const auto& [value, index] : {std::pair{72, 0}, {92, 4}, {0, 2}, {93, -1}})
        EXPECT_EQ(list.IndexOf(value), index) << value;
    // Unlike IndexOf, this gives the last slur: 3, not 0.
    EXPECT_EQ(list.GetSlurIndex(), 3);

    list.Reset();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetSlurIndex(), 0);
    // A token that is no priority word still takes a place in the list, as 0, so the entries after
    // it move up by one.
    list.AddToken(ruska::Token::Then);
    list.AddToken(ruska::Token::Turn);
    list.AddValue(2001);
    // The result equals the number of entries, with a slur (4) or without one (3), and is not a
    // position. The position comes from GetSlurIndex, whose 0 may mean the first entry or no slur
    // at all.
    EXPECT_EQ(list.FindSlur(), 3);
    EXPECT_EQ(list.GetSlurIndex(), 0) << "no slur entry";
    EXPECT_EQ(list.Get(1), 118);
    list.AddToken(ruska::Token::Slur);
    EXPECT_EQ(list.FindSlur(), 4);
    EXPECT_EQ(list.GetSlurIndex(), 3);
    EXPECT_THAT(list.GetEntries(), ElementsAre(0, 118, 2001, 72));
}

// Defining an action twice is accepted, and it makes the parser take one unknown name that it
// would otherwise refuse. The rule with b parses but is not stored, so the table holds only the
// rule with a.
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

// Each table takes one such name of its own, the immediate table first; a later definition with a new name belongs to
// the table of its own word all the same.
TEST(RuleFile, EachTableTakesANameOfItsOwnAfterAnActionDefinedAgain)
{
    const std::string again = "RULEPOS p STEM RELNOTE LENGTH=5; posIF NOTE STEMUP THEN p;\n"
                              "RULEIMM a STEM RELNOTE ABOVE; RULEIMM a STEM RELNOTE; RULEPOS a STEM RELNOTE;\n";
    const auto both = ParseRules(again + "immIF NOTE STEMUP THEN y; posIF NOTE STEMUP THEN z;");
    ASSERT_TRUE(both.rules) << both.messages;
    EXPECT_THAT(both.rules->RuskaImmTable, IsEmpty());
    EXPECT_EQ(both.rules->RuskaPosTable.at(ruska::Token::Stem).size(), 1);
    const auto third = ParseRules(again + "immIF NOTE STEMUP THEN y; posIF NOTE STEMUP THEN z;\nimmIF INCHORD THEN w;");
    EXPECT_EQ(third.messages, "Ruska: syntax error line 4 w");

    // Here only the immediate table has room for an unknown name. The new action q must not use it
    // up: it goes to the position table with its length 5, and the room is still there for x.
    const auto own = ParseRules("RULEIMM a STEM RELNOTE ABOVE; RULEIMM a STEM RELNOTE;\n"
                                "RULEPOS q STEM RELNOTE LENGTH=5; posIF NOTE STEMUP THEN q; immIF INCHORD THEN x;");
    ASSERT_TRUE(own.rules) << own.messages;
    EXPECT_EQ(own.rules->RuskaPosTable.at(ruska::Token::Stem).front().action.length, 5);
}

// Line breaks are skipped in silence, but carriage returns and vertical tabs are echoed. A text
// with \r\n line ends therefore parses, with one \r in the messages for each line end outside a
// comment, and the line numbers still count only \n.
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
    // The error comes after two valid lines, so a load that put rules in force while reading would
    // show here: LENGTH=9 must leave no trace in the stem length.
    EXPECT_FALSE(rules.LoadRuska("RULEPOS a STEM RELNOTE LENGTH=9;\nposIF NOTE STEMUP THEN a;\nbroken", "my.txt"));
    EXPECT_THAT(prompts.messages, ElementsAre("Error loading Ruska:\nFile: \"my.txt\"\nline: 3"));
    EXPECT_EQ(GetUsualStem(rules), 21);
    EXPECT_GT(rules.RuskaSymbols().GetCount(), 0);
}

TEST(RuleFile, ComesFromThePackageOrElseTheFontDirectory)
{
    RecordedPrompts prompts;
    Ruska rules;
    const std::string own = "RULEPOS a STEM RELNOTE LENGTH=5; posIF NOTE STEMUP THEN a;";
    EXPECT_TRUE(rules.Load(own, "Ruska.txt", ReadFromFontDir));
    EXPECT_EQ(GetUsualStem(rules), 30);
    EXPECT_EQ(rules.RuskaSymbols().GetCount(), 0);

    // The result is true although the package's text is broken: the error is told, then the rules
    // of the font directory are loaded in its place, which the 21 below confirms.
    EXPECT_TRUE(rules.Load("broken", "Ruska.txt", ReadFromFontDir));
    EXPECT_THAT(prompts.messages, ElementsAre(HasSubstr("line: 1")));
    EXPECT_EQ(GetUsualStem(rules), 21);

    // Puts the package's rules back in force first. With the installed rules in force, the load
    // below would return without reading anything and the empty directory would go unnoticed.
    rules.Load(own, "Ruska.txt", ReadFromFontDir);
    const TemporaryFolder empty;
    StoreDirVariable(kFontDirVariable, empty.GetPath());
    EXPECT_FALSE(rules.Load(std::nullopt, "Ruska.txt", ReadFromFontDir));
    // Restored at once, because the checks that follow in this program read the same directory.
    StoreDirVariable(kFontDirVariable, DataDir() / "font");
    EXPECT_THAT(prompts.messages.back(), HasSubstr("Ruska.txt\"\nNOT FOUND"));
    EXPECT_EQ(GetUsualStem(rules), 30);
}

// The name of a group's font is read as a word: blanks before it do not count.
TEST(RuleFile, NamesTheFontOfAGroupByTheFirstWordWithinItsQuotes)
{
    RecordedPrompts prompts;
    std::vector<std::string> asked;
    // Notes each file name asked for and then reads the real file. The order counts as well: for
    // each group the .fon is asked for before its .tbl.
    const auto source = [&](const std::string& name) { return ReadFromFontDir(asked.emplace_back(name)); };
    EXPECT_TRUE(Ruska().LoadRuska("DEFGROUP \"generic1\"; DEFGROUP \" \tpedals1 for organ\";", "", source));
    EXPECT_THAT(asked, ElementsAre("generic1.fon", "generic1.tbl", "pedals1.fon", "pedals1.tbl"));
    // The Ruska that loaded the fonts was a temporary and is gone by now. The fonts belong to the
    // screen's slots, in the order of their declaration.
    EXPECT_EQ(Screen().GetFont(static_cast<FontSlot>(5)).GetName(), "generic1.fon");
    EXPECT_EQ(Screen().GetFont(static_cast<FontSlot>(6)).GetName(), "pedals1.fon");
    EXPECT_EQ(Screen().GetFont(static_cast<FontSlot>(6)).GetIndex(), static_cast<FontSlot>(6));
    EXPECT_THAT(prompts.messages, IsEmpty());
}

// The setters fill a symbol that is still being declared, and NextSymbol adds it to the table. A
// font is looked up by name when it is known, so a group may be declared after the symbol that
// uses it.
TEST(RuleFile, DeclaresSymbolsOneByOneAndFindsThemByTheirNamesInQuotes)
{
    RuskaSymbols symbols;
    symbols.SetSymbolName("\"up\"");
    symbols.SetSymbolFont("\"later\"");
    symbols.SetSymbolCode(66);
    symbols.SetSymbolDims(1, 2, 3, 4, 5, 6);
    EXPECT_EQ(symbols.GetCount(), 0) << "until its declaration ends";
    symbols.NextSymbol();
    symbols.DeclareFont("\"first\"");
    symbols.DeclareFont("\"later\"");
    symbols.SetSymbolName("\"plain\"");
    symbols.SetSymbolFont("\"first\"");
    symbols.NextSymbol();

    EXPECT_EQ(symbols.GetCount(), 2);
    EXPECT_EQ(symbols.GetFontCount(), 2);
    EXPECT_EQ(symbols.FindSymbol("\"plain\""), 1);
    EXPECT_EQ(symbols.FindSymbol("plain"), -1);
    EXPECT_EQ(symbols.FindFont("\"later\""), 1);
    EXPECT_EQ(symbols.FindFont("later"), -1);
    EXPECT_EQ(symbols.GetSymbolName(0), "\"up\"");
    EXPECT_EQ(symbols.GetSymbolFont(0), "\"later\"");
    EXPECT_EQ(symbols.GetSymbolCode(0), 66);
    EXPECT_EQ(symbols.GetSymbols()[0].glyph.font, static_cast<FontSlot>(6)) << "its group came after it";
    EXPECT_EQ(symbols.GetSymbols()[1].glyph.font, static_cast<FontSlot>(5));
    for (int metric = 1; metric <= 6; ++metric) {
        EXPECT_EQ(symbols.GetSymbolMetric(0, static_cast<SymbolMetric>(metric)), metric);
        // The second symbol was given no dimensions, and the zeros show that those of the first do
        // not carry over to it.
        EXPECT_EQ(symbols.GetSymbolMetric(1, static_cast<SymbolMetric>(metric)), 0);
    }
    // A metric number beyond the six known ones gives 0 and is no error.
    EXPECT_EQ(symbols.GetSymbolMetric(0, static_cast<SymbolMetric>(7)), 0);

    // A symbol takes the measures of its glyph in the font that draws it.
    symbols.SetSymbolName("\"measured\"");
    // The dimensions are made up so that they differ from the real ones. LoadGlyph has to
    // overwrite them, and the check that the glyph has a height keeps the comparison from passing
    // on an empty glyph.
    symbols.SetSymbolCode(66);
    symbols.SetSymbolDims(1, 2, 3, 4, 5, 6);
    symbols.NextSymbol();
    symbols.LoadGlyph(FontSlot::Music, 2);
    const GlyphMetrics measured = GetMetrics(Glyph{66, FontSlot::Music});
    ASSERT_GT(measured.up + measured.down, 0);
    EXPECT_EQ(symbols.GetSymbols()[2].metrics, measured);

    symbols.Reset();
    EXPECT_EQ(symbols.GetCount(), 0);
    EXPECT_EQ(symbols.GetFontCount(), 0);
}

TEST(RuleFile, TellsOfAFileThatIsNotThereOnlyWhenAsked)
{
    RecordedPrompts prompts;
    Ruska rules;
    const TemporaryFolder folder;
    const Path file = folder / "Ruska.txt";
    // Silent holds back the message only. The attempt still fails and still shows its first
    // progress text, which is why that text appears twice below.
    EXPECT_FALSE(rules.LoadRuska(file, IfMissing::Silent));
    EXPECT_THAT(prompts.messages, IsEmpty());
    EXPECT_FALSE(rules.LoadRuska(file, IfMissing::Tell));
    EXPECT_THAT(prompts.messages, ElementsAre("Error loading Ruska:\nFile: \"" + PathToText(file) + "\"\nNOT FOUND"));
    EXPECT_THAT(prompts.captions, ElementsAre("Message"));
    EXPECT_THAT(prompts.progress, ElementsAre("RUSKA Initialising...", "RUSKA Initialising..."));

    prompts.progress.clear();
    ASSERT_TRUE(WriteFile(file, "RULEPOS a STEM RELNOTE LENGTH=5;\nposIF NOTE STEMUP THEN a;"));
    EXPECT_TRUE(rules.LoadRuska(file, IfMissing::Tell));
    EXPECT_EQ(GetUsualStem(rules), 30);
    EXPECT_THAT(prompts.progress, ElementsAre("RUSKA Initialising...", "Parsing RUSKA...", "Preparing..."));
    ASSERT_TRUE(WriteFile(file, "RULEPOS a STEM RELNOTE LENGTH=5;\nbroken"));
    // Silent concerns only a missing file: one that is there but broken is told of all the same.
    EXPECT_FALSE(rules.LoadRuska(file, IfMissing::Silent));
    EXPECT_EQ(prompts.messages.back(), "Error loading Ruska:\nFile: \"" + PathToText(file) + "\"\nline: 2");
}

TEST(RuleFile, NamesThePackagesOwnFileWhenItIsBroken)
{
    RecordedPrompts prompts;
    Ruska rules;
    EXPECT_TRUE(rules.Load("RULEPOS a STEM RELNOTE;\n\nbroken", "/songs/Song.tdf/Ruska.txt", ReadFromFontDir));
    EXPECT_THAT(prompts.messages, ElementsAre("Error loading Ruska:\nFile: \"/songs/Song.tdf/Ruska.txt\"\nline: 3"));
}

// The rules of the font directory are read once while they stay in force, unless their state is cleared; the reload
// command reads them again. A package's own copy of them is read as the package's, whenever it is loaded.
TEST(RuleFile, ReadsTheInstalledRulesAgainOnlyWhenReloadedOrCleared)
{
    RecordedPrompts prompts;
    Ruska rules;
    EXPECT_EQ(rules.RuskaSource(), RuleSource::None);
    ASSERT_TRUE(rules.LoadInstalled());
    EXPECT_EQ(rules.RuskaSource(), RuleSource::FontFolder);
    const int symbols = rules.RuskaSymbols().GetCount();
    const std::string first = rules.RuskaSymbols().GetSymbolName(0);
    prompts.progress.clear();
    // Neither call shows any progress, so neither reads the file: the source recorded as
    // FontFolder is enough to keep the rules. Clearing that source below forces the next load to
    // read again.
    EXPECT_TRUE(rules.LoadInstalled());
    EXPECT_TRUE(rules.Load(std::nullopt, "Ruska.txt", ReadFromFontDir));
    EXPECT_THAT(prompts.progress, IsEmpty());
    rules.ClearRuskaSource();
    EXPECT_TRUE(rules.Load(std::nullopt, "Ruska.txt", ReadFromFontDir));
    EXPECT_THAT(prompts.progress, ElementsAre("RUSKA Initialising...", "Parsing RUSKA...", "Preparing..."));
    EXPECT_EQ(rules.RuskaSource(), RuleSource::FontFolder);

    prompts.progress.clear();
    // The text is the same as the installed one, but it is passed in as the package's, so it is
    // parsed on both rounds and the source becomes Package.
    for (int load = 0; load < 2; ++load) {
        EXPECT_TRUE(rules.Load(ReadFromFontDir("Ruska.txt"), "/songs/Song.tdf/Ruska.txt", ReadFromFontDir));
        EXPECT_EQ(rules.RuskaSource(), RuleSource::Package);
    }
    EXPECT_EQ(std::ranges::count(prompts.progress, "Parsing RUSKA..."), 2);
    ASSERT_TRUE(rules.LoadInstalled());
    EXPECT_EQ(rules.RuskaSource(), RuleSource::FontFolder);

    prompts.progress.clear();
    const TemporaryFolder work;
    // The work folder is tried first and has no file, which accounts for the first of the two
    // initialising texts. The font directory follows and is read in full, although its rules are
    // already in force.
    EXPECT_TRUE(rules.Reload(work.GetPath()));
    EXPECT_THAT(prompts.progress,
                ElementsAre("RUSKA Initialising...", "RUSKA Initialising...", "Parsing RUSKA...", "Preparing..."));
    EXPECT_EQ(rules.RuskaSymbols().GetCount(), symbols);
    EXPECT_EQ(rules.RuskaSymbols().FindSymbol(first), 0) << "the same table again, from its first symbol";
    EXPECT_THAT(prompts.messages, IsEmpty());

    ASSERT_TRUE(WriteFile(work / "Ruska.txt", "RULEPOS a STEM RELNOTE LENGTH=5;\nposIF NOTE STEMUP THEN a;"));
    EXPECT_TRUE(rules.Reload(work.GetPath()));
    EXPECT_EQ(GetUsualStem(rules), 30);
    EXPECT_EQ(rules.RuskaSource(), RuleSource::Package);
    EXPECT_TRUE(rules.Load(std::nullopt, "Ruska.txt", ReadFromFontDir)) << "the package's rules give way";
    EXPECT_EQ(GetUsualStem(rules), 21);
    EXPECT_EQ(rules.RuskaSource(), RuleSource::FontFolder);
}

TEST(RuleFile, LoadsDeclaredFontsByPlainNamesOnly)
{
    RecordedPrompts prompts;
    std::vector<std::string> asked;
    const auto source = [&](const std::string& name) { return ReadFromFontDir(asked.emplace_back(name)); };
    // The name with a path in it is never passed to the source: the group gets an error message
    // instead, and the load goes on. It still uses up slot 5, so pedals1 lands in slot 6.
    EXPECT_TRUE(Ruska().LoadRuska("DEFGROUP \"../font/generic1\"; DEFGROUP \"pedals1 for organ\";", "", source));
    EXPECT_THAT(asked, ElementsAre("pedals1.fon", "pedals1.tbl"));
    EXPECT_EQ(Screen().GetFont(static_cast<FontSlot>(6)).GetName(), "pedals1.fon");
    EXPECT_THAT(prompts.messages, ElementsAre(HasSubstr("Error opening font")));
}

// Only the first twenty conditions of a rule count (the five after them would fail); a rule whose action is the other
// table's is never tried; a second load of the same file leaves nothing of the first.
TEST(RuleFile, KeepsTwentyConditionsAndOnlyTheRulesOfTheirOwnTable)
{
    std::string conditions = "NOTE STEMUP";
    // Starts at 1 because the text already holds one condition, which makes 20 with STEMUP. The
    // five with STEMDOWN after them contradict these, so the rule could not apply if they were
    // kept.
    for (int i = 1; i < 20; ++i)
        conditions += " AND NOTE STEMUP";
    for (int i = 20; i < 25; ++i)
        conditions += " AND NOTE STEMDOWN";
    const std::string text = "RULEPOS a STEM RELNOTE LENGTH=5;\nRULEIMM i STEM RELNOTE STEMUP;\nposIF " + conditions +
                             " THEN a;\nimmIF NOTE STEMUP THEN a;\nposIF NOTE STEMUP THEN i;";
    const auto parsed = ParseRules(text);
    ASSERT_TRUE(parsed.rules);
    ASSERT_EQ(parsed.rules->RuskaPosTable.size(), 1);
    const auto& rules = parsed.rules->RuskaPosTable.at(ruska::Token::Stem);
    ASSERT_EQ(rules.size(), 1);
    EXPECT_EQ(rules.front().conditions.size(), 20);
    EXPECT_THAT(parsed.rules->RuskaImmTable, IsEmpty());

    RecordedPrompts prompts;
    Ruska loaded;
    // If the second load added to the first, or failed on names already defined, the length or the
    // result would change.
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(loaded.LoadRuska(text, "twice.txt"));
        EXPECT_EQ(GetUsualStem(loaded), 30);
    }
    EXPECT_THAT(prompts.messages, IsEmpty());
}

// A group whose font cannot be made for want of memory is reported; the other groups and the rules still load.
TEST(RuleFile, ReportsAGroupFontThatCannotBeMade)
{
    ReportedErrors errors;
    const Provide<ErrorManager> providing{errors};
    RecordedPrompts prompts;
    const auto source = [](const std::string& name) -> std::optional<std::string> {
        // Only the one font fails, so the test shows that the exception stops at its group:
        // generic1 still gets slot 6, the second one, and the rule below it is loaded.
        if (name == "huge.fon")
            throw std::bad_alloc();
        return ReadFromFontDir(name);
    };
    Ruska rules;
    EXPECT_TRUE(rules.LoadRuska("DEFGROUP \"huge\"; DEFGROUP \"generic1\";\nRULEPOS a STEM RELNOTE LENGTH=5;\n"
                                "posIF NOTE STEMUP THEN a;",
                                "", source));
    EXPECT_THAT(errors.reports, ElementsAre("0 EC_MEMORYFAULT GScreen GScreen"));
    EXPECT_EQ(Screen().GetFont(static_cast<FontSlot>(6)).GetName(), "generic1.fon");
    EXPECT_EQ(GetUsualStem(rules), 30);
}

// A reload that finds no rules anywhere is told of and leaves the rules in force; the program goes on.
TEST(RuleFile, AReloadThatFindsNoRulesKeepsThoseInForce)
{
    RecordedPrompts prompts;
    Ruska rules;
    ASSERT_TRUE(rules.LoadRuska("RULEPOS a STEM RELNOTE LENGTH=5; posIF NOTE STEMUP THEN a;", "mine.txt"));
    const TemporaryFolder work;
    const TemporaryFolder noFonts;
    StoreDirVariable(kFontDirVariable, noFonts.GetPath());
    const bool reloaded = rules.Reload(work.GetPath());
    StoreDirVariable(kFontDirVariable, DataDir() / "font");
    EXPECT_FALSE(reloaded);
    // Just one message: the missing file in the work folder is passed over in silence, and only
    // the failure in the font directory is told.
    EXPECT_THAT(prompts.messages, ElementsAre(HasSubstr("Ruska.txt\"\nNOT FOUND")));
    EXPECT_EQ(GetUsualStem(rules), 30);
    EXPECT_EQ(rules.RuskaSource(), RuleSource::Package) << "where the rules in force came from";
}

}  // namespace
}  // namespace partora
