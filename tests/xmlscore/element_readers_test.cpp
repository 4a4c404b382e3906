#include "base/text.h"
#include "support/score/test_score.h"
#include "symbols/abbellimento.h"
#include "symbols/accordo.h"
#include "symbols/armatura_chiave.h"
#include "symbols/formatting_rules.h"
#include "symbols/gruppo_note.h"
#include "symbols/measure_signs.h"
#include "symbols/value_signs.h"
#include "xmlscore/score_file.h"
#include "xmlscore/symbol_reader.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

std::unique_ptr<Spartito> ReadPart(const std::string& score)
{
    std::optional<LoadedFile> loaded = LoadXML("part", "<SKF_Part>" + score + "</SKF_Part>");
    return loaded ? std::move(loaded->parts.at(0).part) : nullptr;
}

std::unique_ptr<Spartito> ReadMeasure(const std::string& content)
{
    return ReadPart(R"(<score ID="1"><measure ID="1">)" + content + "</measure></score>");
}

/// The first figure of the first layer of a part of one measure.
const Figura& FirstFigure(const Spartito& part)
{
    return *part.GetMeasures().At(1)->GetLayer(0).GetFigures().GetFirst();
}

std::string NoteWith(const std::string& signs)
{
    return R"(<layer NUMBER="1"><note ID="1" DURATION="D1_4" HEIGHT="2">)" + signs + "</note></layer>";
}

// A part file that gives its part no number reads it as the first part, as a new part is; only a number that another
// part has already taken makes it take the next free one.
TEST(XmlPartReader, APartWithoutANumberIsTheFirstPartUnlessThatIsTaken)
{
    TestScore score;
    score.Part().SetNumero(4);
    CurPartitura().parts.AppendPart(std::make_unique<Spartito>(1));
    std::unique_ptr<Spartito> read = ReadPart(R"(<score INSTRUMENT="Flute"/>)");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetNumero(), 1);
    const int taken = CurPartitura().parts.GetLast()->GetNumero();
    EXPECT_EQ(CurPartitura().parts.AppendPart(std::move(read)).GetNumero(), 1);
    EXPECT_EQ(CurPartitura().parts.AppendPart(ReadPart(R"(<score INSTRUMENT="Oboe"/>)")).GetNumero(), taken + 1);
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

// A staff has the lines that its file gives it, and five where the file gives none.
TEST(XmlPartReader, GivesEachStaffTheLinesOfItsFile)
{
    TestScore score;
    const std::unique_ptr<Spartito> part =
        ReadPart(R"(<score ID="1" NUMBEROFSTAFFS="3" TABLATURESIZE1="0" TABLATURESIZE2="6"/>)");
    ASSERT_TRUE(part);
    for (const auto& [staff, lines] : {std::pair(0, 5), std::pair(1, 6), std::pair(2, 5)})
        EXPECT_EQ(part->GetStaff(staff).GetLines(), lines) << staff;
}

// The MIDI settings of a part come from the part's own file: those of the main score's file, within a part or not,
// set nothing, also not for the part read last.
TEST(XmlPartReader, TakesMidiSettingsOnlyFromAPartsFile)
{
    TestScore score;
    ScoreContent read;
    read.parts.AppendPart(ReadPart(R"(<score ID="1"><midiinfo CODE="40" VOLUME="90" CHANNEL="3"/></score>)"));
    ASSERT_TRUE(LoadPartXML(read, R"(<SKF_Main><midiinfo CODE="7" VOLUME="5" CHANNEL="9"/>)"
                                  R"(<score ID="2"><midiinfo CODE="8" VOLUME="6" CHANNEL="4"/></score></SKF_Main>)"));
    ASSERT_EQ(read.parts.GetCount(), 2);
    const MidiInfo& first = read.parts.GetAt(0)->midi;
    EXPECT_EQ(std::tuple(first.GetCode(), first.GetVolume(), first.GetChannel()), std::tuple(40, 90, 3));
    const MidiInfo& second = read.parts.GetAt(1)->midi;
    EXPECT_FALSE(second.IsCodeSet() || second.IsVolumeSet() || second.IsChannelSet());
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

// A measure keeps the number that its file gives it and stands where the file has it, whatever progressive number the
// file wrote; new measures are numbered above the highest.
TEST(XmlMeasureReader, NumbersMeasuresAsTheFileDoesAndPlacesThemInFileOrder)
{
    TestScore score;
    const std::unique_ptr<Spartito> part = ReadPart(
        R"(<score ID="1"><measure ID="5" PROGRESSIVE="1"/><measure ID="9"/><measure ID="7" PROGRESSIVE="40"/></score>)");
    ASSERT_TRUE(part);
    const Battuta& third = *part->GetMeasures().At(3);
    EXPECT_EQ(ToInt(third.Key()), 7);
    EXPECT_EQ(third.Position(), 3);
    EXPECT_EQ(part->GetMeasures().GetNextNumber(), 10);
}

// A measure that another program puts within another follows it, with what it holds, and is not lost.
TEST(XmlMeasureReader, AMeasureWithinAnotherFollowsIt)
{
    TestScore score;
    std::unique_ptr<Spartito> part = ReadPart(
        R"(<score ID="1"><measure ID="1"><layer NUMBER="1"><note ID="1" DURATION="D1_4" HEIGHT="2"/></layer>)"
        R"(<measure ID="2"><label TYPE="TEXT">B</label><layer NUMBER="1"><rest ID="1" DURATION="D1_2"/></layer>)"
        R"(</measure><barline TYPE="END"/></measure><measure ID="3"/></score>)");
    ASSERT_TRUE(part);
    ASSERT_EQ(part->GetNumBattute(), 3);
    std::vector<int> keys;
    for (const Battuta& measure : part->GetMeasures())
        keys.push_back(ToInt(measure.Key()));
    EXPECT_THAT(keys, ElementsAre(1, 2, 3));
    Battuta& first = *part->GetMeasures().At(1);
    Battuta& second = *part->GetMeasures().At(2);
    EXPECT_EQ(first.GetBarra().GetBarKind(), 2);
    EXPECT_EQ(first.GetSignText(MeasureSlot::Label), "");
    EXPECT_EQ(first.GetLayer(0).GetFigures().GetCount(), 1);
    EXPECT_EQ(second.GetSignText(MeasureSlot::Label), "B");
    EXPECT_EQ(second.GetLayer(0).GetFigures().GetFirst()->GetKind(), Kind::PMinima);
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

// What another program puts in the part outside every measure belongs to the measure before it, or to the first one;
// a part of such music alone has it in one measure.
TEST(XmlMeasureReader, MusicOutsideEveryMeasureGoesToTheMeasureBeforeIt)
{
    TestScore score;
    const auto quarter = [](int id) { return Format(R"(<note ID="%d" DURATION="D1_4" HEIGHT="2"/>)", id); };
    std::unique_ptr<Spartito> part =
        ReadPart(R"(<score ID="1"><layer NUMBER="1">)" + quarter(1) + R"(</layer><measure ID="4">)" + quarter(2) +
                 R"(</measure><label TYPE="TEXT">B</label><layer NUMBER="2">)" + quarter(3) +
                 R"(</layer><measure ID="5"/>)" + quarter(4) + "</score>");
    ASSERT_TRUE(part);
    ASSERT_EQ(part->GetNumBattute(), 2);
    Battuta& first = *part->GetMeasures().At(1);
    EXPECT_EQ(ToInt(first.Key()), 4);
    EXPECT_EQ(first.GetLayer(0).GetFigures().GetCount(), 2);
    EXPECT_EQ(first.GetLayer(1).GetFigures().GetCount(), 1);
    EXPECT_EQ(first.GetSignText(MeasureSlot::Label), "B");
    Battuta& second = *part->GetMeasures().At(2);
    EXPECT_EQ(ToInt(second.Key()), 5);
    EXPECT_EQ(second.GetLayer(1).GetFigures().GetCount(), 1) << "the layer named last";

    part = ReadPart(R"(<score ID="1"><layer NUMBER="1">)" + quarter(1) + quarter(2) +
                    R"(</layer><barline TYPE="END"/></score>)");
    ASSERT_TRUE(part);
    ASSERT_EQ(part->GetNumBattute(), 1);
    EXPECT_EQ(part->GetMeasures().At(1)->GetLayer(0).GetFigures().GetCount(), 2);
    EXPECT_EQ(part->GetMeasures().At(1)->GetBarra().GetBarKind(), 2);
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

// A compound meter shows its numerals with the music font's plus sign and counts by the time it gives within.
TEST(XmlMeasureReader, ReadsACompoundMeterWithTheMusicFontsPlusSign)
{
    TestScore score;
    const std::unique_ptr<Spartito> part = ReadMeasure(
        R"(<timesignature TYPE="FRACTION" NUMERATOR="3+2" DENOMINATOR="8" TIMENUMERATOR="5" TIMEDENOMINATOR="8"/>)");
    ASSERT_TRUE(part);
    const Meter& meter = part->GetMeasures().At(1)->GetMeter();
    EXPECT_EQ(meter.ToText(), "3\xC6"
                              "2/8\xB5"
                              "5/8");
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

// Each header names the next staff. What another program puts within a header is read as if it stood in the measure,
// and a clef or key signature beside the headers goes to the staff named last; one before any header goes nowhere.
TEST(XmlMeasureReader, EachHeaderNamesTheNextStaff)
{
    TestScore score;
    std::unique_ptr<Spartito> part =
        ReadPart(R"(<score ID="1" NUMBEROFSTAFFS="2"><measure ID="1"><clef TYPE="TENOR"/><header><clef TYPE="BASS"/>)"
                 R"(<timesignature TYPE="FRACTION" NUMERATOR="3" DENOMINATOR="4"/><keysignature TYPE="REM"/></header>)"
                 R"(<header/><clef TYPE="ALTO"/><keysignature TYPE="SIbM"/><header><clef TYPE="SOPRANO"/></header>)"
                 R"(</measure></score>)");
    ASSERT_TRUE(part);
    Battuta& measure = *part->GetMeasures().At(1);
    EXPECT_EQ(measure.GetChiave(0).GetKind(), Kind::CBasso);
    EXPECT_EQ(measure.GetChiave(1).GetKind(), Kind::CContralto);
    EXPECT_EQ(measure.GetIntestazione(0).GetTipoArmatura(), 2);
    EXPECT_EQ(measure.GetIntestazione(1).GetTipoArmatura(), 9);
    EXPECT_EQ(measure.GetMeter().ToText(), "3/4");
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

// What belongs to the measure, another layer too, is the measure's also where another program puts it within a layer
// or a figure, and a figure is read also within the measure's own elements.
TEST(XmlMeasureReader, TakesItsSignsFromWithinItsLayersAndFigures)
{
    TestScore score;
    std::unique_ptr<Spartito> part = ReadPart(
        R"(<score ID="1"><measure ID="1"><layer NUMBER="1"><label TYPE="TEXT">B</label>)"
        R"(<note ID="1" DURATION="D1_4" HEIGHT="2"><metronome MOVEMENTTEXT="Lento"/><header><clef TYPE="BASS"/>)"
        R"(</header></note><layer NUMBER="2"><rest ID="1" DURATION="D1_2"/></layer>)"
        R"(<note ID="3" DURATION="D1_4" HEIGHT="2"/></layer>)"
        R"(<rest ID="2" DURATION="D1_4"><barline TYPE="END"/></rest><timesignature TYPE="FRACTION" NUMERATOR="3" )"
        R"(DENOMINATOR="4"><rest ID="4" DURATION="D1_4"/></timesignature></measure></score>)");
    ASSERT_TRUE(part);
    Battuta& measure = *part->GetMeasures().At(1);
    EXPECT_EQ(measure.GetSignText(MeasureSlot::Label), "B");
    ASSERT_NE(measure.GetMovimento(), nullptr);
    EXPECT_EQ(measure.GetMovimento()->GetText(), "Lento");
    EXPECT_EQ(measure.GetChiave(0).GetKind(), Kind::CBasso);
    EXPECT_EQ(measure.GetBarra().GetBarKind(), 2);
    EXPECT_EQ(measure.GetMeter().ToText(), "3/4");
    // What follows the second layer, within the first, outside any or within a time signature, goes to the layer
    // named last.
    EXPECT_EQ(measure.GetLayer(0).GetFigures().GetCount(), 1);
    EXPECT_EQ(measure.GetLayer(1).GetFigures().GetCount(), 4);
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

// A figure that another program puts within another figure follows it in the layer, and is not lost; the figures of a
// beam stay its own, also within an element of that program's.
TEST(XmlMeasureReader, AFigureWithinAnotherFollowsIt)
{
    TestScore score;
    std::unique_ptr<Spartito> part = ReadPart(
        R"(<score ID="1"><measure ID="1"><layer NUMBER="1"><note ID="1" DURATION="D1_4" HEIGHT="2">)"
        R"(<rest ID="2" DURATION="D1_4"/></note><beam ID="3"><span><note ID="1" DURATION="D1_8" HEIGHT="2"/></span>)"
        R"(<note ID="2" DURATION="D1_8" HEIGHT="3"><rest ID="4" DURATION="D1_8"/></note></beam></layer>)"
        R"(</measure></score>)");
    ASSERT_TRUE(part);
    std::vector<Kind> kinds;
    for (const Figura& figure : part->GetMeasures().At(1)->GetLayer(0).GetFigures())
        kinds.push_back(figure.GetKind());
    EXPECT_THAT(kinds, ElementsAre(Kind::NSemiminima, Kind::PSemiminima, Kind::GruppoNote, Kind::PCroma));
    const auto& group = static_cast<const GruppoNote&>(*part->GetMeasures().At(1)->GetLayer(0).GetFigures().GetAt(2));
    EXPECT_EQ(group.GetMembers().GetCount(), 2);
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

// Each jump element sets the measure's jump text: one that the format does not have leaves the measure without any.
TEST(XmlMeasureReader, AJumpThatMakesNothingLeavesNoJumpText)
{
    TestScore score;
    for (const char* type : {"DC", "SEGNO", ""}) {
        const std::unique_ptr<Spartito> part =
            ReadMeasure(R"(<jump TYPE="TEXT">Fine</jump><jump TYPE=")" + std::string(type) + R"("/>)");
        ASSERT_TRUE(part) << type;
        EXPECT_EQ(part->GetMeasures().At(1)->GetSignText(MeasureSlot::Jump), "") << type;
    }
    EXPECT_THAT(score.prompts.messages, ElementsAre("not implemented\nelement: jump\nattribute: TYPE=DC"));
    const std::unique_ptr<Spartito> kept = ReadMeasure(R"(<jump TYPE="TEXT">D.C. al Fine</jump>)");
    EXPECT_EQ(kept->GetMeasures().At(1)->GetSignText(MeasureSlot::Jump), "D.C. al Fine");
}

// The accidentals of an ornament stand as the file gives them, also where an edit of the ornament would refuse them.
TEST(XmlSignReader, AnOrnamentKeepsTheAccidentalsOfItsFile)
{
    struct Case {
        const char* ornament;
        const char* accidentals;
        Kind upper;
        Kind lower;
    };
    const Case cases[] = {
        {"DMORDENT", R"(ACCSUP="SHARP" ACCINF="FLAT")", Kind::Diesis, Kind::Bemolle},
        {"TRILL", R"(NUMBER="0" ACCINF="NATURAL")", Kind::None, Kind::Bequadro},
        {"TURN", R"(ACCSUP="SHARP1Q" ACCINF="FLAT3Q")", Kind::Diesis1Q, Kind::Bemolle3Q},
        {"TURNBACK", R"(ACCSUP="BOGUS")", Kind::None, Kind::None},
    };
    for (const auto& [type, accidentals, upper, lower] : cases) {
        SCOPED_TRACE(type);
        TestScore score;
        const std::unique_ptr<Spartito> part =
            ReadMeasure(NoteWith(Format(R"(<ornament TYPE="%s" UPDOWN="UP" %s/>)", type, accidentals)));
        ASSERT_TRUE(part);
        const auto* ornament = dynamic_cast<const Abbellimento*>(FirstFigure(*part).GetSign(SignSlot::Ornament));
        ASSERT_NE(ornament, nullptr);
        for (const auto& [side, kind] : {std::pair(true, upper), std::pair(false, lower)}) {
            const Alterazione* accidental = ornament->GetAlterazione(side);
            EXPECT_EQ(accidental ? accidental->GetKind() : Kind::None, kind) << side;
        }
        EXPECT_THAT(score.prompts.messages, IsEmpty());
    }
}

// A string number and a marker read their side before what they are, so a side that the format lacks is told first,
// and a marker of no known type still tells of it.
TEST(XmlSignReader, TheSideOfAStringNumberOrMarkerIsToldFirst)
{
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {R"(<strings STRING="3" UPDOWN="X" ROMAN="MAYBE" TYPE="ZZ"/>)",
         {"attribute: UPDOWN=X", "attribute: ROMAN=MAYBE", "attribute: TYPE=ZZ"}},
        {R"(<marker TYPE="ZZZ" UPDOWN="SIDE"/>)", {"attribute: UPDOWN=SIDE", "attribute: TYPE=ZZZ"}},
        {R"(<marker TYPE="ZZZ" UPDOWN="AUTO"/>)", {"attribute: TYPE=ZZZ"}},
    };
    for (const auto& [sign, reports] : cases) {
        SCOPED_TRACE(sign);
        TestScore score;
        ASSERT_TRUE(ReadMeasure(NoteWith(sign)));
        ASSERT_EQ(score.prompts.messages.size(), reports.size());
        for (std::size_t i = 0; i < reports.size(); ++i)
            EXPECT_THAT(score.prompts.messages[i], testing::EndsWith(reports[i])) << i;
    }
}

/// Rules that put every sign on one side.
struct OneSideRules : FormattingRules {
    RuleDirection answer = RuleDirection::Up;
    RuleDirection RuskaStemDir(Kind /*kind*/, const Figura& /*figure*/) const override { return answer; }
};

TEST(XmlSignReader, ASignWhoseSideIsAutomaticStandsWhereTheRulesPutIt)
{
    for (const RuleDirection answer : {RuleDirection::Up, RuleDirection::Down}) {
        for (const char* sign :
             {R"(<ornament TYPE="TRILL" NUMBER="0" UPDOWN="AUTO"/>)", R"(<marker TYPE="STACCATO" UPDOWN="AUTO"/>)"}) {
            SCOPED_TRACE(sign);
            TestScore score;
            OneSideRules rules;
            rules.answer = answer;
            const Provide<FormattingRules> provided{rules};
            const std::unique_ptr<Spartito> part = ReadMeasure(NoteWith(sign));
            ASSERT_TRUE(part);
            const Figura& note = FirstFigure(*part);
            ASSERT_EQ(note.GetSigns().GetCount(), 1);
            EXPECT_EQ(note.GetSigns().GetFirst()->IsAbove(), answer == RuleDirection::Up);
        }
    }
}

// What the readers of figures and their signs make of values that the writer never writes, or writes seldom.
TEST(XmlSignReader, ReadsWhatTheWriterSeldomWrites)
{
    struct Case {
        std::string layer;
        std::string written;
        std::string report = {};
    };
    const std::string rest =
        R"(<rest ID="1" DURATION="D1_4"><marker TYPE="STACCATO" UPDOWN="UP"/>)"
        R"(<strings STRING="3" UPDOWN="UP" ROMAN="TRUE" TYPE="NORMAL"/><fermata UPDOWN="UP"/></rest>)";
    const Case cases[] = {
        {NoteWith(R"(<accidental TYPE="SHARP" ROUNDBRACKET="YES"/>)"),
         R"(<accidental TYPE="SHARP" ROUNDBRACKET="YES" />)"},
        {NoteWith(R"(<dynamictext DYNAMIC="MF" UPDOWN="DOWN"/>)"), R"(<dynamictext DYNAMIC="MF" UPDOWN="DOWN" />)"},
        // Offsets are held within the layout's reach, as the dialogs hold what the user types.
        {NoteWith(R"(<dynamictext DYNAMIC="MF" UPDOWN="DOWN" MAINDX="25000" PARTDX="nan" PPARTDY="-1e40"/>)"),
         R"(<dynamictext DYNAMIC="MF" UPDOWN="DOWN" MAINDX="10000.00" PPARTDY="-10000.00" />)"},
        {NoteWith(R"(<annotation UPDOWN="LEFT">tr.</annotation>)"), R"(<annotation UPDOWN="UP" >tr.</annotation>)",
         "element: annotation\nattribute: UPDOWN=LEFT"},
        {R"(<layer NUMBER="1"><repetition ID="1" TYPE="TWOMEASURE"/></layer>)", R"(<layer NUMBER="1"></layer>)",
         "element: repetition\nattribute: TYPE=TWOMEASURE"},
        {NoteWith(R"(<ornament TYPE="STEMTREMOLO" NUMBER="3" UPDOWN="UP"/>)"),
         R"(HEIGHT="2" ><ornament TYPE="STEMTREMOLO" NUMBER="3" /></note>)"},
        // Mutes, harmonics and ornaments of no known type are passed over in silence; a pedal is told.
        {NoteWith(R"(<mute TYPE="XX" UPDOWN="UP"/><harmonic TYPE="XX" UPDOWN="UP"/><ornament TYPE="XX" UPDOWN="UP"/>)"),
         R"(HEIGHT="2" ></note>)"},
        {NoteWith(R"(<piano TYPE="XX" UPDOWN="UP"/>)"), R"(HEIGHT="2" ></note>)", "element: piano\nattribute: TYPE=XX"},
        // A timpani sign without words or arrow has none, and keeps its side when the file gives none that it knows.
        {R"(<layer NUMBER="1"><rest ID="1" DURATION="D1_4"><timpani UPDOWN="LEFT"/></rest></layer>)",
         R"(HEIGHT="0"><timpani UPDOWN="UP" ARROW="0" TEXT="" /></rest>)", "element: timpani\nattribute: UPDOWN=LEFT"},
        // A bow direction alone makes a bowing sign that does not show its word.
        {NoteWith(R"(<marker TYPE="BOWUP" UPDOWN="AUTO"/>)"), R"(HEIGHT="2" ><marker TYPE="BOWUP" UPDOWN=)"},
        {R"(<layer NUMBER="1"><changeclef ID="1" TYPE="BASS" STAFF="0"/></layer>)",
         R"(<changeclef ID="1" TYPE="BASS" SIZE="SMALL" STAFF="0"/>)"},
        // An articulation that the note has already keeps its side and takes the place of the second.
        {NoteWith(R"(<marker TYPE="STACCATO" UPDOWN="DOWN"/><marker TYPE="STACCATO" UPDOWN="UP" MAINDX="3"/>)"),
         R"(HEIGHT="2" ><marker TYPE="STACCATO" UPDOWN="DOWN" MAINDX=" 3.00" /></note>)"},
        {NoteWith(R"(<marker TYPE="GENERIC" NAME="PortatoBelow" UPDOWN="UP" MAINDX="2"/>)"
                  R"(<marker TYPE="GENERIC" NAME="PortatoBelow" UPDOWN="DOWN" MAINDY="5"/>)"),
         R"(HEIGHT="2" ><marker TYPE="GENERIC" UPDOWN="UP" NAME="PortatoBelow" MAINDY=" 5.00" /></note>)"},
        // So does an accidental, also in a note that has two already; its brackets stay as they were.
        {NoteWith(
             R"(<accidental TYPE="SHARP" ROUNDBRACKET="NO"/><accidental TYPE="SHARP" ROUNDBRACKET="YES" MAINDX="3"/>)"),
         R"(HEIGHT="2" ><accidental TYPE="SHARP" ROUNDBRACKET="NO" MAINDX=" 3.00" /></note>)"},
        {NoteWith(R"(<accidental TYPE="FLAT"/><accidental TYPE="SHARP"/><accidental TYPE="FLAT" MAINDY="5"/>)"
                  R"(<accidental TYPE="NATURAL" MAINDX="4"/>)"),
         R"(HEIGHT="2" ><accidental TYPE="FLAT" ROUNDBRACKET="NO" MAINDY=" 5.00" />)"
         R"(<accidental TYPE="SHARP" ROUNDBRACKET="NO" /></note>)"},
        // A string number beyond those that have a glyph is kept as the file gives it.
        {NoteWith(R"(<strings STRING="12" UPDOWN="DOWN" ROMAN="FALSE" TYPE="NORMAL"/>)"),
         R"(HEIGHT="2" ><strings STRING="12" UPDOWN="DOWN" ROMAN="FALSE" TYPE="NORMAL" /></note>)"},
        // A rest is no note: it takes no articulation or string number, but a fermata.
        {R"(<layer NUMBER="1">)" + rest + "</layer>", R"(HEIGHT="0"><fermata UPDOWN="UP" TYPE="MEDIUM" /></rest>)"},
    };
    for (const auto& [layer, written, report] : cases) {
        SCOPED_TRACE(layer);
        TestScore score;
        const std::unique_ptr<Spartito> part = ReadMeasure(layer);
        ASSERT_TRUE(part);
        EXPECT_THAT(SaveXML(*part), testing::HasSubstr(written));
        if (report.empty())
            EXPECT_THAT(score.prompts.messages, IsEmpty());
        else
            EXPECT_THAT(score.prompts.messages, ElementsAre(testing::EndsWith(report)));
    }
}

// What a change of clef or key, a space or a repeat sign takes from its file, it keeps through a save and a reading.
TEST(XmlSignReader, TheSignsOfFiguresThatAreNoNotesSurviveASave)
{
    const char* figures[] = {
        R"(<changeclef ID="1" TYPE="BASS" SIZE="NORMAL" STAFF="0">%s</changeclef>)",
        R"(<changekeysignature ID="1" TYPE="REM" STAFF="0">%s</changekeysignature>)",
        R"(<anchorage ID="1" STAFF="0" SIZE="40">%s</anchorage>)",
        R"(<repetition ID="1" TYPE="BEAT" STAFF="0">%s</repetition>)",
    };
    const char* signs[] = {
        R"(<piano TYPE="PEDALDOWN" UPDOWN="DOWN" MAINDX=" 2.00" />)",
        R"(<timpani UPDOWN="DOWN" ARROW="1" TEXT="G-D" />)",
        R"(<fermata UPDOWN="UP" TYPE="LONG" />)",
        R"(<dynamictext DYNAMIC="MF" UPDOWN="DOWN" />)",
        R"(<text UPDOWN="UP" >dolce</text>)",
        R"(<annotation UPDOWN="DOWN" >a tempo</annotation>)",
        R"(<glasses UPDOWN="UP" />)",
        R"(<fretboard UPDOWN="UP" NUMBER="6" NAME="E" FRETS="022100" FINGERS="777777" BARRE="00" HEAD="0"/>)",
        R"(<augmentation DOTS="1" />)",
    };
    for (const char* figure : figures) {
        for (const char* sign : signs) {
            SCOPED_TRACE(Format(figure, sign));
            TestScore score;
            const std::unique_ptr<Spartito> part =
                ReadMeasure(R"(<layer NUMBER="1">)" + Format(figure, sign) + "</layer>");
            ASSERT_TRUE(part);
            const int read = FirstFigure(*part).GetSigns().GetCount();
            const std::string written = SaveXML(*part);
            EXPECT_EQ(written.find(sign) != std::string::npos, read == 1) << read;
            const std::string body = written.substr(written.find("<layer"));
            const std::unique_ptr<Spartito> again = ReadMeasure(body.substr(0, body.find("</measure>")));
            ASSERT_TRUE(again);
            EXPECT_EQ(FirstFigure(*again).GetSigns().GetCount(), read);
            EXPECT_EQ(SaveXML(*again), written);
            EXPECT_THAT(score.prompts.messages, IsEmpty());
        }
    }
}

// A sign that holds other signs, as a file that leaves out the end of one has it, holds them for its figure: each is
// the figure's own, as is spacing or a chord's note, whether or not the sign that holds it could be made.
TEST(XmlSignReader, ASignWithinAnotherIsItsFiguresToo)
{
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {NoteWith(R"(<fermata TYPE="LONG" UPDOWN="UP"><marker TYPE="STACCATO" UPDOWN="UP"/><accidental )"
                  R"(TYPE="SHARP"/></fermata>)"),
         {R"(<fermata UPDOWN="UP" TYPE="LONG" />)", R"(<marker TYPE="STACCATO" UPDOWN="UP" />)",
          R"(<accidental TYPE="SHARP" ROUNDBRACKET="NO" />)"}},
        {NoteWith(R"(<text UPDOWN="UP">dolce<glasses UPDOWN="DOWN"/> e</text>)"),
         {R"(<text UPDOWN="UP" >dolce e</text>)", R"(<glasses UPDOWN="DOWN" />)"}},
        {NoteWith(R"(<augmentation DOTS="1"><userspacing SPACEMAIN="4"/></augmentation>)"),
         {R"(<augmentation DOTS="1" />)", R"(<userspacing SPACEMAIN="4"/>)"}},
        {R"(<layer NUMBER="1"><chord ID="1" DURATION="D1_4"><chordnote ID="1" HEIGHT="2"><accidental TYPE="FLAT">)"
         R"(<fingering FINGER="2" UPDOWN="UP" TYPE="NORMAL"/></accidental></chordnote><chordnote ID="2" HEIGHT="4"/>)"
         R"(</chord></layer>)",
         {R"(<chordnote ID="1" HEIGHT="2"><accidental TYPE="FLAT" ROUNDBRACKET="NO" /><fingering )"
          R"(FINGER="2" UPDOWN="UP" TYPE="NORMAL" /></chordnote>)"}},
        // A rest takes no articulation, but the fermata within it.
        {R"(<layer NUMBER="1"><rest ID="1" DURATION="D1_4"><marker TYPE="STACCATO" UPDOWN="UP"><fermata )"
         R"(TYPE="SHORT" UPDOWN="DOWN"/></marker></rest></layer>)",
         {R"(HEIGHT="0"><fermata UPDOWN="DOWN" TYPE="SHORT" /></rest>)"}},
        // So are the notes of a chord.
        {R"(<layer NUMBER="1"><chord ID="1" DURATION="D1_4"><chordnote ID="1" HEIGHT="2"/><fermata TYPE="LONG" )"
         R"(UPDOWN="UP"><chordnote ID="2" HEIGHT="4"/></fermata></chord></layer>)",
         {R"(<chordnote ID="1" HEIGHT="2"></chordnote><chordnote ID="2" HEIGHT="4"></chordnote>)",
          R"(<fermata UPDOWN="UP" TYPE="LONG" />)"}},
        // And those within a note of the chord, or within one of its signs: the chord is still open around them.
        {R"(<layer NUMBER="1"><chord ID="1" DURATION="D1_4"><chordnote ID="1" HEIGHT="2"><fermata TYPE="LONG" )"
         R"(UPDOWN="UP"><chordnote ID="3" HEIGHT="6"><accidental TYPE="FLAT"/></chordnote></fermata></chordnote>)"
         R"(<chordnote ID="2" HEIGHT="4"><chordnote ID="4" HEIGHT="8"/></chordnote></chord></layer>)",
         {R"(<chordnote ID="1" HEIGHT="2"></chordnote><chordnote ID="2" HEIGHT="4"></chordnote>)",
          R"(<chordnote ID="3" HEIGHT="6"><accidental TYPE="FLAT" ROUNDBRACKET="NO" /></chordnote>)",
          R"(<chordnote ID="4" HEIGHT="8"></chordnote>)", R"(<fermata UPDOWN="UP" TYPE="LONG" />)"}},
    };
    for (const auto& [layer, written] : cases) {
        SCOPED_TRACE(layer);
        TestScore score;
        const std::unique_ptr<Spartito> part = ReadMeasure(layer);
        ASSERT_TRUE(part);
        const std::string saved = SaveXML(*part);
        for (const std::string& sign : written)
            EXPECT_THAT(saved, testing::HasSubstr(sign));
        EXPECT_THAT(score.prompts.messages, IsEmpty());
    }
}

// An accidental that a file puts in a chord outside its notes belongs to the chord, and stays with it through a save.
TEST(XmlSignReader, AnAccidentalOfTheChordItselfSurvivesASave)
{
    TestScore score;
    const std::unique_ptr<Spartito> part = ReadMeasure(
        R"(<layer NUMBER="1"><chord ID="1" DURATION="D1_4"><chordnote ID="1" HEIGHT="2"/><chordnote ID="2" HEIGHT="5"/>)"
        R"(<accidental TYPE="DFLAT"/></chord></layer>)");
    ASSERT_TRUE(part);
    ASSERT_NE(FirstFigure(*part).GetSign(SignSlot::Accidental), nullptr);
    const std::string written = SaveXML(*part);
    const std::string body = written.substr(written.find("<layer"));
    const std::unique_ptr<Spartito> again = ReadMeasure(body.substr(0, body.find("</measure>")));
    ASSERT_TRUE(again);
    EXPECT_NE(FirstFigure(*again).GetSign(SignSlot::Accidental), nullptr);
    EXPECT_EQ(SaveXML(*again), written);
}

// A generic articulation is the symbol that the formatting rules declare under its name in double quotes.
TEST(XmlSignReader, AGenericArticulationIsTheSymbolOfItsName)
{
    TestScore score;
    const std::unique_ptr<Spartito> part =
        ReadMeasure(NoteWith(R"(<marker TYPE="GENERIC" NAME="PortatoBelow" UPDOWN="DOWN"/>)"));
    ASSERT_TRUE(part);
    const auto* generic = dynamic_cast<const EspGenerica*>(FirstFigure(*part).GetSign(SignSlot::Articulation));
    ASSERT_NE(generic, nullptr);
    EXPECT_EQ(generic->GetName(), "\"PortatoBelow\"");
    EXPECT_EQ(generic->GetSymbolIndex(), Rules().RuskaSymbols().FindSymbol("\"PortatoBelow\""));
    EXPECT_FALSE(generic->IsAbove());
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

namespace figures {

std::unique_ptr<Spartito> ReadLayer(const std::string& figures, int staves = 1)
{
    return ReadPart(Format(R"(<score ID="1" NUMBEROFSTAFFS="%d"><measure ID="1"><layer NUMBER="1">)", staves) +
                    figures + "</layer></measure></score>");
}

const Lista<Figura>& Figures(const Spartito& part)
{
    return part.GetMeasures().At(1)->GetLayer(0).GetFigures();
}

}  // namespace figures

// Each duration, head, accidental and status name of the file chooses its own; one of no value makes nothing and
// says so, one of no head or status the plain one.
TEST(XmlFigureReader, EachNameChoosesItsValue)
{
    using figures::Figures;
    using figures::ReadLayer;
    TestScore score;
    const std::pair<const char*, Kind> notes[] = {
        {"D2", Kind::NBreve},        {"D1", Kind::NSemibreve},       {"D1_2", Kind::NMinima},
        {"D1_4", Kind::NSemiminima}, {"D1_8", Kind::NCroma},         {"D1_16", Kind::NSemicroma},
        {"D1_32", Kind::NBiscroma},  {"D1_64", Kind::NSemibiscroma}, {"D1_128", Kind::NFusa},
    };
    for (const auto& [name, kind] : notes) {
        const auto part = ReadLayer(Format(R"(<note ID="1" DURATION="%s" HEIGHT="2"/>)", name));
        ASSERT_EQ(Figures(*part).GetCount(), 1) << name;
        EXPECT_EQ(Figures(*part).GetFirst()->GetKind(), kind) << name;
    }
    const std::pair<const char*, Kind> rests[] = {
        {"D4M", Kind::PQuattroBattute}, {"D2M", Kind::PDueBattute},  {"D2", Kind::PDueBattute},
        {"D1", Kind::PSemibreve},       {"D1_2", Kind::PMinima},     {"D1_4", Kind::PSemiminima},
        {"D1_8", Kind::PCroma},         {"D1_16", Kind::PSemicroma}, {"D1_32", Kind::PBiscroma},
        {"D1_64", Kind::PSemibiscroma}, {"D1_128", Kind::PFusa},     {"DGENERIC", Kind::PGenerica},
    };
    for (const auto& [name, kind] : rests) {
        const auto part = ReadLayer(Format(R"(<rest ID="1" DURATION="%s" HEIGHT="0"/>)", name));
        ASSERT_EQ(Figures(*part).GetCount(), 1) << name;
        EXPECT_EQ(Figures(*part).GetFirst()->GetKind(), kind) << name;
    }
    EXPECT_THAT(score.prompts.messages, IsEmpty());
    const char* heads[] = {"CLASSIC",    "ALPHANUM",   "ALPHANUM_SQUARE", "ALPHANUM_REVERSE", "CIRCLEX", "CLUSTER",
                           "X",          "CROIX",      "DSHARP",          "DIAMOND",          "TRIANG",  "UPTRIANG",
                           "DOWNTRIANG", "LEFTTRIANG", "RIGHTTRIANG",     "TRIANGROUND",      "MOON",    "PLUS",
                           "RHYTHMIC",   "SQUARE"};
    for (int code = 0; code < 20; ++code)
        EXPECT_EQ(static_cast<int>(xml::HeadFromType(heads[code])), code) << heads[code];
    for (const char* other : {"", "classic", "XHEAD", "SQUARE "})
        EXPECT_EQ(xml::HeadFromType(other), HeadKind::Classic) << other;
    const std::pair<const char*, Kind> accidentals[] = {
        {"SHARP", Kind::Diesis},         {"FLAT", Kind::Bemolle},           {"NATURAL", Kind::Bequadro},
        {"DSHARP", Kind::DoppioDiesis},  {"DFLAT", Kind::DoppioBemolle},    {"SHARP1Q", Kind::Diesis1Q},
        {"SHARP3Q", Kind::Diesis3Q},     {"FLAT1Q", Kind::Bemolle1Q},       {"FLAT3Q", Kind::Bemolle3Q},
        {"NATURALUP", Kind::Bequadro1Q}, {"NATURALDOWN", Kind::Bequadro3Q},
    };
    for (const auto& [name, kind] : accidentals)
        EXPECT_EQ(xml::AccidentalFromType(name), kind) << name;
    EXPECT_EQ(xml::AccidentalFromType("sharp"), std::nullopt);
    EXPECT_EQ(xml::AccidentalFromType(""), std::nullopt);
    const std::pair<const char*, FigureStatus> statuses[] = {
        {"NORMAL", FigureStatus::Normal},   {"GRACED", FigureStatus::Graced}, {"HIDDEN", FigureStatus::Hidden},
        {"GHOSTED", FigureStatus::Ghosted}, {"", FigureStatus::Normal},       {"hidden", FigureStatus::Normal},
    };
    for (const auto& [name, status] : statuses) {
        const auto part = ReadLayer(Format(R"(<note ID="1" DURATION="D1_4" STATUS="%s"/><rest ID="2" DURATION="D1" )"
                                           R"(STATUS="%s"/><chord ID="3" DURATION="D1_4" STATUS="%s"><chordnote )"
                                           R"(ID="1" HEIGHT="2"/></chord>)",
                                           name, name, name));
        for (const Figura& figure : Figures(*part))
            EXPECT_EQ(figure.GetStatus(), status) << name << " " << static_cast<int>(figure.GetKind());
    }
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

// What a note, a rest and a chord take from their attributes, and what each leaves to the others.
TEST(XmlFigureReader, NotesRestsAndChordsTakeTheirOwnAttributes)
{
    using figures::Figures;
    using figures::ReadLayer;
    TestScore score;
    auto part = ReadLayer(R"(<note ID="3" DURATION="D1_4" STEM="UP" HEIGHT="4"/>)"
                          R"(<note ID="4" DURATION="D1_8" SIZE="SMALL" ACCIACCATURA="TRUE" STEM="DOWN" LINK="a.wav" )"
                          R"(COLOR="5" HEAD="ALPHANUM" HEAD_ALPHANUM="7"/>)"
                          R"(<note ID="5" DURATION="D1_4" SIZE="SMALL" ACCIACCATURA="TRUE" STEM="SIDE"/>)"
                          R"(<note ID="6" DURATION="D1_4" HEAD="X" HEAD_ALPHANUM="7" SIZE="NORMAL"/>)"
                          R"(<note ID="7" DURATION="D3" HEIGHT="2"/>)");
    const std::string report = "not implemented\nelement: note\nattribute: DURATION=D3";
    EXPECT_THAT(score.prompts.messages, ElementsAre(report));
    ASSERT_EQ(Figures(*part).GetCount(), 4);
    const auto& quarter = static_cast<const Nota&>(*Figures(*part).GetAt(0));
    EXPECT_EQ(std::tuple(quarter.GetKind(), quarter.GetSeqNumber(), quarter.GetStemLength() > 0, quarter.GetStaffStep(),
                         quarter.GetStatus(), quarter.GetLayerIndex()),
              std::tuple(Kind::NSemiminima, 3, true, 4, FigureStatus::Normal, 0));
    const auto& eighth = static_cast<const Nota&>(*Figures(*part).GetAt(1));
    EXPECT_TRUE(eighth.IsSmall() && eighth.IsAcciaccatura() && eighth.GetFlag());
    EXPECT_FALSE(quarter.GetFlag());
    EXPECT_LT(eighth.GetStemLength(), 0);
    EXPECT_EQ(
        std::tuple(eighth.GetLink(), static_cast<int>(eighth.GetColor()), eighth.GetHeadKind(), eighth.GetHeadCode()),
        std::tuple(std::string("a.wav"), 5, HeadKind::Alphanum, std::string("7")));
    const auto& graceless = static_cast<const Nota&>(*Figures(*part).GetAt(2));
    EXPECT_TRUE(graceless.IsSmall());
    EXPECT_FALSE(graceless.IsAcciaccatura());
    const auto& crossed = static_cast<const Nota&>(*Figures(*part).GetAt(3));
    EXPECT_FALSE(crossed.IsSmall());
    EXPECT_EQ(crossed.GetHeadCode(), "");
    score.prompts.messages.clear();

    part = ReadLayer(R"(<rest ID="1" DURATION="D2" HEIGHT="0"/><rest ID="2" DURATION="D2M" HEIGHT="3" STAFF="1" )"
                     R"(SIZE="SMALL" STEM="UP" HEAD="X" ACCIACCATURA="TRUE" LINK="r" STATUS="HIDDEN" COLOR="4"/>)"
                     R"(<rest ID="3" DURATION="D1_256"/>)",
                     2);
    EXPECT_THAT(score.prompts.messages, ElementsAre("not implemented\nelement: rest\nattribute: DURATION=D1_256"));
    ASSERT_EQ(Figures(*part).GetCount(), 2);
    EXPECT_EQ(Figures(*part).GetAt(0)->GetKind(), Kind::PDueBattute);
    const Figura& rest = *Figures(*part).GetAt(1);
    EXPECT_EQ(std::tuple(rest.GetKind(), rest.GetSeqNumber(), rest.GetStaffStep(), rest.GetStaff(), rest.IsSmall(),
                         rest.GetLink(), rest.GetStatus(), static_cast<int>(rest.GetColor())),
              std::tuple(Kind::PDueBattute, 2, 3, 1, true, std::string("r"), FigureStatus::Hidden, 4));
    score.prompts.messages.clear();

    part = ReadLayer(R"(<rest ID="1" DURATION="DGENERIC" MEASURES="12" HEIGHT="0"/>)");
    const auto* count = dynamic_cast<const Riferimento*>(part->GetMeasures().At(1)->GetNumGrande());
    ASSERT_TRUE(count);
    EXPECT_EQ(std::pair(count->GetKind(), count->GetText()), std::pair(Kind::NumPausa, std::string("12")));
    ASSERT_EQ(Figures(*part).GetCount(), 1);
    EXPECT_EQ(Figures(*part).GetFirst()->GetNominalDuration(), 1.0F);
    EXPECT_EQ(Figures(*part).GetFirst()->GetBattuta(), part->GetMeasures().At(1));

    // A chord's notes take the chord's value, size, stem, grace and status; each its own head, height and colour.
    part = ReadLayer(R"(<chord ID="1" DURATION="D1_8" ACCIACCATURA="TRUE" SIZE="SMALL" STEM="DOWN" STATUS="GRACED" )"
                     R"(LINK="c"><chordnote ID="1" HEIGHT="2" HEAD="DIAMOND" COLOR="6" SIZE="NORMAL" STEM="UP" )"
                     R"(LINK="n" STATUS="HIDDEN"/><chordnote ID="2" HEIGHT="5" STAFF="1"><augmentation DOTS="2"/>)"
                     R"(</chordnote></chord>)"
                     R"(<chord ID="2" DURATION="D1_4" ACCIACCATURA="TRUE"><chordnote ID="1" HEIGHT="2"/></chord>)",
                     2);
    EXPECT_THAT(score.prompts.messages, IsEmpty());
    ASSERT_EQ(Figures(*part).GetCount(), 2);
    const auto& chord = static_cast<const Accordo&>(*Figures(*part).GetFirst());
    EXPECT_EQ(std::tuple(chord.GetSeqNumber(), chord.IsSmall(), chord.GetStemLength() < 0, chord.GetStatus(),
                         chord.GetLink()),
              std::tuple(1, true, true, FigureStatus::Graced, std::string("c")));
    std::vector<std::tuple<int, int, HeadKind, int, bool, int>> notes;
    for (const Figura& one : chord.GetMembers()) {
        const auto& note = static_cast<const Nota&>(one);
        notes.emplace_back(note.GetStaffStep(), note.GetStaff(), note.GetHeadKind(), static_cast<int>(note.GetColor()),
                           note.IsAcciaccatura(), note.GetDots());
        EXPECT_EQ(note.GetKind(), Kind::NCroma);
        EXPECT_EQ(note.GetLink(), "");
        EXPECT_NE(note.GetStatus(), FigureStatus::Hidden);
        EXPECT_FALSE(note.GetFlag());
    }
    EXPECT_THAT(notes,
                UnorderedElementsAre(std::tuple(2, 0, HeadKind::Diamond, 6, true, 2),
                                     std::tuple(5, 1, HeadKind::Classic, static_cast<int>(kForeColor), true, 2)));
    EXPECT_EQ(chord.GetDots(), 2);
    EXPECT_TRUE(chord.GetFlag());
    EXPECT_FALSE(static_cast<const Accordo&>(*Figures(*part).GetAt(1)).GetFirstNota().IsAcciaccatura());
    // A chord of no value holds no notes and is not inserted.
    EXPECT_EQ(Figures(*ReadLayer(R"(<chord ID="1" DURATION="D3"><chordnote ID="1" HEIGHT="2"/></chord>)")).GetCount(),
              0);
    EXPECT_THAT(score.prompts.messages, ElementsAre("not implemented\nelement: chordnote\nattribute: DURATION=D3"));
    score.prompts.messages.clear();
    // A chord's note outside a chord is nothing.
    EXPECT_EQ(Figures(*ReadLayer(R"(<chordnote ID="1" HEIGHT="2"/>)")).GetCount(), 0);
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

// A colour and a finger come back as they were written, over the whole range that the figure or sign can hold: -1
// is the colour that no one chose.
TEST(XmlFigureReader, ColoursAndFingersReadBackAsWritten)
{
    const char* colours[] = {"-1", "-32768", "0", "5", "32767"};
    for (const char* colour : colours) {
        SCOPED_TRACE(colour);
        TestScore score;
        const auto part = figures::ReadLayer(
            Format(R"(<note ID="1" DURATION="D1_4" HEIGHT="2" COLOR="%s"/><rest ID="2" DURATION="D1_4" COLOR="%s"/>)"
                   R"(<chord ID="3" DURATION="D1_4"><chordnote ID="1" HEIGHT="2" COLOR="%s"/></chord>)",
                   colour, colour, colour));
        ASSERT_TRUE(part);
        const std::string written = SaveXML(*part);
        const std::string attribute = Format(R"(COLOR="%s")", colour);
        std::size_t count = 0;
        for (std::size_t at = written.find(attribute); at != std::string::npos; at = written.find(attribute, at + 1))
            ++count;
        EXPECT_EQ(count, 3U) << written;
    }
    for (const char* finger : {"0", "5", "12", "255"}) {
        SCOPED_TRACE(finger);
        TestScore score;
        const auto part =
            ReadMeasure(NoteWith(Format(R"(<fingering FINGER="%s" UPDOWN="UP" TYPE="NORMAL"/>)", finger)));
        ASSERT_TRUE(part);
        EXPECT_THAT(SaveXML(*part), testing::HasSubstr(Format(R"(<fingering FINGER="%s" )", finger)));
    }
}

// The size comes before the grace slash, which makes an eighth small whatever size the file gives it; a size that
// the format does not have leaves the figure as it is.
TEST(XmlFigureReader, AGraceSlashMakesItsNotesSmall)
{
    using figures::Figures;
    using figures::ReadLayer;
    struct Case {
        const char* attributes;
        bool small;
        bool slashed;
    };
    const Case cases[] = {
        {R"(DURATION="D1_8" ACCIACCATURA="TRUE")", true, true},
        {R"(DURATION="D1_8" SIZE="NORMAL" ACCIACCATURA="TRUE")", true, true},
        {R"(DURATION="D1_8" SIZE="LARGE" ACCIACCATURA="TRUE")", true, true},
        {R"(DURATION="D1_8" SIZE="SMALL" ACCIACCATURA="FALSE")", true, false},
        {R"(DURATION="D1_8" SIZE="LARGE")", false, false},
        {R"(DURATION="D1_4" ACCIACCATURA="TRUE")", false, false},
    };
    const char* const figures[] = {
        R"(<note ID="1" HEIGHT="2" %s/>)",
        R"(<chord ID="1" %s><chordnote ID="1" HEIGHT="2"/><chordnote ID="2" HEIGHT="4"/></chord>)",
    };
    TestScore score;
    for (const Case& one : cases) {
        for (const char* figure : figures) {
            const auto part = ReadLayer(Format(figure, one.attributes));
            ASSERT_EQ(Figures(*part).GetCount(), 1) << one.attributes;
            const Figura& read = *Figures(*part).GetFirst();
            std::vector<const Figura*> notes{&read};
            for (const Figura& note : read.GetMembers())
                notes.push_back(&note);
            for (const Figura* note : notes) {
                EXPECT_EQ(note->IsSmall(), one.small) << one.attributes << " " << static_cast<int>(note->GetKind());
                EXPECT_EQ(static_cast<const Nota&>(*note).IsAcciaccatura(), one.slashed) << one.attributes;
            }
        }
    }
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

// Changes of clef and key, spaces and repeat signs; a name that the format lacks makes nothing but a key change.
TEST(XmlFigureReader, ReadsTheFiguresThatAreNoNotes)
{
    using figures::Figures;
    using figures::ReadLayer;
    TestScore score;
    const auto part = ReadLayer(R"(<changeclef ID="1" TYPE="BASS" STAFF="1"/><changeclef ID="2" TYPE="ALTO" )"
                                R"(SIZE="NORMAL"/><changeclef ID="3" TYPE="HIGH"/>)"
                                R"(<changekeysignature ID="4" TYPE="REM" STAFF="1"/><changekeysignature ID="5" )"
                                R"(TYPE="LAm"/><changekeysignature ID="6" TYPE="XYZ"/>)"
                                R"(<anchorage ID="7" SIZE="40" STAFF="1"/>)"
                                R"(<repetition ID="8" TYPE="BEAT"/><repetition ID="9" TYPE="TWOBEAT" STAFF="1"/>)"
                                R"(<repetition ID="10" TYPE="TWOMEASURE"/><repetition ID="11" TYPE="MEASURE" )"
                                R"(MEASURES="4"/>)",
                                2);
    EXPECT_THAT(score.prompts.messages,
                ElementsAre("not implemented\nelement: clef\nattribute: TYPE=HIGH",
                            "not implemented\nelement: keysignature\nattribute: type=XYZ",
                            "not implemented\nelement: repetition\nattribute: TYPE=TWOMEASURE"));
    std::vector<std::tuple<Kind, int, int, bool>> read;
    for (const Figura& figure : Figures(*part))
        read.emplace_back(figure.GetKind(), figure.GetSeqNumber(), figure.GetStaff(), figure.IsSmall());
    EXPECT_THAT(
        read, ElementsAre(std::tuple(Kind::CBasso, 1, 1, true), std::tuple(Kind::CContralto, 2, 0, false),
                          std::tuple(Kind::ArmaturaChiave, 4, 1, false), std::tuple(Kind::ArmaturaChiave, 5, 0, false),
                          std::tuple(Kind::ArmaturaChiave, 6, 0, false), std::tuple(Kind::Spazio, 7, 1, false),
                          std::tuple(Kind::RipTempo, 8, 0, false), std::tuple(Kind::RipMezzaBattuta, 9, 1, false),
                          std::tuple(Kind::RipBattuta, 11, 0, false)));
    const auto& key = static_cast<const ArmaturaChiave&>(*Figures(*part).GetAt(2));
    EXPECT_EQ(std::pair(key.GetTipo(), key.CountSharps()), std::pair(2, 2));
    EXPECT_EQ(static_cast<const ArmaturaChiave&>(*Figures(*part).GetAt(3)).GetTipo(), 15);
    EXPECT_EQ(static_cast<const Spazio&>(*Figures(*part).GetAt(5)).GetSize(), 40);
    const auto* repeats =
        dynamic_cast<const Riferimento*>(part->GetMeasures().At(1)->GetSign(MeasureSlot::RepeatCount));
    ASSERT_TRUE(repeats);
    EXPECT_EQ(repeats->GetText(), "4");
    EXPECT_EQ(repeats->GetFont(), FontSlot::Music);
}

// An accidental goes to the chord's note that holds it, or else the note; dots to every note of a chord; spacing to
// the figure or, outside any, to the layer.
TEST(XmlFigureReader, ReadsTheDetailsOfFigures)
{
    using figures::Figures;
    using figures::ReadLayer;
    TestScore score;
    const auto part =
        ReadLayer(R"(<userspacing SPACEMAIN="3" SPACEPPART="-4"/>)"
                  R"(<note ID="1" DURATION="D1_4" HEIGHT="2"><accidental TYPE="SHARP" ROUNDBRACKET="YES" MAINDX="2"/>)"
                  R"(<accidental TYPE="FLAT"/><accidental TYPE="NATURAL"/>)"
                  R"(<augmentation DOTS="1" PARTDY="-3"/><userspacing SPACEPART="5" SPACEPMAIN="6"/></note>)"
                  R"(<note ID="2" DURATION="D1_4" HEIGHT="2"><accidental TYPE="TRIPLESHARP"/></note>)"
                  R"(<chord ID="3" DURATION="D1_4"><chordnote ID="1" HEIGHT="2"/><chordnote ID="2" HEIGHT="4">)"
                  R"(<accidental TYPE="DFLAT"/></chordnote></chord>)");
    EXPECT_THAT(score.prompts.messages, IsEmpty());
    ASSERT_EQ(Figures(*part).GetCount(), 3);
    Battuta& measure = *part->GetMeasures().At(1);
    EXPECT_EQ(std::tuple(measure.GetSpaceMain(0, ViewKind::Computer), measure.GetSpacePart(0, ViewKind::Computer),
                         measure.GetSpaceMain(0, ViewKind::Print), measure.GetSpacePart(0, ViewKind::Print)),
              std::tuple(3, 0, 0, -4));
    const auto& note = static_cast<const Nota&>(*Figures(*part).GetFirst());
    const AlterazComposta& accidentals = note.GetAlterazComposta();
    ASSERT_EQ(accidentals.GetCount(), 2);
    EXPECT_EQ(std::pair(accidentals.GetAlterazione(1)->GetKind(), accidentals.GetAlterazione(1)->IsBracketed()),
              std::pair(Kind::Diesis, true));
    EXPECT_EQ(std::pair(accidentals.GetAlterazione(2)->GetKind(), accidentals.GetAlterazione(2)->IsBracketed()),
              std::pair(Kind::Bemolle, false));
    EXPECT_EQ(note.GetDots(), 1);
    EXPECT_EQ(accidentals.GetAlterazione(1)->Displacements()[LayoutSlot::Main].dx, 2);
    EXPECT_EQ(accidentals.GetAlterazione(1)->GetOwner(), &note);
    ASSERT_TRUE(note.GetSign(SignSlot::Dots));
    EXPECT_EQ(note.GetSign(SignSlot::Dots)->Displacements()[LayoutSlot::Part].dy, -3);
    EXPECT_EQ(std::tuple(note.GetUserSpaceMain(), note.GetUserSpacePart(), note.Spacings()[LayoutSlot::PrintMain].user,
                         note.Spacings()[LayoutSlot::PrintPart].user),
              std::tuple(0, 5, 6, 0));
    EXPECT_EQ(static_cast<const Nota&>(*Figures(*part).GetAt(1)).GetAlterazComposta().GetCount(), 0);
    const auto& chord = static_cast<const Accordo&>(*Figures(*part).GetAt(2));
    EXPECT_EQ(chord.GetFirstNota().GetAlterazComposta().GetCount(), 0);
    ASSERT_EQ(chord.GetLastNota().GetAlterazComposta().GetCount(), 1);
    EXPECT_EQ(chord.GetLastNota().GetAlterazComposta().GetAlterazione(1)->GetKind(), Kind::DoppioBemolle);

    // Between the figures of a beam, spacing is no figure's: it is the layer's.
    const auto beamed = ReadLayer(R"(<beam ID="1"><note ID="1" DURATION="D1_8" HEIGHT="2"/><userspacing SPACEMAIN="7" )"
                                  R"(SPACEPPART="2"/><note ID="2" DURATION="D1_8" HEIGHT="2"/></beam>)");
    Battuta& spaced = *beamed->GetMeasures().At(1);
    EXPECT_EQ(std::pair(spaced.GetSpaceMain(0, ViewKind::Computer), spaced.GetSpacePart(0, ViewKind::Print)),
              std::pair(7, 2));
    for (const Figura& note : Figures(*beamed).GetFirst()->GetMembers())
        EXPECT_EQ(note.GetUserSpaceMain(), 0);
}

// A beam takes its number, stems and status from the file; a figure that cannot start it stands before it.
TEST(XmlFigureReader, ABeamTakesItsStemsAndStatus)
{
    using figures::Figures;
    using figures::ReadLayer;
    TestScore score;
    const std::pair<const char*, GroupStems> stems[] = {
        {"UP", GroupStems::Up},           {"DOWN", GroupStems::Down}, {"STAFF12", GroupStems::Staff12},
        {"STAFF23", GroupStems::Staff23}, {"", GroupStems::Up},       {"down", GroupStems::Up},
    };
    for (const auto& [name, side] : stems) {
        const auto part = ReadLayer(Format(R"(<beam ID="4" STEMS="%s" STATUS="GHOSTED"><note ID="1" DURATION="D1_8" )"
                                           R"(HEIGHT="2"/><rest ID="2" DURATION="D1_8"/><note ID="3" )"
                                           R"(DURATION="D1_16" HEIGHT="4"/></beam>)",
                                           name),
                                    3);
        ASSERT_EQ(Figures(*part).GetCount(), 1) << name;
        const auto& group = static_cast<const GruppoNote&>(*Figures(*part).GetFirst());
        EXPECT_EQ(std::tuple(group.GetKind(), group.GetSeqNumber(), group.GetStemDir(), group.GetStatus()),
                  std::tuple(Kind::GruppoNote, 4, side, FigureStatus::Ghosted))
            << name;
    }
    const auto part = ReadLayer(R"(<beam ID="1"><note ID="1" DURATION="D1_4" HEIGHT="2"/><note ID="2" )"
                                R"(DURATION="D1_8" HEIGHT="4"/><note ID="3" DURATION="D1_8" HEIGHT="4"/></beam>)");
    std::vector<Kind> kinds;
    for (const Figura& figure : Figures(*part))
        kinds.push_back(figure.GetKind());
    EXPECT_THAT(kinds, ElementsAre(Kind::NSemiminima, Kind::GruppoNote));
    EXPECT_EQ(Figures(*part).GetLast()->GetMembers().GetCount(), 2);
}

}  // namespace
}  // namespace partora
