/*
 * Checks, as exact strings, the PostScript commands that printing writes for signs, texts, notes,
 * rests and bar lines. A typical test gives a sign a known position, prints it through a Printed
 * overload, which ends in PrintedAlone, and compares the result with a string built by Shown,
 * Placed or Format. Expected positions are put together from kAt, kMoved and the reference points
 * of glyphs, so they follow the metrics tables. When a whole note is printed, its output holds
 * more than the sign under test, so those tests search for the expected commands instead of
 * comparing everything.
 */
#include "base/directories.h"
#include "base/text.h"
#include "core/graphics/glyphs.h"
#include "core/graphics/gscreen.h"
#include "print/gprint.h"
#include "print/postscript.h"
#include "print/printed_alone.h"
#include "print/symbol_print.h"
#include "support/score/test_score.h"
#include "symbols/abbellimento.h"
#include "symbols/alteraz_composta.h"
#include "symbols/barra.h"
#include "symbols/espress_composta.h"
#include "symbols/figure_text.h"
#include "symbols/measure_signs.h"
#include "symbols/nota.h"
#include "symbols/pausa.h"
#include "symbols/spazio.h"
#include "symbols/value_signs.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>

namespace partora {
namespace {

using testing::HasSubstr;

// The other two overloads wrap their argument in a lambda and come here, so whatever these tests
// print passes through PrintedAlone.
std::string Printed(const std::function<void(GPrint&)>& print)
{
    return PrintedAlone(print);
}

// Takes the base class, so a derived sign is printed by the Print overload for Indicazione
// whatever its real class is. A test that wants the overload of a derived class has to pass a
// lambda instead.
std::string Printed(const Indicazione& sign)
{
    return Printed([&sign](GPrint& printer) { Print(printer, sign); });
}

std::string Printed(const Figura& figure)
{
    return Printed([&figure](GPrint& printer) { Print(printer, figure); });
}

// Both parts of the offset differ from zero and from each other, so a result that drops the
// offset, or swaps its axes, cannot match the expected text.
constexpr GPoint kAt{100, 200};
constexpr Displacement kMoved{3, -2};

/// A glyph's command, with the blank and line end of its format and the line end after it.
std::string Shown(GlyphCode code, GPoint pen, std::string_view procedure)
{
    // The code goes in unescaped, so this suits glyph codes other than the parentheses, the
    // backslash and the carriage return, which printing escapes. The procedure is copied into a
    // string because %s needs a terminating zero, which a string_view does not promise.
    return Format("(%c) %d PU %d PU %s \n\n", static_cast<char>(code), pen.x, pen.y, std::string(procedure).c_str());
}

// Writes one glyph at the reference point of another. Font and procedure come from `glyph`, the
// shift from `placing`; this is how a small glyph can be expected at the place of its large
// counterpart. Any font but SmallMusic gives shms, so text fonts need a Format of their own.
std::string Placed(Glyph glyph, GPoint at, Glyph placing)
{
    return Shown(glyph.code, at + GetMetrics(placing).ref, glyph.font == FontSlot::SmallMusic ? "shms2" : "shms");
}

std::string Placed(Glyph glyph, GPoint at)
{
    return Placed(glyph, at, glyph);
}

// Expected after strings in a text font, and after some glyphs of the small font, such as
// fingerings. A sign that sets the font again without need, or forgets to, therefore fails the
// exact comparison.
const std::string kMusicFont = "setmusicfont \n\n";

// Gives a sign the position, offset and side that the expected strings assume. It accepts a
// pointer to any sign class and hands it back as a pointer to the base, so a caller that needs the
// derived interface afterwards must cast.
template <class Sign>
std::unique_ptr<Indicazione> At(std::unique_ptr<Sign> sign, bool above = true)
{
    // The position and the offset are stored apart. Signs that ignore offsets are expected at kAt
    // alone, the others at kAt plus kMoved in units.
    sign->SetPos(kAt);
    *sign->Displacements() = kMoved;
    sign->SetAbove(above);
    return sign;
}

TEST(SignPrinting, WritesEachSignOfAFigureAtItsGlyphWithItsOffsets)
{
    TestScore score;
    using namespace glyph;
    const GPoint moved = kAt + kMoved.ToUnits();
    struct Row {
        std::unique_ptr<Indicazione> sign;
        std::string expected;
    };
    // The usual case: the glyph stands at its own reference point, measured from the moved
    // position.
    const auto glyphIn = [&](GlyphCode code, FontSlot font) { return Placed({code, font}, moved); };
    // The side matters for signs that have a glyph for each: MartDolce is code 60 above and 61
    // below, Martellato 169 and 210.
    const auto sign = [](Kind kind, bool above = true) { return At(std::make_unique<Indicazione>(kind), above); };
    // A plain array, since each row owns its sign through a unique_ptr. The elements are built in
    // place, whereas a vector filled from an initializer list would have to copy them.
    Row rows[] = {
        {sign(Kind::Staccato), glyphIn(107, FontSlot::Music)},
        {sign(Kind::Tenuto), glyphIn(95, FontSlot::Music)},
        {sign(Kind::PuntoAllung), glyphIn(79, FontSlot::Music)},
        {sign(Kind::Accento), glyphIn(62, FontSlot::Music)},
        {sign(Kind::MartDolce), glyphIn(60, FontSlot::Music)},
        {sign(Kind::MartDolce, false), glyphIn(61, FontSlot::Music)},
        {sign(Kind::Martellato), glyphIn(169, FontSlot::Music)},
        {sign(Kind::Martellato, false), glyphIn(210, FontSlot::Music)},
        {sign(Kind::Sforzato), glyphIn(94, FontSlot::Music)},
        {sign(Kind::Sforzato, false), glyphIn(118, FontSlot::Music)},
        {At(std::make_unique<Corona>(FermataType::Medium)), glyphIn(85, FontSlot::Music)},
        {At(std::make_unique<Corona>(FermataType::Long)), glyphIn(173, FontSlot::Music)},
        {At(std::make_unique<Corona>(FermataType::Short)), glyphIn(175, FontSlot::Music)},
        {At(std::make_unique<Corona>(FermataType::Medium), false), glyphIn(117, FontSlot::Music)},
        {At(std::make_unique<Corona>(FermataType::Long), false), glyphIn(123, FontSlot::SmallMusic)},
        {At(std::make_unique<Corona>(FermataType::Short), false), glyphIn(124, FontSlot::SmallMusic)},
        {sign(Kind::Occhiali), glyphIn(33, FontSlot::SmallMusic)},
        // The breath mark of the small font, placed as that of the music font.
        {sign(Kind::PrFiato), Placed({44, FontSlot::SmallMusic}, moved, {44, FontSlot::Music})},
        {sign(Kind::PedalDown), glyphIn(234, FontSlot::Music)},
        {sign(Kind::PedalUp), glyphIn(42, FontSlot::Music)},
        {sign(Kind::ArcoGiu), glyphIn(88, FontSlot::Music)},
        {sign(Kind::ArcoSu), glyphIn(104, FontSlot::Music)},
        {sign(Kind::Punta), glyphIn(121, FontSlot::Music)},
        {sign(Kind::Tallone), glyphIn(120, FontSlot::Music)},
        {At(std::make_unique<Armonici>(ToInt(Kind::ArmoniciStrings))), glyphIn(200, FontSlot::Music)},
        {At(std::make_unique<Armonici>(ToInt(Kind::ArmoniciBrass))), glyphIn(201, FontSlot::Music)},
        {At(std::make_unique<ConSord>(ToInt(Kind::ConSordBrass))), glyphIn(43, FontSlot::Music)},
        {At(std::make_unique<ConSord>(ToInt(Kind::ConSordStrings))), glyphIn(133, FontSlot::Music)},
        {At(std::make_unique<ViaSord>(ToInt(Kind::ViaSordBrass))), glyphIn(45, FontSlot::Music)},
        {At(std::make_unique<ViaSord>(ToInt(Kind::ViaSordStrings))), glyphIn(134, FontSlot::Music)},
        // The words are in the text font, at the reference of a glyph that has no shape.
        {At(std::make_unique<ConSord>(ToInt(Kind::ConSordText))),
         Format("(Sord.) %d PU %d PU shti \n\n", moved.x - 5, moved.y) + kMusicFont},
        {At(std::make_unique<ViaSord>(ToInt(Kind::ViaSordText))),
         Format("(Via sord.) %d PU %d PU shti \n\n", moved.x - 6, moved.y) + kMusicFont},
        {sign(Kind::Ponticello), Format("(pont.) %d PU %d PU shti \n\n", moved.x - 10, moved.y + 2) + kMusicFont},
        {sign(Kind::Tastiera), Format("(tast.) %d PU %d PU shti \n\n", moved.x - 6, moved.y) + kMusicFont},
        // A finger in the small font, then the music font again; one of no digit shows the first finger.
        {At(std::make_unique<Diteggiato>(3)), glyphIn('3', FontSlot::SmallMusic) + kMusicFont},
        {At(std::make_unique<Diteggiato>(0, 1)), glyphIn('A', FontSlot::SmallMusic) + kMusicFont},
        {At(std::make_unique<Diteggiato>(5, 2)), glyphIn('L', FontSlot::SmallMusic) + kMusicFont},
        {At(std::make_unique<Diteggiato>(7)), glyphIn('1', FontSlot::SmallMusic) + kMusicFont},
        // Dots are a row of the dot's glyph, a unit low, without its reference.
        {At(std::make_unique<PuntoValore>(2)), Format("(..) %d PU %d PU shms \n\n", moved.x, moved.y - 1)},
        {At(std::make_unique<Abbellimento>(Kind::GInferiore)), glyphIn(82, FontSlot::Music)},
        {At(std::make_unique<Abbellimento>(Kind::GSuperiore)), glyphIn(84, FontSlot::Music)},
        {At(std::make_unique<Abbellimento>(Kind::GSlash)), glyphIn(122, FontSlot::SmallMusic)},
        {At(std::make_unique<Abbellimento>(Kind::GUp)), glyphIn(121, FontSlot::SmallMusic) + kMusicFont},
        {At(std::make_unique<Abbellimento>(Kind::MInferiore)), glyphIn(77, FontSlot::Music)},
        {At(std::make_unique<Abbellimento>(Kind::MInferiore, 1)), glyphIn(202, FontSlot::Music)},
        {At(std::make_unique<Abbellimento>(Kind::MSuperiore)), glyphIn(109, FontSlot::Music)},
        {At(std::make_unique<Abbellimento>(Kind::MSuperiore, 1)), glyphIn(196, FontSlot::Music)},
        // A trill's waves follow its sign in one string.
        {At(std::make_unique<Abbellimento>(Kind::Trillo)), glyphIn(235, FontSlot::Music)},
        {At(std::make_unique<Abbellimento>(Kind::Trillo, 3)),
         Format("(\xEB\xE6\xE6\xE6) %d PU %d PU shms \n\n", moved.x + GetMetrics(kTrill).ref.x,
                moved.y + GetMetrics(kTrill).ref.y)},
        // Signs of no particular kind or variant print nothing.
        {sign(Kind::Pedal), ""},
        {At(std::make_unique<Armonici>(0)), ""},
        {At(std::make_unique<ConSord>(0)), ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Printed(*row.sign), row.expected) << ToInt(row.sign->GetKind());
}

TEST(SignPrinting, WritesTheBytesOfATextAsTheyStandButForThoseThatEndOrEscapeTheString)
{
    TestScore score;
    // Latin-1 letters and music-font codes stay bytes of their own; a carriage return, which an interpreter would
    // read as a line feed, keeps its escape.
    const std::unique_ptr<Indicazione> text = At(std::make_unique<FigureText>(Kind::Annotazione, "Pi\xF9 (a\\2)\r"));
    // No glyph reference is added here: a text starts at its moved position itself.
    const GPoint pen = kAt + kMoved.ToUnits();
    // The two parentheses and the backslash each gain a backslash, and the carriage return becomes
    // the four characters \015. The letter 0xF9 passes through as one byte.
    EXPECT_EQ(Printed(*text), Format("(Pi\xF9 \\(a\\\\2\\)\\015) %d PU %d PU shti \n\n", pen.x, pen.y) + kMusicFont);
}

TEST(SignPrinting, WritesATextOfAMeasureInTheProcedureOfItsFontAtItsPlaceOrFromAGlyphsReference)
{
    TestScore score;
    // `own` is the procedure expected from Print and `placed` the one from PrintAt. They differ
    // only for FontSlot::Text, where placing by a reference turns shti into shtis.
    struct Row {
        FontSlot font;
        const char* own;
        const char* placed;
    };
    constexpr Row kRows[] = {
        {FontSlot::Music, "shms", "shms"}, {FontSlot::SmallMusic, "shms2", "shms2"}, {FontSlot::Text, "shti", "shtis"},
        {FontSlot::Big, "shtib", "shtib"}, {FontSlot::Music2, "shti", "shti"},
    };
    const GPoint pen = kAt + kMoved.ToUnits();
    // Printing at a reference adds it to the moved position, hence the plus 4 and minus 2 in the
    // second expected string.
    constexpr GPoint kReference{4, -2};
    for (const Row& row : kRows) {
        Text text(row.font);
        // The parenthesis inside the text makes the escaping visible in every font, the music
        // fonts included.
        ASSERT_TRUE(text.SetText("A(b"));
        text.SetPos(kAt);
        *text.Displacements() = kMoved;
        EXPECT_EQ(Printed([&](GPrint& printer) { Print(printer, text); }),
                  Format("(A\\(b) %d PU %d PU %s \n\n", pen.x, pen.y, row.own) + kMusicFont);
        EXPECT_EQ(Printed([&](GPrint& printer) { PrintAt(printer, text, kReference); }),
                  Format("(A\\(b) %d PU %d PU %s \n\n", pen.x + 4, pen.y - 2, row.placed) + kMusicFont);
        // Not yet placed, it prints nothing.
        text.SetPos(GPoint{});
        // The offset is still set, so it is the default position alone that silences the text.
        // Both calls write into the same output, so one comparison with the empty string covers
        // them together.
        EXPECT_EQ(Printed([&](GPrint& printer) {
                      Print(printer, text);
                      PrintAt(printer, text, kReference);
                  }),
                  "");
    }
}

TEST(SignPrinting, TheNamedPrintFunctionsOfSignsWriteWhatTheFigureWouldWrite)
{
    TestScore score;
    // Dynamic 19 is SFF in the table of the dynamics test further down, a glyph of the small font,
    // and the short fermata below comes from that font too.
    const std::unique_ptr<Indicazione> signs[] = {
        At(std::make_unique<PuntoValore>(3)),
        At(std::make_unique<Corona>(FermataType::Short), false),
        At(std::make_unique<TDinamico>(19)),
        At(std::make_unique<FigureText>(Kind::TGenerico, "cresc.")),
        At(std::make_unique<FigureText>(Kind::Annotazione, "a 2")),
    };
    // Overloads are chosen by static type, so each sign is cast back to its own class before the
    // call. The last cast is to a reference and throws std::bad_cast when it fails, so a sign of a
    // further class in the list needs a branch of its own here.
    const auto byName = [](GPrint& printer, const Indicazione& sign) {
        if (const auto* dots = dynamic_cast<const PuntoValore*>(&sign))
            return Print(printer, *dots);
        if (const auto* fermata = dynamic_cast<const Corona*>(&sign))
            return Print(printer, *fermata);
        if (const auto* dynamic = dynamic_cast<const TDinamico*>(&sign))
            return Print(printer, *dynamic);
        Print(printer, dynamic_cast<const FigureText&>(sign));
    };
    for (const std::unique_ptr<Indicazione>& sign : signs) {
        const std::string named = Printed([&](GPrint& printer) { byName(printer, *sign); });
        // Two empty strings would be equal, so the comparison that follows proves something only
        // if the named function wrote anything at all.
        EXPECT_FALSE(named.empty()) << ToInt(sign->GetKind());
        EXPECT_EQ(named, Printed(*sign)) << ToInt(sign->GetKind());
    }
}

TEST(SignPrinting, ABowOrPizzicatoTurnsBackToTheMusicFontAfterItsStringWhetherItHasOneOrNot)
{
    TestScore score;
    score.Write("C5/2 D5");
    // Both commands go to the first note, which so carries the bow word and a string number. The
    // second note gets a pizzicato without a string, the other half of the case.
    for (const Cmd command : {Cmd::Arco, Cmd::FirstString + 2})
        ASSERT_TRUE(score.Apply(command, score.Figure(1, 0)));
    ASSERT_TRUE(score.Figure(1, 1).Attach(std::make_unique<Indicazione>(Kind::Pizzicato)));
    CurView().CurViewKind = ViewKind::Print;
    for (int index : {0, 1}) {
        const Figura& note = score.Figure(1, index);
        note.GetSign(SignSlot::Instrument)->SetPos(kAt);
        const std::string printed = Printed(note);
        const std::string word = index == 0 ? "(Arco) " : "(Pizz.) ";
        // The output of a whole note holds more than its signs, so the word is located first and
        // the checks go on from there.
        const std::size_t from = printed.find(word);
        ASSERT_NE(from, std::string::npos) << printed;
        // The word and its font, then the string's number and the music font again, or the music font alone.
        std::string expected = kMusicFont;
        // With a string number, its glyph and a second return to the music font follow the word.
        // Without one, that second return is still expected, so the font command then appears
        // twice in a row.
        if (const Indicazione* string = note.GetSign(SignSlot::StringNumber))
            expected = Placed(string->GetGlyph(), string->GetShownPos()) + kMusicFont;
        // Skips the word's own command and the first music font command after it; what comes next
        // is compared with the expected text for exactly its length, and the rest of the note is
        // left out.
        const std::size_t after = printed.find(kMusicFont, from) + kMusicFont.size();
        EXPECT_EQ(printed.substr(after, expected.size()), expected) << printed;
    }
}

TEST(SignPrinting, ABowingSignWithoutItsWordPrintsOnlyTheSignsThatItHolds)
{
    TestScore score;
    score.Write("C5/2");
    ASSERT_TRUE(score.Apply(Cmd::UpBow, score.Figure(1, 0)));
    CurView().CurViewKind = ViewKind::Print;
    const std::string printed = Printed(score.Figure(1, 0));
    EXPECT_EQ(printed.find("(Arco)"), std::string::npos) << printed;
    // Only the string with the glyph is searched for, not its position, as this test is about
    // which signs appear and not where.
    EXPECT_NE(printed.find(Format("(%c)", static_cast<char>(glyph::kUpBow.code))), std::string::npos) << printed;
}

TEST(SignPrinting, ASymbolOfAFontThatTheRulesDoNotDeclareIsWrittenInTheFirstSymbolFont)
{
    TestScore score;
    // Declared before the object that provides it, so the rules are destroyed after that object.
    // The sign below is created and printed while both exist.
    Ruska rules;
    ASSERT_TRUE(rules.LoadRuska("DEFSYM \"s\" GROUP=\"undeclared\" CODE=66;\n", "Ruska.txt"));
    const Provide<FormattingRules> provided(rules);
    const std::unique_ptr<Indicazione> sign = At(std::make_unique<EspGenerica>(0));
    // Fixes the starting point: the symbol's group is not declared, so its glyph has no font.
    // Printing is then expected to fall back to shgn1, with code 66 written as the letter B.
    ASSERT_EQ(sign->GetGlyph().font, FontSlot::None);
    const GPoint pen = kAt + kMoved.ToUnits() + GetMetrics(sign->GetGlyph()).ref;
    EXPECT_EQ(Printed(*sign), Format("(B) %d PU %d PU shgn1 \n\n", pen.x, pen.y));
}

TEST(SignPrinting, WritesGlyphCodesAsBytesOfTheirOwnButForThoseThatEndEscapeOrTurnIntoALineFeed)
{
    struct Row {
        std::string_view codes;
        std::string_view written;
    };
    using namespace std::string_view_literals;
    // The sv suffix keeps the length of each literal, so the last row really passes three bytes,
    // A, zero and B. The expected (A) shows that writing stops at the zero; a plain character
    // pointer would have ended there before the call and proved nothing.
    constexpr Row kRows[] = {
        {"\t\n\x7F\xC8"sv, "(\t\n\x7F\xC8)"sv},
        {"()\\"sv, "(\\(\\)\\\\)"sv},
        // A carriage return would reach the interpreter as a line feed.
        {"\r"sv, "(\\015)"sv},
        {"A\0B"sv, "(A)"sv},
    };
    for (const Row& row : kRows)
        EXPECT_EQ(PostScriptGlyphs(row.codes), row.written) << row.written;

    // A symbol that a rule file declares with a control code is written with that byte.
    TestScore score;
    Ruska rules;
    // Code 127 is the byte 0x7F of the first row above, this time reached through a rule file and
    // a printed sign instead of a direct call.
    ASSERT_TRUE(rules.LoadRuska("DEFSYM \"s\" GROUP=\"undeclared\" CODE=127;\n", "Ruska.txt"));
    const Provide<FormattingRules> provided(rules);
    const std::unique_ptr<Indicazione> sign = At(std::make_unique<EspGenerica>(0));
    const GPoint pen = kAt + kMoved.ToUnits() + GetMetrics(sign->GetGlyph()).ref;
    EXPECT_EQ(Printed(*sign), Format("(\x7F) %d PU %d PU shgn1 \n\n", pen.x, pen.y));
}

TEST(SignPrinting, ATempoMarkNotYetPlacedWritesNothingNotEvenItsMetronomeMark)
{
    TestScore score;
    for (const bool metronome : {false, true}) {
        // Built anew on each pass, so the mark starts without a position both with and without a
        // metronome.
        Movimento mark("Allegro", metronome ? std::optional(Metronomo(Kind::NSemiminima, false, 120)) : std::nullopt);
        ASSERT_EQ(mark.GetMetronomo().has_value(), metronome);
        EXPECT_EQ(Printed([&](GPrint& printer) { Print(printer, mark); }), "") << metronome;
        mark.SetPos(kAt);
        const std::string printed = Printed([&](GPrint& printer) { Print(printer, mark); });
        // The words stand at kAt exactly: no offset was set, and a text adds no glyph reference.
        const std::string words = Format("(Allegro) %d PU %d PU shti \n\n", kAt.x, kAt.y) + kMusicFont;
        EXPECT_TRUE(printed.starts_with(words)) << printed;
        // Once placed, the mark follows the words where the screen has it.
        if (metronome) {
            // The place of the number is asked of the mark itself, since it depends on how the
            // words before it are laid out.
            const GPoint number = mark.GetPlacedMark()->GetNumber().GetShownPos();
            EXPECT_NE(printed.find(Format("(120) %d PU %d PU shti", number.x, number.y)), std::string::npos) << printed;
        } else {
            // Without a metronome nothing may follow the words, so here the whole output is
            // compared and not just its start.
            EXPECT_EQ(printed, words);
        }
    }
}

TEST(SignPrinting, ANoteWritesTheArticulationsOfItsGroupInTheOrderThatTheGroupKeeps)
{
    TestScore score;
    score.Write("C5/2");
    Nota& note = score.Note(1, 0);
    EspressComposta& group = note.GetEspressComposta();
    // The order of adding is not taken for the order of printing: the loop below asks the group
    // for its members and expects the output to follow them.
    for (const Kind kind : {Kind::Accento, Kind::Staccato, Kind::Tenuto})
        ASSERT_TRUE(group.AddEspressione(kind, Side::Above, note));
    const std::string printed = Printed(note);
    std::vector<std::size_t> places;
    // Members are counted from 1 up to and including the count.
    for (int position = 1; position <= group.GetCount(); ++position) {
        const char code = static_cast<char>(group.GetMember(position)->GetGlyph().code);
        // The line feed in front ties the match to the start of a command, so the same character
        // inside another string is not taken for the sign. It also means that a sign opening the
        // output would not be found.
        places.push_back(printed.find(std::string("\n(") + code + ") "));
        EXPECT_NE(places.back(), std::string::npos) << code;
    }
    // A group that dropped an articulation would still give a sorted list, so the number is
    // checked as well. A member that is not printed is caught in the loop, because npos, the
    // largest value, could still sort last.
    EXPECT_EQ(places.size(), 3U);
    EXPECT_TRUE(std::ranges::is_sorted(places)) << printed;
}

TEST(SignPrinting, ANoteWritesItsTwoAccidentalsInTheOrderTheyWereAddedEachWithItsOffsets)
{
    // Both orders are tried, so a fixed order of naturals and sharps cannot pass.
    for (const auto& [first, second] :
         {std::pair(Kind::Bequadro, Kind::Diesis), std::pair(Kind::Diesis, Kind::Bequadro)}) {
        TestScore score;
        score.Write("C5/2");
        Nota& note = score.Note(1, 0);
        ASSERT_TRUE(note.GetAlterazComposta().AddAlterazione(first, 0));
        ASSERT_TRUE(note.GetAlterazComposta().AddAlterazione(second, 0));
        // Accidentals are counted from 1, so this is the one added first. It alone gets a position
        // and an offset by hand.
        Alterazione& moved = *note.GetAlterazComposta().GetAlterazione(1);
        moved.SetPos(kAt);
        *moved.Displacements() = kMoved;
        const std::string printed = Printed(note);
        const std::size_t natural = printed.find("\n(n) ");
        const std::size_t sharp = printed.find("\n(#) ");
        ASSERT_NE(natural, std::string::npos) << printed;
        ASSERT_NE(sharp, std::string::npos) << printed;
        // Compares two truths: the natural comes before the sharp exactly when it was the first to
        // be added.
        EXPECT_EQ(natural < sharp, first == Kind::Bequadro) << printed;
        // Without the empty line of the figures' commands.
        const GPoint pen = kAt + kMoved.ToUnits() + GetMetrics(moved.GetGlyph()).ref;
        // The expected text ends in one line feed and an opening parenthesis, so the next command
        // must follow at once. With the two line feeds that Shown writes, it would not match.
        EXPECT_THAT(printed, HasSubstr(Format("(%c) %d PU %d PU shms \n(", static_cast<char>(moved.GetGlyph().code),
                                              pen.x, pen.y)));
        // As one group, each as it prints alone, and so within the note.
        const AlterazComposta& accidentals = std::as_const(note).GetAlterazComposta();
        // The lambda passes the whole group to its own Print overload. The result must equal the
        // two accidentals printed singly, one after the other, and must also appear unbroken
        // within the note.
        const std::string group = Printed([&accidentals](GPrint& printer) { Print(printer, accidentals); });
        EXPECT_EQ(group, Printed(*accidentals.GetAlterazione(1)) + Printed(*accidentals.GetAlterazione(2)));
        EXPECT_THAT(printed, HasSubstr(group));
    }
}

TEST(SignPrinting, ATurnPrintsItsAccidentalBelowThenItsGlyphThenItsAccidentalAbove)
{
    TestScore score;
    for (const Kind kind : {Kind::GInferiore, Kind::GSuperiore, Kind::GSlash, Kind::GUp}) {
        const std::unique_ptr<Indicazione> turn = At(std::make_unique<Abbellimento>(kind));
        auto& ornament = static_cast<Abbellimento&>(*turn);
        // The accidental above is set first, yet the one below is expected first in the output, so
        // the test tells a fixed printing order from the order of setting.
        ASSERT_EQ(ornament.SetAlterazione(Kind::Bemolle, Side::Above), 1);
        ASSERT_EQ(ornament.SetAlterazione(Kind::Diesis, Side::Below), 2);
        const std::string below = Printed(*ornament.GetAlterazione(false));
        const std::string above = Printed(*ornament.GetAlterazione(true));
        const std::string printed = Printed(*turn);
        ASSERT_TRUE(printed.starts_with(below)) << printed;
        ASSERT_TRUE(printed.ends_with(above)) << printed;
        // What remains once the accidental below is cut from the front and the one above from the
        // end. The two assertions before it make sure that these lengths really belong to those
        // parts.
        const std::string glyph = printed.substr(below.size(), printed.size() - below.size() - above.size());
        const std::string expected = Placed(ornament.GetGlyph(), kAt + kMoved.ToUnits());
        // Only the start is compared, because the GUp sign also writes the music font command
        // after its glyph.
        EXPECT_TRUE(glyph.starts_with(expected)) << glyph;
    }
}

TEST(SignPrinting, WritesEveryDynamicInTheFontOfItsRow)
{
    TestScore score;
    struct Row {
        const char* name;
        GlyphCode code;
        FontSlot font;
    };
    constexpr FontSlot M = FontSlot::Music, S = FontSlot::SmallMusic;
    // The index of a row is the number from which TDinamico is made, so the order here has to be
    // that of GetDynamics.
    constexpr Row kRows[] = {
        {"PPPPPP", 229, M}, {"PPPPP", 228, M},  {"PPPP", 123, M}, {"PPP", 122, M},  {"PP", 213, M},   {"P", 112, M},
        {"MP", 80, M},      {"MF", 70, M},      {"F", 102, M},    {"FF", 224, M},   {"FFF", 225, M},  {"FFFF", 137, M},
        {"FFFFF", 226, M},  {"FFFFFF", 227, M}, {"FPP", 113, S},  {"FFP", 240, M},  {"FFPP", 241, M}, {"SP", 115, M},
        {"SF", 116, M},     {"SFF", 115, S},    {"SFFF", 116, S}, {"SFFP", 117, S}, {"SFFZ", 118, S}, {"SFP", 119, S},
        {"SFPP", 120, S},   {"SFZ", 126, M},    {"FZ", 125, M},   {"FP", 136, M},   {"RF", 155, M},   {"RFZ", 114, S},
    };
    // Stops the test on a mismatch, since the loop below uses one index for both tables.
    ASSERT_EQ(GetDynamics().size(), std::size(kRows));
    for (int kind = 0; kind < std::ssize(kRows); ++kind) {
        const Row& row = kRows[kind];
        EXPECT_STREQ(GetDynamics()[kind].name, row.name);
        const std::unique_ptr<Indicazione> dynamic = At(std::make_unique<TDinamico>(kind));
        EXPECT_EQ(Printed(*dynamic), Placed({row.code, row.font}, kAt + kMoved.ToUnits())) << row.name;
    }
    // One of no dynamic prints nothing, through either door.
    for (const TDinamico& none : {TDinamico(), TDinamico(-1), TDinamico(30)}) {
        EXPECT_EQ(Printed(none), "");
        EXPECT_EQ(Printed([&](GPrint& printer) { Print(printer, none); }), "");
    }
}

TEST(SignPrinting, DrawsTremoloStrokesGlissandiAndTheTimpanistsBoxWithoutOffsets)
{
    TestScore score;
    // Unlike At, this keeps the pointer's own type, so SetEstremi can be called on the result. The
    // offset it sets must leave no trace in the expected strings.
    const auto moved = [](auto sign) {
        *sign->Displacements() = kMoved;
        return sign;
    };
    auto tremolo = moved(std::make_unique<Abbellimento>(Kind::Tremolo, 4));
    tremolo->SetEstremi({100, 200}, {130, 190});
    const auto thick = [](int width, GPoint from, GPoint to) {
        return Format("%d PU setlinewidth %d PU %d PU %d PU %d PU nosetlnt \n\n", width, from.x, from.y, to.x, to.y);
    };
    std::string strokes;
    // Four strokes, each raised by the same amount at both ends and so parallel. The first, with a
    // lift of 7, runs from (100, 207) to (130, 197).
    for (const int lift : {7, 14, 0, 21})
        strokes += thick(3, {100, 200 + lift}, {130, 190 + lift});
    EXPECT_EQ(Printed(*tremolo), strokes);

    auto straight = moved(std::make_unique<Glissato>(false));
    straight->SetEstremi({100, 200}, {140, 220});
    // Both ends shift by the reference point of the glissando glyph, which leaves the slope of the
    // line as it was.
    const GPoint ref = GetMetrics(glyph::kGlissando).ref;
    EXPECT_EQ(Printed(*straight), thick(2, GPoint{100, 200} + ref, GPoint{140, 220} + ref));

    auto wavy = moved(std::make_unique<Glissato>(true));
    wavy->SetEstremi({100, 200}, {110, 205});
    const GPoint start = GPoint{100, 200} + GetMetrics(glyph::kWavyGlissando).ref;
    // The wave is ten units long and has two periods of five, laid over a rise of five. Each
    // height is cut to a whole number after the integer rise is added: at i = 1 it is 2.85 and
    // gives 2, at i = 5 it is 1.99 and gives 1.
    const auto point = [&](int i) {
        return start + GPoint{i, static_cast<int>(3 * std::sin(6.28 * i / (10 / 2)) + (5 * i) / 10)};
    };
    std::string waves;
    // Ten segments joined end to end, each starting where the one before it stopped.
    for (int i = 0; i < 10; ++i)
        waves += thick(3, point(i), point(i + 1));
    EXPECT_EQ(Printed(*wavy), waves);

    // The text at its own place, then a box of four lines around it, then the arrow into the box.
    Timpano timpano("G-C", true);
    timpano.SetPos(kAt);
    // The height and right edge of the box depend on the width and height of the text, so they are
    // read from the sign.
    const int up = timpano.GetVU2Up();
    const int right = kAt.x + timpano.GetVU2Rgt();
    const auto thin = [](GPoint from, GPoint to) {
        return Format(" %d PU %d PU %d PU %d PU lnt \n\n", from.x, from.y, to.x, to.y);
    };
    // The middle of the box's left side: that side runs from 196 to 200 + up, half of which is 198
    // + up / 2. From the tip the shaft goes 30 units to the left, and two barbs end 10 units to
    // the left, each 2 units inside the bottom or the top.
    const GPoint tip{96, 200 + up / 2 - 2};
    EXPECT_EQ(Printed(timpano), "(G-C) 100 PU 200 PU shti \n\n" + kMusicFont + thin({96, 196}, {96, 200 + up}) +
                                    thin({96, 200 + up}, {right, 200 + up}) + thin({right, 200 + up}, {right, 196}) +
                                    thin({right, 196}, {96, 196}) + thin(tip, tip - GPoint{30, 0}) +
                                    thin(tip, {86, 198}) + thin(tip, {86, 200 + up - 2}));
}

TEST(SignPrinting, ATremoloOfNoStrokesDrawsNoneAndFromTheEighthOnEachIsRaisedBySeven)
{
    TestScore score;
    const auto strokes = [](int count) {
        Abbellimento tremolo(Kind::Tremolo, count);
        tremolo.SetEstremi({100, 200}, {130, 190});
        return Printed(tremolo);
    };
    // Zero and negative counts are both taken as no strokes.
    EXPECT_EQ(strokes(0), "");
    EXPECT_EQ(strokes(-3), "");
    std::string expected;
    // The first seven lifts spread around 7 in steps of seven, upwards first: 7, 14, 0, 21, -7,
    // 28, -14. The eighth and ninth are 7 again and so fall on the first stroke.
    for (const int lift : {7, 14, 0, 21, -7, 28, -14, 7, 7})
        expected += Format("3 PU setlinewidth 100 PU %d PU 130 PU %d PU nosetlnt \n\n", 200 + lift, 190 + lift);
    EXPECT_EQ(strokes(9), expected);

    // A trill holds at most ten waves; a scansion not yet placed prints nothing.
    Abbellimento trill(Kind::Trillo, 20);
    trill.SetPos(kAt);
    EXPECT_THAT(Printed(trill), HasSubstr("(\xEB" + std::string(10, '\xE6') + ") "));
    const Scansione unplaced(3);
    EXPECT_EQ(Printed([&](GPrint& printer) { Print(printer, unplaced); }), "");
}

/// One wave for every ten units of its length, from the foot up, the arrow on the top one or the foot one.
TEST(SignPrinting, AnArpeggioPrintsItsWavesAndArrowAndNothingForADirectionOfNoName)
{
    TestScore score;
    struct Case {
        ArpeggioDirection direction;
        std::vector<Glyph> elements;
    };
    using namespace glyph;
    // The first three cases differ only in where the arrow goes: nowhere, on the last element or
    // on the first. The value 3 is none of the three named directions and is expected to print
    // nothing at all.
    const Case kCases[] = {
        {ArpeggioDirection::None, {kArpeggioWave, kArpeggioWave, kArpeggioWave}},
        {ArpeggioDirection::Up, {kArpeggioWave, kArpeggioWave, kArpeggioTop}},
        {ArpeggioDirection::Down, {kArpeggioBottom, kArpeggioWave, kArpeggioWave}},
        {static_cast<ArpeggioDirection>(3), {}},
    };
    for (const Case& row : kCases) {
        auto arpeggio = At(std::make_unique<Arpeggio>(row.direction));
        // A height of 35 gives three elements; the remaining five units do not add a fourth.
        static_cast<Arpeggio&>(*arpeggio).SetHeight(35);
        const GPoint at = arpeggio->GetShownPos();
        std::string expected;
        for (std::size_t i = 0; i < row.elements.size(); ++i) {
            // The elements stand 10 units below the position, at it and 10 above. The arrow glyphs
            // also take the horizontal reference of the plain wave, so the column stays straight.
            const GPoint pen{at.x + GetMetrics(kArpeggioWave).ref.x, at.y + 10 * static_cast<int>(i) - 10};
            expected += Shown(row.elements[i].code, pen, "shms");
        }
        EXPECT_EQ(Printed(*arpeggio), expected) << static_cast<int>(row.direction);
    }
}

TEST(SignPrinting, WritesEachBarLineWithItsStrokesAndDots)
{
    TestScore score;
    using namespace glyph;
    // The repeat signs measure their lines from the reference point and right edge of this glyph,
    // even where the dots they print are another glyph.
    const GlyphMetrics& dots = GetMetrics(kEndRepeatDots);
    struct Row {
        Barra bar;
        // Called with the horizontal place of the bar and the top and bottom of its strokes,
        // because the last two are known only once the bar has been asked for its extents.
        std::function<std::string(int x, int top, int bottom)> expected;
    };
    const auto thin = [](int x, int from, int to) {
        return Format(" %d PU %d PU %d PU %d PU lnt \n\n", x, from, x, to);
    };
    // Kept apart from `thin` because the text is compared exactly: this form has no leading blank
    // and runs from top to bottom.
    const auto downwards = [](int x, int top, int bottom) {
        return Format("%d PU %d PU %d PU %d PU lnt \n\n", x, top, x, bottom);
    };
    const auto thick = [](int width, int x, int from, int to) {
        return Format(" %d PU setlinewidth %d PU %d PU %d PU %d PU nosetlnt \n\n", width, x, from, x, to);
    };
    // A single bar sets its dash pattern before the line and goes back to a solid one after the
    // stroke, so that the pattern does not carry over to later lines. A repeat sign, if there is
    // one, comes between the pattern and the line.
    const auto single = [&](const char* dashes, std::string repeat = {}) {
        // Captures by copy, because the returned function runs long after the parameters `dashes`
        // and `repeat` are gone.
        return [=](int x, int top, int bottom) {
            return std::string(dashes) + "\n" + repeat + downwards(x, top, bottom) + "stroke\n[] 0 setdash\n";
        };
    };
    Row rows[] = {
        {Barra(Kind::BSingola), single("[] 0 setdash")},
        {Barra(Kind::BSingola, LineStyle::Dashed), single("[3 3] 0 setdash")},
        {Barra(Kind::BSingola, LineStyle::Dotted), single("[1 2] 0 setdash")},
        {Barra(Kind::BSingola, LineStyle::Solid, true), single("[] 0 setdash", Placed(kBarRepeatSign, kAt))},
        {Barra(Kind::BInizioRit),
         [&](int x, int top, int bottom) {
             return Shown(236, kAt, "shms") + downwards(x + dots.ref.x, top, bottom) + thick(2, x, bottom, top);
         }},
        {Barra(Kind::BFineRit),
         [&](int x, int top, int bottom) {
             return Shown(145, kAt, "shms") + thin(x + dots.ref.x, bottom, top) +
                    thick(2, x + dots.ref.x + 4, bottom, top);
         }},
        {Barra(Kind::BInizioFine),
         [&](int x, int top, int bottom) {
             return Shown(185, kAt, "shms") + thin(x + dots.ref.x, bottom, top) +
                    thick(4, x + dots.ref.x + 5, bottom, top) + thin(x + dots.right + 5, bottom, top);
         }},
        {Barra(Kind::BFinale),
         [&](int x, int top, int bottom) { return thin(x, bottom, top) + thick(2, x + 4, bottom, top); }},
        {Barra(Kind::BDoppia),
         [&](int x, int top, int bottom) { return thin(x, bottom, top) + thin(x + 4, bottom, top); }},
        {Barra(Kind::BInvisibile), [](int, int, int) { return std::string(); }},
    };
    for (Row& row : rows) {
        row.bar.SetPos(kAt);
        *row.bar.Displacements() = kMoved;
        // A single staff at the bar's own height, so one set of strokes is expected. Top and
        // bottom are then this height plus the bar's upward extent and minus its downward one.
        const int staff[] = {kAt.y};
        const std::string printed = Printed([&](GPrint& printer) { Print(printer, row.bar, staff); });
        // The bar has an offset, but the expected strings are worked out from kAt alone: bar lines
        // are printed without it.
        EXPECT_EQ(printed, row.expected(kAt.x, kAt.y + row.bar.GetVU2Up(), kAt.y - row.bar.GetVU2Dwn()))
            << ToInt(row.bar.GetKind()) << " " << static_cast<int>(row.bar.GetLineType());
    }
}

TEST(SignPrinting, RestsAndRepeatSignsPrintTheirGlyphAfterWhatTheyCarry)
{
    TestScore score;
    using namespace glyph;
    // `placedAt` names the glyph whose reference point is used when it is not that of the printed
    // one. Semibreve and minim rests share a block, 138 or 207 when small, and are told apart only
    // by that reference, such as 7 against 8.
    struct Row {
        Kind kind;
        bool small;
        Glyph glyph;
        std::optional<Glyph> placedAt = std::nullopt;
    };
    const Row rows[] = {
        {Kind::PQuattroBattute, false, {149}},
        {Kind::PQuattroBattute, true, {200, FontSlot::SmallMusic}},
        {Kind::PDueBattute, false, {148}},
        {Kind::PDueBattute, true, {199, FontSlot::SmallMusic}},
        {Kind::PSemibreve, false, {138}, Glyph{7}},
        {Kind::PSemibreve, true, {207, FontSlot::SmallMusic}, Glyph{5}},
        {Kind::PMinima, false, {138}, Glyph{8}},
        {Kind::PMinima, true, {207, FontSlot::SmallMusic}, Glyph{6}},
        {Kind::PSemiminima, false, {215}},
        {Kind::PSemiminima, true, {201, FontSlot::SmallMusic}},
        {Kind::PCroma, false, {132}},
        {Kind::PCroma, true, {202, FontSlot::SmallMusic}},
        {Kind::PSemicroma, false, {101}},
        {Kind::PSemicroma, true, {203, FontSlot::SmallMusic}},
        {Kind::PBiscroma, false, {90}},
        {Kind::PBiscroma, true, {204, FontSlot::SmallMusic}},
        {Kind::PSemibiscroma, false, {147}},
        {Kind::PSemibiscroma, true, {205, FontSlot::SmallMusic}},
        {Kind::PFusa, false, {75}},
        {Kind::PFusa, true, {206, FontSlot::SmallMusic}},
        {Kind::PGenerica, false, {146}},
        {Kind::PGenerica, true, {146}},
    };
    // Each carries a fermata, printed first; the rest itself takes no offsets.
    const auto fermata = [](Figura& figure) {
        auto sign = std::make_unique<Corona>(FermataType::Medium);
        sign->SetPos(kAt + GPoint{0, 30});
        EXPECT_TRUE(figure.Attach(std::move(sign)));
        return Placed(glyph::kFermataAbove, kAt + GPoint{0, 30});
    };
    for (const Row& row : rows) {
        Pausa rest(row.kind);
        rest.SetSmall(row.small);
        rest.SetPos(kAt);
        *rest.Displacements() = kMoved;
        std::string expected = fermata(rest);
        if (row.placedAt) {
            // These rests also get a horizontal line, written before the block at the height of
            // the position. Its ends are the left and right edges of the printed block, counted
            // from the reference of the glyph that gives the place.
            const GlyphMetrics& block = GetMetrics(row.glyph);
            const int x = kAt.x + GetMetrics(*row.placedAt).ref.x;
            expected += Format("%d PU %d PU %d PU %d PU lnt \n\n", x + block.left, kAt.y, x + block.right, kAt.y);
        }
        expected += Placed(row.glyph, kAt, row.placedAt.value_or(row.glyph));
        EXPECT_EQ(Printed(rest), expected) << ToInt(row.kind) << " " << row.small;

        // Hidden, it prints nothing, not even what it carries.
        rest.SetStatus(FigureStatus::Hidden);
        EXPECT_EQ(Printed(rest), "") << ToInt(row.kind);
    }

    // Hidden before it is printed, and still expected to write its fermata and its glyph: unlike a
    // rest, a repeat sign does not heed the status.
    for (const auto& [kind, code] :
         {std::pair{Kind::RipTempo, 151}, {Kind::RipBattuta, 152}, {Kind::RipMezzaBattuta, 153}}) {
        Ripetizione sign(kind);
        sign.SetPos(kAt);
        *sign.Displacements() = kMoved;
        const std::string carried = fermata(sign);
        sign.SetStatus(FigureStatus::Hidden);
        EXPECT_EQ(Printed(sign), carried + Placed({static_cast<GlyphCode>(code)}, kAt)) << code;
    }

    // A hidden note, like a hidden rest, prints nothing of what it carries either.
    score.Write("C5/4");
    Figura& note = score.Figure(1, 0);
    const std::string carried = fermata(note);
    // A visible note writes more than its fermata, so here the fermata only has to be contained.
    // That it does appear gives meaning to the empty output expected after hiding.
    EXPECT_THAT(Printed(note), HasSubstr(carried));
    note.SetStatus(FigureStatus::Hidden);
    EXPECT_EQ(Printed(note), "");
    // So does a hidden chord, which the screen does not show either.
    score.Write("C5+E5/4");
    Figura& chord = score.Figure(1, 1);
    ASSERT_EQ(chord.GetKind(), Kind::Accordo);
    // Shows that the chord does print while visible, so that the empty result below comes from the
    // status.
    EXPECT_NE(Printed(chord), "");
    chord.SetStatus(FigureStatus::Hidden);
    EXPECT_EQ(Printed(chord), "");

    // A rest or repeat sign of no particular kind prints only what it carries; a space its breath mark last.
    Pausa rest;
    Ripetizione sign;
    Spazio space;
    // The list type is spelled out because the pointers are of three different classes, from which
    // no common type could be deduced.
    for (Figura* figure : std::initializer_list<Figura*>{&rest, &sign, &space}) {
        figure->SetPos(kAt);
        const std::string carried = fermata(*figure);
        EXPECT_EQ(Printed(*figure), carried) << ToInt(figure->GetKind());
    }
    auto breath = std::make_unique<Indicazione>(Kind::PrFiato);
    breath->SetPos(kAt);
    ASSERT_TRUE(space.Attach(std::move(breath)));
    // The space still carries the fermata from the loop, so only the end of the output is
    // compared. The breath mark comes from the small font but takes the reference point of
    // kBreath, as it does when printed on its own.
    EXPECT_THAT(Printed(space), testing::EndsWith(Placed({44, FontSlot::SmallMusic}, kAt, glyph::kBreath)));
}

}  // namespace
}  // namespace partora
