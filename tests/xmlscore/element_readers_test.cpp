#include "base/text.h"
#include "support/score/test_score.h"
#include "symbols/abbellimento.h"
#include "symbols/formatting_rules.h"
#include "symbols/value_signs.h"
#include "xmlscore/score_file.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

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

}  // namespace
}  // namespace partora
