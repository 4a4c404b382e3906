/*
 * Checks how music symbols turn into the score format's XML and how that XML turns back into
 * symbols. Input is either a fragment wrapped in a minimal part and loaded, or a figure, measure
 * or score built directly in memory. The result is then judged by the exact text written, or by
 * the objects read back. Expected strings are matched byte for byte, including stray spaces before
 * closing brackets, so a change in the writer's spacing fails here too. Where a test looks at
 * reports to the user, it reads them from the prompts of a TestScore that was set up before the
 * load.
 */
#include "base/text.h"
#include "core/score/lista_int_est.h"
#include "support/score/test_score.h"
#include "symbols/accordo.h"
#include "symbols/dita_corde.h"
#include "symbols/figure_text.h"
#include "symbols/legatura.h"
#include "symbols/line_spanner.h"
#include "symbols/measure_signs.h"
#include "symbols/nota.h"
#include "symbols/pausa.h"
#include "symbols/value_signs.h"
#include "xmlscore/score_file.h"
#include "xmlscore/symbol_reader.h"
#include "xmlscore/symbol_writer.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// Serializes one measure alone with default options, so a test can look at its signs without the
// text of a whole part around them. The writer appends to the string it is given, hence the empty
// start.
std::string MeasureXml(const Battuta& measure)
{
    std::string out;
    xml::SaveXML(out, measure, {});
    return out;
}

// Round trip for a fragment: the layer content is put into measure 1 of a one-measure part,
// loaded, and saved again. The second argument lands after the measure but still inside the score,
// which is where spanners stand. A failed load returns a plain phrase instead of throwing, so that
// the matcher in the caller fails and prints it.
std::string Written(const std::string& layer, const std::string& after = {})
{
    const std::string file = R"(<SKF_Part><score ID="1"><measure ID="1"><layer NUMBER="1">)" + layer +
                             "</layer></measure>" + after + "</score></SKF_Part>";
    const std::optional<LoadedFile> loaded = LoadXML("part", file);
    return loaded ? SaveXML(*loaded->parts.at(0).part) : "not loaded";
}

TEST(XmlSymbols, FiguresWriteOnlyWhatTheyHave)
{
    // Each pair is what is read and what must appear in the output. Under a beam the note loses
    // its STEM attribute. The slash survives on a small eighth but is dropped from a small
    // quarter, although both are read with ACCIACCATURA set. Offsets are written with two decimals
    // and padded to five characters, so 3.5 becomes " 3.50".
    const std::pair<const char*, const char*> cases[] = {
        {R"(<note ID="3" DURATION="D1_4" STEM="UP" HEIGHT="4"/>)",
         R"(<note ID="3" DURATION="D1_4" STEM="UP" HEIGHT="4" ></note>)"},
        {R"(<beam ID="1" STEMS="UP"><note ID="3" DURATION="D1_8" STEM="UP" HEIGHT="4"/>)"
         R"(<note ID="4" DURATION="D1_8" HEIGHT="4"/></beam>)",
         R"(<note ID="3" DURATION="D1_8" HEIGHT="4" ></note>)"},
        {R"(<note ID="1" DURATION="D1_8" HEIGHT="4" SIZE="SMALL" ACCIACCATURA="TRUE" STEM="UP"/>)",
         R"(HEIGHT="4" SIZE="SMALL" ACCIACCATURA="TRUE" ></note>)"},
        {R"(<note ID="1" DURATION="D1_4" HEIGHT="4" SIZE="SMALL" ACCIACCATURA="TRUE" STEM="UP"/>)",
         R"(HEIGHT="4" SIZE="SMALL" ></note>)"},
        {R"(<note ID="1" DURATION="D1_4" HEIGHT="4" STEM="UP"><marker TYPE="STACCATO" UPDOWN="DOWN"/></note>)",
         R"(<marker TYPE="STACCATO" UPDOWN="DOWN" /></note>)"},
        {R"(<note ID="1" DURATION="D1_4" HEIGHT="4" STEM="UP"><fermata UPDOWN="UP" TYPE="MEDIUM" MAINDX="3.5"/></note>)",
         R"(<fermata UPDOWN="UP" TYPE="MEDIUM" MAINDX=" 3.50" />)"},
    };
    for (const auto& [read, written] : cases) {
        // A new score for each case keeps the cases independent of one another.
        TestScore score;
        EXPECT_THAT(Written(read), HasSubstr(written)) << read;
    }
}

TEST(XmlSymbols, EveryOrnamentReadsBackWithItsTypeAndCount)
{
    // A trill keeps more waves than it draws.
    for (const char* ornament :
         {R"(TYPE="TRILL" NUMBER="12")", R"(TYPE="TREMOLO" NUMBER="3")", R"(TYPE="MORDENT")", R"(TYPE="DMORDENT")",
          R"(TYPE="MORDENTSUP")", R"(TYPE="DMORDENTSUP")", R"(TYPE="TURN")", R"(TYPE="TURNBACK")",
          R"(TYPE="TURNSLASH")", R"(TYPE="TURNUP")", R"(TYPE="GLISSLINE")", R"(TYPE="GLISSWAVE")"}) {
        TestScore score;
        // The ornament text is used twice, once to build the input and once as the expected
        // output. It includes the closing quote of TYPE, so MORDENT cannot pass by matching the
        // start of MORDENTSUP.
        const std::string read = Format(R"(<note ID="1" DURATION="D1_4" HEIGHT="4"><ornament %s UPDOWN="UP"/></note>)"
                                        R"(<note ID="2" DURATION="D1_4" HEIGHT="6"/>)",
                                        ornament);
        EXPECT_THAT(Written(read), HasSubstr(Format("<ornament %s", ornament))) << ornament;
    }
}

// A figure that stands in no measure yet, as one on its way to the clipboard, names its staff and counts no measures.
TEST(XmlSymbols, AFigureOutsideAMeasureNamesItsStaff)
{
    // None of these figures is ever added to a layer, so the writer has to manage without a
    // measure to ask. STAFF falls back to 0 for all three. The generic rest still writes
    // MEASURES="1", while the repeat sign writes 0.
    const std::pair<std::unique_ptr<Figura>, const char*> cases[] = {
        {std::make_unique<Nota>(Kind::NSemiminima), R"(HEIGHT="0" STAFF="0" >)"},
        {std::make_unique<Pausa>(Kind::PGenerica), R"(DURATION="DGENERIC" MEASURES="1" HEIGHT="5" STAFF="0">)"},
        {std::make_unique<Ripetizione>(Kind::RipBattuta), R"(TYPE="MEASURE" STAFF="0" MEASURES="0">)"},
    };
    // The pairs own their figures through unique_ptr and cannot be copied, so the loop has to bind
    // by reference.
    for (const auto& [figure, written] : cases) {
        std::string out;
        xml::WriteXML(out, *figure, {});
        EXPECT_THAT(out, HasSubstr(written));
    }
}

TEST(XmlSymbols, AKeyOutsideTheThirtyWritesAnEmptyType)
{
    // Both ways of writing a key are tried, each with a code just outside the range: 30, one past
    // the last, for the measure's own signature, and -1, one before the first, for a change within
    // the layer. Either must give an empty TYPE, with the element itself still written.
    TestScore score;
    Battuta& measure = score.Measure(1);
    measure.GetIntestazione(0).SetTipoArmatura(30);
    measure.GetLayer(0).AddFigura(std::make_unique<ArmaturaChiave>(-1));
    const std::string written = MeasureXml(measure);
    EXPECT_THAT(written, HasSubstr(R"(<keysignature TYPE=""/>)"));
    EXPECT_THAT(written, HasSubstr(R"(<changekeysignature ID="1" TYPE="" STAFF="0"/>)"));
}

// A rest's timpani sign is written where a technique sign stands, before the fermata, and comes back as it was.
TEST(XmlSymbols, ATimpaniSignComesBackWithItsWordsSideAndArrow)
{
    // One sign to attach and the exact element it must produce. The same words, side and arrow are
    // compared again after the reload, so each case covers both directions.
    struct Case {
        const char* words;
        bool above;
        int arrow;
        const char* written;
    };
    // The words go into an attribute, so markup characters and both kinds of quote must be
    // escaped. The line break needs a character reference, because an XML parser turns a raw line
    // break in an attribute into a space and "Mi\nLa" would come back as "Mi La". A lone space
    // must not be trimmed or taken for no text, and an arrow of -3 must pass through unclamped.
    const Case cases[] = {
        {"Sol-Re", true, 1, R"(<timpani UPDOWN="UP" ARROW="1" TEXT="Sol-Re" MAINDX=" 2.50" />)"},
        {R"(G<A & "D">')", false, 0,
         R"(<timpani UPDOWN="DOWN" ARROW="0" TEXT="G&lt;A &amp; &quot;D&quot;&gt;&apos;" MAINDX=" 2.50" />)"},
        {" ", true, 0, R"(<timpani UPDOWN="UP" ARROW="0" TEXT=" " MAINDX=" 2.50" />)"},
        {"Mi\nLa", false, -3, R"(<timpani UPDOWN="DOWN" ARROW="-3" TEXT="Mi&#xa;La" MAINDX=" 2.50" />)"},
    };
    for (const auto& [words, above, arrow, written] : cases) {
        TestScore score;
        // Two quarter rests and a half note give the three figures counted after the reload. The
        // sign goes on the second rest, at index 1, so the first can show that the sign did not
        // end up on the wrong figure.
        score.Write("r/4 r/4 C4/2");
        Figura& rest = score.Figure(1, 1);
        auto sign = std::make_unique<Timpano>(words, arrow);
        sign->SetAbove(above);
        // 2.5 has an exact float representation, which is why the offset can be compared for plain
        // equality after its trip through text.
        sign->Displacements()[LayoutSlot::Main].dx = 2.5f;
        // Ownership passes to the rest here, so the local pointer must not be used after this
        // line.
        ASSERT_TRUE(rest.Attach(std::move(sign)));
        ASSERT_TRUE(rest.Attach(std::make_unique<Corona>(FermataType::Long)));
        const std::string saved = SaveXML(score.Part());
        // Gluing the start of the fermata element to the expected timpani element checks the order
        // as well as the content: nothing may stand between the two.
        EXPECT_THAT(saved, HasSubstr(std::string(written) + R"(<fermata UPDOWN=)")) << words;

        // The saved text does not carry the opening root tag, so it is put in front before the
        // text can be loaded again.
        std::optional<LoadedFile> loaded = LoadXML("part", "<SKF_Part>" + saved);
        ASSERT_TRUE(loaded) << words;
        const Spartito& part = *loaded->parts.at(0).part;
        // Saving what was loaded must give the same text again. This catches a loss in any
        // attribute, not only in those compared one by one below.
        EXPECT_EQ(SaveXML(part), saved) << words;
        // Measures are counted from 1, while layers and figures are counted from 0.
        const auto& layer = part.GetMeasures().At(1)->GetLayer(0).GetFigures();
        ASSERT_EQ(layer.GetCount(), 3);
        const Figura& read = *layer.GetAt(1);
        // The cast gives null both when the slot is empty and when it holds another kind of sign,
        // so the one assertion after it covers both.
        const auto* timpani = dynamic_cast<const Timpano*>(read.GetSign(SignSlot::Instrument));
        ASSERT_TRUE(timpani) << words;
        EXPECT_EQ(timpani->GetText(), words);
        EXPECT_EQ(timpani->IsAbove(), above) << words;
        EXPECT_EQ(timpani->GetArrow(), arrow) << words;
        EXPECT_EQ(timpani->Displacements()[LayoutSlot::Main].dx, 2.5f) << words;
        EXPECT_TRUE(read.GetSign(SignSlot::Fermata)) << words;
        EXPECT_FALSE(layer.GetFirst()->GetSign(SignSlot::Instrument)) << "the other rest has none";
        EXPECT_THAT(score.prompts.messages, IsEmpty()) << words;
    }
}

TEST(XmlSymbols, ADynamicOutsideTheTableIsWrittenAsAQuestionMark)
{
    Nota note(Kind::NSemiminima);
    // The table of dynamics has thirty names, codes 0 to 29, as listed in the test of names
    // further down. Code 30 is therefore the first one without a name.
    ASSERT_TRUE(note.Attach(std::make_unique<TDinamico>(30)));
    std::string out;
    xml::WriteXML(out, note, {});
    EXPECT_THAT(out, HasSubstr(R"(<dynamictext DYNAMIC="?" UPDOWN=)"));
}

// A diagram whose record was deleted from the chords file still has one string, though it has no frets.
TEST(XmlSymbols, AChordDiagramCountsTheStringsItDraws)
{
    Nota note(Kind::NSemiminima);
    // The frets and fingers are empty strings, so a string count taken from their length would be
    // 0. The expected NUMBER="1" shows that the writer does not do that.
    ASSERT_TRUE(note.Attach(std::make_unique<DitaCorde>(ChordsFileStream::kDeletedName, 1, "", "", 0, "")));
    std::string out;
    xml::WriteXML(out, note, {});
    EXPECT_THAT(out, HasSubstr(R"(<fretboard UPDOWN="UP" NUMBER="1" NAME="ISDELETED" FRETS="" FINGERS="")"));
}

// The chord shows the slash of the grace note that it was made from, though a lower note now comes first; writing
// the slash of its first note would lose it at the next load.
TEST(XmlSymbols, AGraceNoteThatBecomesAChordKeepsItsSlash)
{
    TestScore score;
    score.Write("E4/8 F4");
    // The order matters: the note becomes small and slashed while it still stands alone, and only
    // then is the plain lower note added to it.
    ASSERT_TRUE(score.ApplyEach({Cmd::MakeSmall, Cmd::Acciaccatura}, score.Note(1, 0)));
    auto lower = std::make_unique<Nota>(Kind::NCroma);
    lower->SetStaffStep(-2);
    ASSERT_TRUE(score.Measure(1).GetLayer(0).InsInAccordo(std::move(lower), score.Figure(1, 0), Side::Automatic, 0));
    // The figure has to be fetched again, since inserting the second note put a chord where the
    // single note stood.
    const auto& chord = static_cast<const Accordo&>(score.Figure(1, 0));
    // A precondition of the test: if the first note carried the slash itself, the output below
    // would not show where the writer takes it from.
    ASSERT_FALSE(chord.GetFirstNota().IsAcciaccatura());
    std::string out;
    xml::SaveXML(out, chord, {});
    EXPECT_THAT(out, HasSubstr(R"(SIZE="SMALL" STEM="UP" STATUS="GRACED" ACCIACCATURA="TRUE">)"));
}

TEST(XmlSymbols, AMetronomeMarkWithoutANoteIsWrittenAsABreve)
{
    TestScore score;
    Battuta& measure = score.Measure(1);
    auto mark = std::make_unique<Movimento>("Adagio");
    // Called without arguments, this gives the mark a metronome with no note value. The writer
    // must still name some note, and the unset beat rate appears as -1.
    mark->SetMetronomo();
    measure.SetSign(MeasureSlot::TempoMark, std::move(mark));
    EXPECT_THAT(MeasureXml(measure), HasSubstr(R"( NOTETYPE="BREVE" DOTS="0" VALUE="-1" />)"));
}

TEST(XmlSymbols, ASpannerWhoseEndIsNotInItsMeasureIsLeftOut)
{
    TestScore score;
    score.Write("C4/4 D4 E4 F4 | G4/1");
    // The slur is joined first, so it is the one that begin() returns below.
    ASSERT_TRUE(score.Join(Cmd::Slur, score.Figure(1, 0), score.Figure(1, 1)));
    ASSERT_TRUE(score.Join(Cmd::Crescendo, score.Figure(1, 2), score.Figure(2, 0)));
    // Only the end measure of the slur is changed, to measure 2, while its end figure stays in
    // measure 1. The two no longer agree and the slur must be skipped. The crescendo really does
    // cross the barline, with its end figure in measure 2, and so must stay: crossing alone is no
    // reason to leave a spanner out.
    score.Part().GetSpanners().begin()->SetBattEstremo(2, &score.Measure(2));
    const std::string written = SaveXML(score.Part());
    EXPECT_THAT(written, Not(HasSubstr(R"(TYPE="SLUR")")));
    EXPECT_THAT(written, HasSubstr(R"(TYPE="CRESCENDO")"));
}

TEST(XmlSymbols, ASpannerThatTheFormatHasNoNameForIsLeftOut)
{
    TestScore score;
    score.Write("C4/4 D4 E4 F4");
    ListaIntEst& spanners = score.Part().GetSpanners();
    // Octave variants 7 and -1 lie on either side of the named ones, and the hairpin variant 5
    // below has no name either. Octave variant 2 is named and is added last, so it appears only if
    // the writer skips the others and goes on instead of stopping.
    for (const int variant : {7, -1})
        ASSERT_TRUE(
            spanners.Add(LineSpanner::Make(Kind::ModifOttava, variant), score.Figure(1, 0), score.Figure(1, 1), 0));
    ASSERT_TRUE(spanners.Add(LineSpanner::Make(Kind::Forcella, 5), score.Figure(1, 1), score.Figure(1, 2), 0));
    ASSERT_TRUE(spanners.Add(LineSpanner::Make(Kind::ModifOttava, 2), score.Figure(1, 2), score.Figure(1, 3), 0));
    const std::string written = SaveXML(score.Part());
    // An empty TYPE would mean that a nameless spanner had been written as a half-filled element.
    EXPECT_THAT(written, Not(HasSubstr(R"(TYPE="")")));
    EXPECT_THAT(written, HasSubstr(R"(TYPE="QUINDMA")")) << "the spanners after them are still written";
}

TEST(XmlSymbols, ANoteOfATwoStaffPartNamesItsStaffAndADottedBeatItsDot)
{
    TestScore score;
    // NUMBEROFSTAFFS="2" is what makes the difference: the same note in a part without it is
    // written with no STAFF attribute, as the first case of the first test shows.
    const std::optional<LoadedFile> loaded =
        LoadXML("part", R"(<SKF_Part><score ID="1" NUMBEROFSTAFFS="2"><measure ID="1"><layer NUMBER="1">)"
                        R"(<note ID="3" DURATION="D1_4" STEM="UP" HEIGHT="4"/></layer></measure></score></SKF_Part>)");
    ASSERT_TRUE(loaded);
    EXPECT_THAT(SaveXML(*loaded->parts.at(0).part),
                HasSubstr(R"(<note ID="3" DURATION="D1_4" STEM="UP" HEIGHT="4" STAFF="0" ></note>)"));

    // The second half uses a measure of the score built above, not of the part just loaded. The
    // true passed to the metronome is its dot and comes out as DOTS="1".
    Battuta& measure = score.Measure(1);
    measure.SetSign(MeasureSlot::TempoMark,
                    std::make_unique<Movimento>("Andante", Metronomo(Kind::NSemiminima, true, 60)));
    EXPECT_THAT(MeasureXml(measure),
                HasSubstr(R"(<metronome MOVEMENTTEXT="Andante"   NOTETYPE="D1_4" DOTS="1" VALUE="60" />)"));
}

TEST(XmlReader, KeepsTheNumbersOfTheFile)
{
    TestScore score;
    // The IDs run backwards, 5 and then 3, so a reader that renumbers or sorts the figures would
    // be noticed. Layer 2 is missing from the file, and layer NUMBER 3 must still land at index 2.
    const std::string file = R"(<SKF_Part><score ID="1"><measure ID="1"><layer NUMBER="1">)"
                             R"(<note ID="5" DURATION="D1_4" HEIGHT="2"/><note ID="3" DURATION="D1_4" HEIGHT="3"/>)"
                             R"(</layer><layer NUMBER="3"><rest ID="1" DURATION="D1_2"/></layer></measure>)"
                             R"(</score></SKF_Part>)";
    std::optional<LoadedFile> loaded = LoadXML("part", file);
    ASSERT_TRUE(loaded);
    Battuta& measure = *loaded->parts.at(0).part->GetMeasures().At(1);
    std::vector<int> numbers;
    for (const Figura& figure : measure.GetLayer(0).GetFigures())
        numbers.push_back(figure.GetSeqNumber());
    EXPECT_EQ(numbers, (std::vector<int>{5, 3}));
    // The next number is one above the highest in use, 5 + 1 = 6. Counting on from the last figure
    // would give 4, and from the number of figures 3, which is already taken.
    EXPECT_EQ(measure.GetLayer(0).GetNextNum(), 6);
    EXPECT_EQ(measure.GetLayer(2).GetFigures().GetCount(), 1);
}

TEST(XmlReader, CutsALongReportAndCopiesNothingOutOfADescriptor)
{
    TestScore score;
    const std::string longName(300, 'x');
    // The first note stands inside the descriptor and must neither reach the layer nor cause a
    // report. The second has a DURATION of 300 characters that is not a known name, so it is
    // reported and left out, which leaves the layer empty.
    const std::string file = R"(<SKF_Part><Identification TYPE="x"><note ID="1" DURATION="D1_4"/></Identification>)"
                             R"(<score ID="1"><measure ID="1"><layer NUMBER="1">)"
                             R"(<note ID="1" DURATION=")" +
                             longName + R"("/></layer></measure></score></SKF_Part>)";
    std::optional<LoadedFile> loaded = LoadXML("part", file);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->parts.at(0).part->GetMeasures().At(1)->GetLayer(0).IsEmpty());
    ASSERT_EQ(score.prompts.messages.size(), 1);
    // The value alone is longer than this, so the report must have been cut, to exactly 199
    // characters.
    EXPECT_EQ(score.prompts.messages.front().size(), 199);
}

// Another program may mark up parts of a text with elements of its own: their text is the text's, in its place.
TEST(XmlReader, TakesTheTextOfElementsWithinATextInItsPlace)
{
    TestScore score;
    // Elements are nested two deep here, with text before, between and after them, so "abcd" comes
    // out only if each piece is added in document order.
    const std::string note = R"(<note ID="1" DURATION="D1_4" HEIGHT="2"><text UPDOWN="UP">a<b>b<i>c</i></b>d</text>)"
                             R"(<annotation UPDOWN="UP"><i>e</i></annotation></note>)";
    const std::string measure = R"(<label TYPE="TEXT">A<b>B</b></label><jump TYPE="TEXT"><i>D.C.</i> al Fine</jump>)"
                                R"(<layer NUMBER="1">)" +
                                note + "</layer>";
    const std::string file = R"(<SKF_Part><score ID="1"><measure ID="1">)" + measure +
                             R"(</measure></score><printpages><page NUMBER="1"><textbox X="1." Y="1.">)"
                             R"(x<span>y</span>z</textbox></page></printpages></SKF_Part>)";
    const std::optional<LoadedFile> loaded = LoadXML("part", file);
    ASSERT_TRUE(loaded);
    const std::string written = SaveXML(*loaded->parts.at(0).part);
    // Each expected string runs from the end of the opening tag to the closing tag, so text that
    // is lost, repeated or out of order fails the match.
    for (const char* text :
         {">AB</label>", ">D.C. al Fine</jump>", ">abcd</text>", ">e</annotation>", ">xyz</textbox>"})
        EXPECT_THAT(written, HasSubstr(text));
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

// The parser goes on after a warning, but the load fails all the same, and says no more than that.
TEST(XmlReader, AWarningOfTheParserFailsTheLoad)
{
    TestScore score;
    const std::string body = R"(<SKF_Part><score ID="1"><measure ID="1"/></score></SKF_Part>)";
    // The same body under a correct declaration is the control: it loads, so the failure on the
    // next line can only come from the declared encoding, which does not fit the text. Both loads
    // report to the same list, so the single message also shows that the first load said nothing.
    EXPECT_TRUE(LoadXML("part", R"(<?xml version="1.0" encoding="UTF-8"?>)" + body));
    EXPECT_FALSE(LoadXML("part", R"(<?xml version="1.0" encoding="UTF-16"?>)" + body));
    EXPECT_THAT(score.prompts.messages, testing::ElementsAre("Errors loading XML file:part"));
}

// Other programs read heads and dynamics by these names. A cluster head is written too, so that it survives a save;
// readers that do not know the name take it for the plain head.
TEST(XmlSymbols, HeadsAndDynamicsHaveTheNamesOfTheFormat)
{
    // The position in the list is the HeadKind code, 0 to 19, so the order must follow the enum.
    // The empty name at 0 stands for a plain head, for which no HEAD attribute is written.
    const char* heads[] = {"",           "ALPHANUM",   "ALPHANUM_SQUARE", "ALPHANUM_REVERSE", "CIRCLEX", "CLUSTER",
                           "X",          "CROIX",      "DSHARP",          "DIAMOND",          "TRIANG",  "UPTRIANG",
                           "DOWNTRIANG", "LEFTTRIANG", "RIGHTTRIANG",     "TRIANGROUND",      "MOON",    "PLUS",
                           "RHYTHMIC",   "SQUARE"};
    for (int code = 0; code < std::ssize(heads); ++code) {
        Nota note(Kind::NSemiminima);
        note.SetHeadKind(static_cast<HeadKind>(code));
        note.SetHeadCode("3");
        std::string out;
        xml::WriteXML(out, note, {});
        // The search text is 7 characters long, which is the 7 added below to reach the value. Its
        // equals sign keeps it from matching HEAD_ALPHANUM. When nothing is found the position
        // must not be used for arithmetic, so that case yields an empty string.
        const std::size_t head = out.find(" HEAD=\"");
        EXPECT_EQ(head == std::string::npos ? "" : out.substr(head + 7, out.find('"', head + 7) - head - 7),
                  heads[code]);
        // Every note is given the code "3", but only heads 1 to 3, the ALPHANUM ones, may write
        // it.
        EXPECT_EQ(out.find(R"(HEAD_ALPHANUM="3" )") != std::string::npos, code >= 1 && code <= 3) << code;
    }

    // Again the position is the code, from 0 for PPPPPP to 29 for RFZ.
    const char* dynamics[] = {"PPPPPP", "PPPPP", "PPPP",  "PPP",    "PP",   "P",   "MP",   "MF", "F",  "FF",
                              "FFF",    "FFFF",  "FFFFF", "FFFFFF", "FPP",  "FFP", "FFPP", "SP", "SF", "SFF",
                              "SFFF",   "SFFP",  "SFFZ",  "SFP",    "SFPP", "SFZ", "FZ",   "FP", "RF", "RFZ"};
    for (int code = 0; code < std::ssize(dynamics); ++code) {
        Nota note(Kind::NSemiminima);
        ASSERT_TRUE(note.Attach(std::make_unique<TDinamico>(code)));
        std::string out;
        xml::WriteXML(out, note, {});
        EXPECT_THAT(out, HasSubstr(Format(R"(<dynamictext DYNAMIC="%s" UPDOWN=)", dynamics[code])));
    }
}

// A spanner of a type or side that the format lacks is reported; one of an unknown type is left out and its addresses
// touch no other. Spanners added later are numbered above those of the file.
TEST(XmlReader, ReportsWhatASpannerCannotBeAndNumbersNewOnesAboveTheFile)
{
    // The only measure has ID 4 although it is the first, so an address with MEASURE="4" resolves
    // only if it is looked up by ID and not by position. Each note's HEIGHT equals its ID, which
    // lets a check tell the figures apart by their staff step.
    const auto part = [](const std::string& spanners) {
        return R"(<SKF_Part><score ID="1"><measure ID="4"><layer NUMBER="1">)"
               R"(<note ID="1" DURATION="D1_4" HEIGHT="1"/><note ID="2" DURATION="D1_4" HEIGHT="2"/>)"
               R"(<note ID="3" DURATION="D1_4" HEIGHT="3"/></layer></measure>)" +
               spanners + "</score></SKF_Part>";
    };
    // This ends with the closing tag of the spanner, so whoever uses it writes only the opening
    // tag.
    const std::string firstTwo =
        R"(<address MEASURE="4" LAYER="1" FIGURE="1"/><address MEASURE="4" LAYER="1" FIGURE="2"/></horizontal>)";
    TestScore score;
    std::optional<LoadedFile> loaded =
        LoadXML("part", part(R"(<horizontal ID="7" TYPE="SLUR" UPDOWN="UP">)" + firstTwo +
                             R"(<horizontal ID="8" TYPE="SLURRY" UPDOWN="DOWN"><address MEASURE="4" LAYER="1" )"
                             R"(FIGURE="3"/></horizontal><horizontal ID="9" TYPE="WAVE" UPDOWN="SIDEWAYS">)" +
                             firstTwo));
    ASSERT_TRUE(loaded);
    Spartito& read = *loaded->parts.at(0).part;
    // The slur and the wave remain. An unknown side is reported but does not cost the spanner its
    // place, unlike an unknown type.
    ASSERT_EQ(read.GetSpanners().GetCount(), 2);
    const IntEsteso& slur = *read.GetSpanners().begin();
    EXPECT_EQ(slur.GetId(), 7);
    EXPECT_TRUE(slur.GetUpDown());
    // The dropped spanner pointed at figure 3. Had its address been applied to the slur before it,
    // the end would be at step 3 instead of 2.
    EXPECT_EQ(slur.GetEndFigure()->GetStaffStep(), 2);
    EXPECT_THAT(score.prompts.messages,
                testing::ElementsAre("not implemented\nelement: horizontal\nattribute: TYPE=SLURRY",
                                     "not implemented\nelement: horizontal\nattribute: UPDOWN=SIDEWAYS"));

    Layer& layer = read.GetMeasures().At(1)->GetLayer(0);
    const IntEsteso* added = read.GetSpanners().Add(std::make_unique<Legatura>(), *layer.GetFigures().GetFirst(),
                                                    *layer.GetFigures().GetLast());
    ASSERT_TRUE(added);
    // The highest ID in the file is 9, so the new spanner gets 10, although only two spanners were
    // kept.
    EXPECT_EQ(added->GetId(), 10);
}

// Each name that the format gives a clef, accidental, articulation, ornament, mute, harmonic or pedal makes that class,
// and so is written again for it.
TEST(XmlReader, EachNameOfTheFormatMakesItsSymbol)
{
    const std::pair<const char*, Kind> clefs[] = {
        {"TREBLE", Kind::CViolino},
        {"BASS", Kind::CBasso},
        {"BARITONE", Kind::CBaritono},
        {"TENOR", Kind::CTenore},
        {"ALTO", Kind::CContralto},
        {"MEZZOSOPRANO", Kind::CMezzoSoprano},
        {"SOPRANO", Kind::CSoprano},
        {"TREBLE8", Kind::CViolino8},
        {"BASS8", Kind::CBasso8},
        {"8TREBLE", Kind::CViolino8Sopra},
        {"TENOR8", Kind::CTenore8},
        {"8BASS", Kind::CBasso8Sopra},
        {"BASSOLD", Kind::CBassoOld},
        {"EMPTY", Kind::CVuota},
        {"TAB", Kind::CTab},
        {"PERCUSBOX", Kind::CPercusBox},
        {"PERCUS2LINES", Kind::CPercus2Lines},
    };
    // The markup is held as std::string because it is joined to a literal below, and two plain
    // character pointers cannot be added.
    const std::pair<std::string, Kind> signs[] = {
        {R"(<accidental TYPE="SHARP"/>)", Kind::Diesis},
        {R"(<accidental TYPE="FLAT"/>)", Kind::Bemolle},
        {R"(<accidental TYPE="NATURAL"/>)", Kind::Bequadro},
        {R"(<accidental TYPE="DSHARP"/>)", Kind::DoppioDiesis},
        {R"(<accidental TYPE="DFLAT"/>)", Kind::DoppioBemolle},
        {R"(<accidental TYPE="FLAT1Q"/>)", Kind::Bemolle1Q},
        {R"(<accidental TYPE="FLAT3Q"/>)", Kind::Bemolle3Q},
        {R"(<accidental TYPE="SHARP1Q"/>)", Kind::Diesis1Q},
        {R"(<accidental TYPE="SHARP3Q"/>)", Kind::Diesis3Q},
        {R"(<accidental TYPE="NATURALUP"/>)", Kind::Bequadro1Q},
        {R"(<accidental TYPE="NATURALDOWN"/>)", Kind::Bequadro3Q},
        {R"(<marker TYPE="SFORZATO" UPDOWN="UP"/>)", Kind::Sforzato},
        {R"(<marker TYPE="ACCENTO" UPDOWN="UP"/>)", Kind::Accento},
        {R"(<marker TYPE="TENUTO" UPDOWN="UP"/>)", Kind::Tenuto},
        {R"(<marker TYPE="STACCATO" UPDOWN="UP"/>)", Kind::Staccato},
        {R"(<marker TYPE="MARTDOLCE" UPDOWN="UP"/>)", Kind::MartDolce},
        {R"(<marker TYPE="MARTELLATO" UPDOWN="UP"/>)", Kind::Martellato},
        {R"(<marker TYPE="PUNTOALLUNGATO" UPDOWN="UP"/>)", Kind::PuntoAllung},
        {R"(<marker TYPE="ARCO" UPDOWN="UP"/>)", Kind::Arco},
        {R"(<marker TYPE="PIZZ" UPDOWN="UP"/>)", Kind::Pizzicato},
        {R"(<marker TYPE="PONTICELLO" UPDOWN="UP"/>)", Kind::Ponticello},
        {R"(<marker TYPE="TASTIERA" UPDOWN="UP"/>)", Kind::Tastiera},
        {R"(<marker TYPE="PUNTA" UPDOWN="UP"/>)", Kind::Punta},
        {R"(<marker TYPE="TALLONE" UPDOWN="UP"/>)", Kind::Tallone},
        {R"(<marker TYPE="BOWUP" UPDOWN="UP"/>)", Kind::ArcoSu},
        {R"(<marker TYPE="BOWDOWN" UPDOWN="UP"/>)", Kind::ArcoGiu},
        {R"(<ornament TYPE="TURN" UPDOWN="UP"/>)", Kind::GInferiore},
        {R"(<ornament TYPE="TURNBACK" UPDOWN="UP"/>)", Kind::GSuperiore},
        {R"(<ornament TYPE="TURNUP" UPDOWN="UP"/>)", Kind::GUp},
        {R"(<ornament TYPE="TURNSLASH" UPDOWN="UP"/>)", Kind::GSlash},
        {R"(<ornament TYPE="MORDENT" UPDOWN="UP"/>)", Kind::MInferiore},
        {R"(<ornament TYPE="MORDENTSUP" UPDOWN="UP"/>)", Kind::MSuperiore},
        {R"(<ornament TYPE="GLISSLINE" UPDOWN="UP"/>)", Kind::Glissato},
        {R"(<ornament TYPE="TRILL" NUMBER="1" UPDOWN="UP"/>)", Kind::Trillo},
        {R"(<ornament TYPE="TREMOLO" NUMBER="2" UPDOWN="UP"/>)", Kind::Tremolo},
        {R"(<mute UPDOWN="UP" TYPE="ON"/>)", Kind::ConSordStrings},
        {R"(<mute UPDOWN="UP" TYPE="OFF"/>)", Kind::ViaSordStrings},
        {R"(<mute UPDOWN="UP" TYPE="PLUS"/>)", Kind::ConSordBrass},
        {R"(<mute UPDOWN="UP" TYPE="MINUS"/>)", Kind::ViaSordBrass},
        {R"(<mute UPDOWN="UP" TYPE="IN"/>)", Kind::ConSordText},
        {R"(<mute UPDOWN="UP" TYPE="VIA"/>)", Kind::ViaSordText},
        {R"(<harmonic UPDOWN="UP" TYPE="STRINGS"/>)", Kind::ArmoniciStrings},
        {R"(<harmonic UPDOWN="UP" TYPE="FLUTES"/>)", Kind::ArmoniciBrass},
        {R"(<piano TYPE="PEDALUP" UPDOWN="UP"/>)", Kind::PedalUp},
        {R"(<piano TYPE="PEDALDOWN" UPDOWN="UP"/>)", Kind::PedalDown},
    };
    // Wraps the figures, loads them and moves the part out of the load result, which ends with
    // this call. The caller then owns the part, and gets null if the load failed.
    const auto layer = [](const std::string& figures) {
        const std::string file = R"(<SKF_Part><score ID="1"><measure ID="1"><layer NUMBER="1">)" + figures +
                                 "</layer></measure></score></SKF_Part>";
        std::optional<LoadedFile> loaded = LoadXML("part", file);
        return loaded ? std::move(loaded->parts.at(0).part) : nullptr;
    };
    for (const auto& [type, kind] : clefs) {
        TestScore score;
        // The clef change follows a note, so it is the last figure of the layer, and that is where
        // the kind is checked.
        const std::unique_ptr<Spartito> part =
            layer(Format(R"(<note ID="1" DURATION="D1_4" HEIGHT="2"/><changeclef ID="2" TYPE="%s" STAFF="0"/>)", type));
        ASSERT_TRUE(part) << type;
        EXPECT_EQ(part->GetMeasures().At(1)->GetLayer(0).GetFigures().GetLast()->GetKind(), kind) << type;
    }
    for (const auto& [sign, kind] : signs) {
        TestScore score;
        const std::unique_ptr<Spartito> part = layer(R"(<note ID="1" DURATION="D1_4" HEIGHT="2">)" + sign + "</note>");
        ASSERT_TRUE(part) << sign;
        const Figura& note = *part->GetMeasures().At(1)->GetLayer(0).GetFigures().GetFirst();
        // This has to come before GetFirst() is dereferenced: a name that made no symbol would
        // leave the list empty.
        ASSERT_FALSE(note.GetSigns().IsEmpty()) << sign;
        EXPECT_EQ(note.GetSigns().GetFirst()->GetKind(), kind) << sign;
        EXPECT_THAT(score.prompts.messages, IsEmpty()) << sign;
    }
}

// The start offsets are the symbol's; the end offsets, with an "R" after each name, only a spanner's.
TEST(XmlReader, ReadsTheEndOffsetsOfASpanner)
{
    XmlElement element{"horizontal"};
    // The element is filled by hand, without a parser, and mixes one start offset with two end
    // offsets. Each reader must pick out its own and pass over the rest.
    element.attributes.entries = {{"MAINDX", "1.5"}, {"MAINDYR", "-2"}, {"PPARTDXR", "3.25"}};
    Legatura slur;
    xml::ReadEndOffsets(xml::Element(element), slur);
    // MAINDX is present, but without the trailing R it must not count as the end's horizontal
    // offset, which stays 0.
    EXPECT_EQ(slur.EndDisplacements()[LayoutSlot::Main].dx, 0);
    EXPECT_EQ(slur.EndDisplacements()[LayoutSlot::Main].dy, -2);
    EXPECT_EQ(slur.EndDisplacements()[LayoutSlot::PrintPart].dx, 3.25f);
    EXPECT_EQ(slur.Displacements()[LayoutSlot::Main].dx, 0) << "the start offsets are left alone";

    // Reading the start offsets second, into the same slur, shows that the two sets are stored
    // apart: the 3.25 read before is still there at the end.
    xml::ReadOffsets(xml::Element(element), slur);
    EXPECT_EQ(slur.Displacements()[LayoutSlot::Main].dx, 1.5f);
    EXPECT_EQ(slur.Displacements()[LayoutSlot::Main].dy, 0) << "a name that is left out gives 0";
    EXPECT_EQ(slur.Displacements()[LayoutSlot::PrintPart].dx, 0) << "the end offsets are not the start's";
    EXPECT_EQ(slur.EndDisplacements()[LayoutSlot::PrintPart].dx, 3.25f);
}

}  // namespace
}  // namespace partora
