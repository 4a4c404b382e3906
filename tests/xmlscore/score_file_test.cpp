/*
 * Checks how scores are read from and written to XML, mainly by round trips: a score or a
 * hand-written fragment is loaded, written again and compared, together with the messages that the
 * user would have seen on the way. A saved score is a list of texts, one for each part and a last
 * one for the whole score; FilesOf makes that list and Load takes it apart, so both depend on the
 * same order. PartWith, Layer1 and Note nest into each other to build part files that differ in a
 * single detail. A test makes its TestScore before it loads, because the loaders work with the
 * current score and view and report through the fixture's prompts. Loops that expect exact
 * messages either make a new TestScore in each round or clear the list. The last test edits a
 * score at random and compares it with its reloaded copy at intervals.
 */
#include "xmlscore/score_file.h"

#include "base/text.h"
#include "base/xml/xml_element.h"
#include "support/failing_disk.h"
#include "support/save_meanwhile.h"
#include "support/score/random_editor.h"
#include "support/score/sample_files.h"
#include "xmlscore/lyric_file.h"
#include "xmlscore/page_setup.h"
#include "xmlscore/symbol_writer.h"
#include "xmlscore/symbolic_handler.h"

#include <gmock/gmock.h>
#include <sys/wait.h>

namespace partora {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// SaveXML writes the body and the closing tag but not the opening one, which in a real file stands
// before the descriptor. Putting the tag in front here makes the text a complete document that
// LoadXML accepts.
std::string FileOf(const Spartito& part)
{
    return "<SKF_Part>" + SaveXML(part);
}

// The parts come in the order of the score and the main file comes last. Load counts on that: it
// takes the last text for the main file whatever it holds.
std::vector<std::string> FilesOf(const ScoreContent& score)
{
    std::vector<std::string> files;
    std::transform(score.parts.begin(), score.parts.end(), std::back_inserter(files), FileOf);
    files.push_back("<SKF_Main>" + SaveXML(score));
    return files;
}

// Rebuilds a score from a list made like that of FilesOf, which needs at least one text. From each
// part file it takes the first part alone. A part file that is refused makes value() throw and so
// ends the test, while a refused main file is recorded as a failure and the score is still
// returned.
ScoreContent Load(const std::vector<std::string>& files)
{
    ScoreContent score;
    // The sum on the left side leaves out the last text, the main file. That one is read after the
    // parts, since its brackets name parts by number and those have to be in the score by then.
    for (std::size_t i = 0; i + 1 < files.size(); ++i)
        score.parts.AppendPart(std::move(LoadXML("part", files[i]).value().parts.at(0).part));
    EXPECT_TRUE(LoadPartXML(score, files.back()));
    return score;
}

// The first argument goes inside measure 1, the second behind that measure but still inside the
// score element, which is where spanners and stray text are put by the tests below.
std::string PartWith(const std::string& measure, const std::string& after = {})
{
    return R"(<SKF_Part><score ID="1"><measure ID="1">)" + measure + "</measure>" + after + "</score></SKF_Part>";
}

// The result is one layer element, meant to be passed to PartWith. Layer number 1 in the file is
// index 0 for GetLayer in the checks.
std::string Layer1(const std::string& figures)
{
    return R"(<layer NUMBER="1">)" + figures + "</layer>";
}

// The height is fixed at 2, so notes made here differ by number and value. The signs go in as
// child elements, and without them the note is written as an open and a close tag with nothing
// between.
std::string Note(int id, const char* value = "D1_4", const std::string& signs = {})
{
    return Format(R"(<note ID="%d" DURATION="%s" HEIGHT="2">%s</note>)", id, value, signs);
}

// One sample that holds the symbols of the format is loaded into the editor and written back. The
// equality of the text covers the writer and reader together; the checks after it look at the
// loaded objects, so that an error made the same way in both directions would still show.
TEST(XmlScore, EverySymbolComesBackByteForByte)
{
    TestScore score;
    const std::string file = ReadSample("xml_score_fuzz/every_symbol.skf");
    score.editor.Adopt(Load({file, "<SKF_Main/>"}));
    // The sample is broken into lines for its readers, whereas the writer puts out no line breaks,
    // so they are taken out before the comparison.
    EXPECT_EQ(FileOf(score.Part()), ReplaceAll(file, "\n", ""));
    EXPECT_THAT(score.prompts.messages, IsEmpty());

    EXPECT_EQ(score.Part().GetNome(), "Fl & \"Ob\" \xE8");
    // The text is split because a hexadecimal escape takes in every hexadecimal digit that follows
    // it. Joined up, the 2 after C6 and the 5 after B5 would be read as part of the escapes.
    EXPECT_EQ(score.Measure(1).GetMeter().ToText(), "3\xC6"
                                                    "2/8\xB5"
                                                    "5/8");
    EXPECT_EQ(score.Figure(1, 0, 4).GetDuration(), 0) << "a grace chord takes no time";
    EXPECT_EQ(score.Figure(1, 1, 4).GetMembers().GetLast()->GetDots(), 1);
    EXPECT_NE(score.Figure(1, 3).GetLegatQuadra(), nullptr) << "the rest within the triplet";
    EXPECT_GT(score.Note(1, 2 + 2, 4).GetStemLength(), 10);
    score.Look("every_symbol_loaded");
}

// Sets one value of each kind that belongs to the whole score, then saves while the view shows a
// single part. The main file has to come out the same as it would from the full view.
TEST(XmlScore, TheMainFileKeepsWhatBelongsToTheWholeScoreInAnyView)
{
    TestScore score;
    score.AddPart(2);
    // Levels count from zero at the softest: PPPP is 0, P is 3 and MF is 5. The expected text
    // below therefore has 64 at MF, while the other levels keep their multiples of ten.
    CurPartitura().dynamicVolumes[5] = 64;
    CurPartitura().setup.print.others.systemsPerPage = 4;
    CurPartitura().brackets.Add(Kind::ParQuadra, score.Part(1), score.Part(2), 7);
    CurView().ShowPart(2);

    const auto files = FilesOf(CurPartitura());
    EXPECT_THAT(files.back(),
                HasSubstr(R"(<midiinfo><mididynmap DYN="PPPP" VOLUME="10"/><mididynmap DYN="PPP" VOLUME="20"/>)"
                          R"(<mididynmap DYN="PP" VOLUME="30"/><mididynmap DYN="P" VOLUME="40"/>)"
                          R"(<mididynmap DYN="MP" VOLUME="50"/><mididynmap DYN="MF" VOLUME="64"/>)"
                          R"(<mididynmap DYN="F" VOLUME="70"/><mididynmap DYN="FF" VOLUME="80"/>)"
                          R"(<mididynmap DYN="FFF" VOLUME="90"/><mididynmap DYN="FFFF" VOLUME="100"/></midiinfo>)"))
        << "every level, from the softest";
    EXPECT_THAT(files.back(), HasSubstr(R"(NSYSTEMS="4")"));
    EXPECT_THAT(files.back(), testing::EndsWith(R"(<bracket ID="7" TYPE="BRACKET" STARTPARTID="1" ENDPARTID="2"/>)"
                                                "<printpages></printpages></SKF_Main>"));
    // Reading the main file switches the view from part 2 back to the full score, which the next
    // check relies on. Writing the reloaded score must then give the same list of texts.
    const ScoreContent reloaded = Load(files);
    EXPECT_EQ(CurView().CurPartView, 0) << "the formats of the main file are those of the full score";
    EXPECT_EQ(FilesOf(reloaded), files);

    // The boxes of a part's file are the part's own; the file tells that it has them, wherever they stand.
    CurView().ShowPart(2);
    // The three files have a text box on a page behind the score element, an image box directly
    // inside it, and a page with no box. The last one shows that page formats and an empty page do
    // not count as boxes.
    const std::pair<const char*, bool> boxes[] = {
        {R"(<SKF_Part><score ID="1"/><page NUMBER="1"><textbox>t</textbox></page></SKF_Part>)", true},
        {R"(<SKF_Part><score ID="1"><imagebox IMAGEFILE="a.png"/></score></SKF_Part>)", true},
        {R"(<SKF_Part><score ID="1"/><formatpageprintview/><page NUMBER="1"/></SKF_Part>)", false},
    };
    for (const auto& [file, holdsBoxes] : boxes) {
        SCOPED_TRACE(file);
        const auto loaded = LoadXML("part", file);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->holdsBoxes, holdsBoxes);
        // Unlike the main file above, a part's file leaves the view where it is, whether it holds
        // boxes or not.
        EXPECT_EQ(CurView().CurPartView, 2) << "the file alone does not change the view";
        EXPECT_EQ(CurView().CurCanvas.Get(), nullptr) << "nothing is drawn while a part is read";
        // The load leaves the current canvas null. It is set back to the fixture's canvas so that
        // the next round, and whatever the fixture does afterwards, starts with one.
        CurView().CurCanvas = &score.canvas;
    }
}

// The score's list of rehearsal letters has each letter once, also one that only a later part has.
TEST(XmlScore, RehearsalLettersOfEveryPartAreListed)
{
    TestScore score;
    const auto label = [](int id, const char* letter) {
        return Format(R"(<measure ID="%d"><label TYPE="TEXT">%s</label></measure>)", id, letter);
    };
    // Three label elements stand in the two parts: A in measure 1 of both, and C in measure 2 of
    // the second. The list must have two entries, one A and one C.
    const ScoreContent read =
        Load({"<SKF_Part><score ID=\"1\">" + label(1, "A") + "</score></SKF_Part>",
              "<SKF_Part><score ID=\"2\">" + label(1, "A") + label(2, "C") + "</score></SKF_Part>", "<SKF_Main/>"});
    const std::vector<Label> labels = read.GetLabels();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0].letter, 'A');
    EXPECT_EQ(labels[0].measure, 1);
    EXPECT_EQ(labels[1].letter, 'C');
    EXPECT_EQ(labels[1].measure, 2);
}

// A label names its measure by the number that the file gives it, whatever its place.
TEST(XmlScore, ARehearsalLetterIsListedWithItsMeasuresNumber)
{
    TestScore score;
    // The lettered measure is the second of its part but has the number 9 in the file. The list
    // has to say 9, not 2.
    const ScoreContent read = Load({R"(<SKF_Part><score ID="1"><measure ID="5"/><measure ID="9">)"
                                    R"(<label TYPE="TEXT">B</label></measure></score></SKF_Part>)",
                                    "<SKF_Main/>"});
    const std::vector<Label> labels = read.GetLabels();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].letter, 'B');
    EXPECT_EQ(labels[0].measure, 9);
}

// A beam may have a size apart from its notes, which keep theirs; a measure may have a count of staves of its own.
TEST(XmlScore, ABeamAndAMeasureMayGiveTheirOwnSizeAndStaves)
{
    // The first two members are attributes as they stand in the file, for the beam and for both of
    // its notes. The last is the size expected of the beam; that of the notes follows from their
    // own attribute.
    struct Case {
        const char* beam;
        const char* notes;
        bool small;
    };
    // A beam that says SMALL or NORMAL goes by that, even against its notes. HUGE is no size of
    // the format, so the beam follows its small notes and comes out small. Without a size on
    // either side nothing is small.
    for (const auto& [beam, notes, small] :
         {Case{R"(SIZE="SMALL")", "", true}, Case{R"(SIZE="NORMAL")", R"(SIZE="SMALL")", false},
          Case{R"(SIZE="HUGE")", R"(SIZE="SMALL")", true}, Case{"", "", false}}) {
        SCOPED_TRACE(beam);
        TestScore score;
        // The piece holds the end of a note's tag and lacks the beginning. The format below puts
        // the opening and a different number before each of its two uses.
        const std::string note = Format(R"(DURATION="D1_8" HEIGHT="2" %s/>)", notes);
        const auto loaded = LoadXML(
            "part",
            PartWith(Layer1(Format(R"(<beam ID="1" %s><note ID="1" %s<note ID="2" %s</beam>)", beam, note, note))));
        // Measures are looked up from one and layers from zero. The reference points into the part
        // that the loaded file owns, so that file has to outlive it.
        const Figura& group =
            *loaded.value().parts.at(0).part->GetMeasures().At(1)->GetLayer(0).GetFigures().GetFirst();
        ASSERT_EQ(group.GetKind(), Kind::GruppoNote);
        EXPECT_EQ(group.IsSmall(), small);
        // The notes are small exactly when their own attribute says so, whatever the beam has. In
        // the second case the beam is normal and its notes stay small.
        EXPECT_EQ(group.GetMembers().GetFirst()->IsSmall(), notes[0] != '\0');
    }

    TestScore score;
    score.editor.Adopt(Load({R"(<SKF_Part><score ID="1" NUMBEROFSTAFFS="2"><measure ID="1"/>)"
                             R"(<measure ID="2" NUMBEROFSTAFFS="1"/><measure ID="3" NUMBEROFSTAFFS="3"/>)"
                             R"(<measure ID="4" NUMBEROFSTAFFS="7"/></score></SKF_Part>)",
                             "<SKF_Main/>"}));
    // Measure 1 gives no count and takes the 2 of its part. Measures 2 and 3 give 1 and 3, one
    // below and one above the part. The 7 of measure 4 comes out as 1 and not as the part's 2, and
    // no message is shown for it.
    const std::pair<int, int> counts[] = {{1, 2}, {2, 1}, {3, 3}, {4, 1}};
    for (const auto& [position, staves] : counts)
        EXPECT_EQ(score.Measure(position).GetNumPentagrammi(), staves) << position;
    score.Look("measures_of_their_own_staves");
    // Saved and read again, a measure of fewer staves than its part keeps them.
    const ScoreContent reread = Load(FilesOf(CurPartitura()));
    for (const auto& [position, staves] : counts)
        EXPECT_EQ(reread.parts.GetFirst()->GetMeasures().At(position)->GetNumPentagrammi(), staves) << position;
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

// A table of fragments that are old, incomplete or partly unknown to the format. Each is read as a
// part and written again, and the new text has to show what the reader made of it.
TEST(XmlScore, ReadsOlderAndDoubtfulForms)
{
    // The second member is a piece that the rewritten part must contain, not the whole text. The
    // third is a piece of the one message expected; left empty, it demands that there is no
    // message at all.
    struct Case {
        std::string file;
        std::string written;
        std::string report = {};
    };
    // The second address asks for member 2 of figure 1, which in the rows that use this text is a
    // plain note without members. The slur thus has no end, is dropped with a message, and the
    // measure is followed directly by the end of the score.
    const std::string slurToNowhere =
        R"(<horizontal ID="1" TYPE="SLUR" UPDOWN="UP"><address MEASURE="1" LAYER="1" FIGURE="1"/>)"
        R"(<address MEASURE="1" LAYER="1" FIGURE="1" CHORD.OR.BEAM="2"/></horizontal>)";
    // Some rows rest on numbers. A coordinate without a decimal point is scaled by 0.8 and one
    // with a point is kept, so X 100 becomes 80 and Y written as 50. stays 50. MIDI code 200 and
    // channel 16 both fall back to 0. A fretboard of four strings cuts x32010 to x320 and 032010
    // to 0320. A quarter note cannot stay in a beam, so it ends up behind it, and a rest that
    // opens a beam ends up before it.
    const Case cases[] = {
        {PartWith(""), R"(<barline TYPE="SINGLE"/>)"},
        {R"(<r><score><measure BARLINE="DOUBLE"/></score></r>)", R"(<barline TYPE="DOUBLE"/>)"},
        {R"(<r><score><midiinfo CODE="200" CHANNEL="16"/></score></r>)", R"(CODE="0" VOLUME="127" CHANNEL="0")"},
        {R"(<r><score/><printpages><page NUMBER="1"><imagebox X="100" Y="50."/></page></printpages></r>)",
         R"(X="80.000000" Y="50.000000")"},
        {R"(<r><score/><printpages><page NUMBER="1"><textbox FONTSTYLE="SLANT_LIGHT"/></page></printpages></r>)",
         R"(FONTSTYLE="SLANT_LIGHT")"},
        {R"(<r><score/><printpages><page NUMBER="1"><textbox FONTSTYLE="ITALIC_HEAVY"/></page></printpages></r>)",
         R"(FONTSTYLE="NORMAL_NORMAL")"},
        {PartWith(R"(<metronome MOVEMENTTEXT="a" NOTETYPE="BREVE"/>)"), R"(<metronome MOVEMENTTEXT="a"  />)",
         "element: metronome\nattribute: NOTETYPE=BREVE"},
        {PartWith(Layer1(R"(<rest DURATION="D2" STAFF="9"/>)")), R"(DURATION="D2M")"},
        {PartWith(Layer1(Note(1, "D1_4", R"(<marker TYPE="PORTATO" UPDOWN="AUTO"/>)"))), R"(TYPE="TENUTO")"},
        {PartWith(Layer1(R"(<beam ID="3"><rest ID="1" DURATION="D1_8"/>)" + Note(2, "D1_8") + Note(4) + "</beam>")),
         R"(</rest><beam ID="3" STEMS="UP" ><note ID="2" DURATION="D1_8" HEIGHT="2" ></note></beam><note ID="4")"},
        {PartWith(Layer1(Note(1) + Note(2)), slurToNowhere), "</measure></score>", "left out"},
        {PartWith(R"(<header><clef TYPE="X"/></header><header/>)"), R"(<clef TYPE="TREBLE"/>)",
         "clef\nattribute: TYPE=X"},
        // A clef that the format does not have sets none: the staff keeps the one it starts with.
        {R"(<r><score NUMBEROFSTAFFS="2"><measure><header><clef TYPE="ALTO"/></header><header><clef TYPE="X"/>)"
         "</header></measure></score></r>",
         R"(<clef TYPE="ALTO"/><keysignature TYPE="DOM"/></header><header><clef TYPE="BASS"/>)",
         "clef\nattribute: TYPE=X"},
        {PartWith(Layer1(Note(1, "D3"))), Layer1(""), "not implemented\nelement: note\nattribute: DURATION=D3"},
        {PartWith(Layer1(Note(1, "D1", R"(<marker TYPE="GENERIC" NAME="no" UPDOWN="UP"/>)"))), "></note>", "NAME=no"},
        // What the notes of a chord carry goes to the chord, but for their fingers.
        {PartWith(Layer1(R"(<chord ID="1" DURATION="D1_4"><chordnote ID="2" HEIGHT="2">)"
                         R"(<marker TYPE="STACCATO" UPDOWN="UP"/><fingering FINGER="2" UPDOWN="UP" TYPE="NORMAL"/>)"
                         R"(</chordnote><chordnote ID="3" HEIGHT="6"/></chord>)")),
         R"(<fingering FINGER="2" UPDOWN="UP" TYPE="NORMAL" /></chordnote><chordnote ID="3" HEIGHT="6"></chordnote>)"
         R"(<marker TYPE="STACCATO" UPDOWN="UP" /></chord>)"},
        // A finger written for the whole chord goes to its outer note on the finger's side, unless that has one.
        {PartWith(Layer1(R"(<chord ID="1" DURATION="D1_4"><chordnote ID="2" HEIGHT="2"/><chordnote ID="3" HEIGHT="6"/>)"
                         R"(<fingering FINGER="3" UPDOWN="DOWN" TYPE="CIRCLED1"/></chord>)")),
         R"(FINGERING="DOWN"><chordnote ID="2" HEIGHT="2"><fingering FINGER="3" UPDOWN="DOWN" TYPE="CIRCLED1" />)"
         R"(</chordnote><chordnote ID="3" HEIGHT="6"></chordnote></chord>)"},
        {PartWith(Layer1(R"(<chord ID="1" DURATION="D1_4" FINGERING="UP"><chordnote ID="2" HEIGHT="2"/>)"
                         R"(<chordnote ID="3" HEIGHT="6"/><fingering FINGER="4" UPDOWN="UP" TYPE="NORMAL"/></chord>)")),
         R"(<chordnote ID="2" HEIGHT="2"></chordnote><chordnote ID="3" HEIGHT="6">)"
         R"(<fingering FINGER="4" UPDOWN="UP" TYPE="NORMAL" /></chordnote></chord>)"},
        {PartWith(Layer1(R"(<chord ID="1" DURATION="D1_4"><chordnote ID="2" HEIGHT="2"/><chordnote ID="3" HEIGHT="6">)"
                         R"(<fingering FINGER="2" UPDOWN="UP" TYPE="NORMAL"/></chordnote>)"
                         R"(<fingering FINGER="4" UPDOWN="UP" TYPE="NORMAL"/></chord>)")),
         R"(<chordnote ID="3" HEIGHT="6"><fingering FINGER="2" UPDOWN="UP" TYPE="NORMAL" /></chordnote></chord>)",
         "element: fingering\nattribute: FINGER=4"},
        {PartWith(Layer1(Note(1, "D1_4",
                              R"(<fretboard UPDOWN="UP" NUMBER="4" NAME="C" FRETS="x32010" FINGERS="032010")"
                              R"( BARRE="00" HEAD="0"/>)"))),
         R"(NUMBER="4" NAME="C" FRETS="x320" FINGERS="0320")"},
        // Bowing and string numbers go with no technique but bowing.
        {PartWith(Layer1(Note(1, "D1_4",
                              R"(<marker TYPE="PIZZ" UPDOWN="UP"/><marker TYPE="ARCO" UPDOWN="UP"/>)"
                              R"(<marker TYPE="PUNTA" UPDOWN="UP"/>)"))),
         R"(HEIGHT="2" ><marker TYPE="PIZZ" UPDOWN="UP" /></note>)"},
        {PartWith(Layer1(Note(1, "D1_4",
                              R"(<piano TYPE="PEDALDOWN" UPDOWN="DOWN"/><marker TYPE="BOWUP" UPDOWN="UP"/>)"
                              R"(<strings STRING="3" UPDOWN="UP" ROMAN="TRUE" TYPE="NORMAL"/>)"))),
         R"(HEIGHT="2" ><piano TYPE="PEDALDOWN" UPDOWN="DOWN" /></note>)"},
        {PartWith(R"(<timesignature TYPE="FRACTION" NUMERATOR="4" DENOMINATOR="0"/>)"), R"(DENOMINATOR="4")",
         "timesignature"},
        {PartWith(R"(<label TYPE="TEXT">a&#x20ac;</label>)"), ">a?</label>", "replaced"},
        {PartWith(Layer1(Note(1, "D1_4", R"(<dynamictext DYNAMIC="MFF" UPDOWN="DOWN"/>)"))),
         R"(<dynamictext DYNAMIC="PPPPPP" UPDOWN="DOWN" )", "element: dynamictext\nattribute: DYNAMIC=MFF"},
    };
    // A new score for each row gives an empty list of messages, so a report cannot come from an
    // earlier row.
    for (const auto& [file, written, report] : cases) {
        SCOPED_TRACE(file);
        TestScore score;
        // The loaded file is a temporary that lives until the end of the full expression, so the
        // part it owns can still be written out within it. A refused file would throw here.
        EXPECT_THAT(FileOf(*LoadXML("part", file).value().parts.at(0).part), HasSubstr(written));
        if (report.empty())
            EXPECT_THAT(score.prompts.messages, IsEmpty());
        else
            EXPECT_THAT(score.prompts.messages, ElementsAre(HasSubstr(report)));
    }
}

// A sign that the format does not place stays above, as it is made, whatever the file says.
// The forms that the sample of every symbol does not hold come back as they were read.
TEST(XmlScore, TheRarerFormsOfFiguresSignsAndMeasuresComeBackAsTheyWereRead)
{
    // These are pieces of text exactly as the writer puts them out, including the blanks before
    // the closing signs, because they are searched for literally in the result. The file below is
    // put together from them by index, so their order must not change without it.
    const char* const forms[] = {
        (R"(<justification PARTTYPE="LINEAR" PARTJUST="1.500000" PMAINTYPE="LOG" PMAINJUST="2.000000" )"
         R"(PPARTTYPE="LINEAR" PPARTJUST="3.000000" MAINLINEBREAK="TRUE" PPARTLINEBREAK="TRUE" />)"),
        R"(<userspacing SPACEMAIN="10" SPACEPART="20" SPACEPMAIN="30" SPACEPPART="40" />)",
        R"(STATUS="GHOSTED" )",
        R"(<beam ID="2" STEMS="STAFF12" >)",
        R"(<beam ID="5" STEMS="STAFF23" >)",
        R"(<marker TYPE="TASTIERA" UPDOWN="UP" /><marker TYPE="TALLONE" UPDOWN="DOWN" />)",
        R"(<fermata UPDOWN="DOWN" TYPE="SHORT" />)",
        R"(<arpeggio DIRECTION="NONE" />)",
        R"(<barline TYPE="SINGLE" LINETYPE="DOT"/>)",
    };
    const std::string eighth = R"(DURATION="D1_8" HEIGHT="2" STAFF="0" )";
    // Each form is set where the format has it: spacing within the layer, the status within a
    // note's tag, the arpeggio within a chord, the bar line at the end of the measure. The short
    // fermata is spelled out again instead of being taken from the array, so a change to it has to
    // be made in both places. Turning the first form into a string is needed because two character
    // pointers cannot be added.
    const std::string file =
        R"(<SKF_Part><score ID="1" NUMBEROFSTAFFS="3"><measure ID="1">)" + std::string(forms[0]) +
        R"(<layer NUMBER="1">)" + forms[1] + R"(<note ID="1" DURATION="D1_4" HEIGHT="2" STAFF="0" )" + forms[2] +
        "><fermata UPDOWN=\"DOWN\" TYPE=\"SHORT\" />" + forms[5] + "</note>" + forms[3] + R"(<note ID="3" )" + eighth +
        R"(></note><note ID="4" )" + eighth + "></note></beam>" + forms[4] + R"(<note ID="6" )" + eighth +
        R"(></note><note ID="7" )" + eighth + R"(></note></beam><chord ID="8" DURATION="D1_4"><chordnote ID="8" )" +
        R"(HEIGHT="1" STAFF="0"></chordnote><chordnote ID="9" HEIGHT="3" STAFF="0"></chordnote>)" + forms[7] +
        "</chord></layer>" + forms[8] + "</measure></score></SKF_Part>";
    TestScore score;
    const std::optional<LoadedFile> loaded = LoadXML("rare.skf", file);
    ASSERT_TRUE(loaded);
    const std::string written = FileOf(*loaded->parts.at(0).part);
    // The search is for each form alone, since the writer adds attributes of its own, such as stem
    // directions, around them.
    for (const char* form : forms)
        EXPECT_THAT(written, HasSubstr(form));
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

// A stem tremolo, a breath and an arpeggio are each given as DOWN in the file. The side is not
// taken from there: all three must come out above, without a message.
TEST(XmlScore, SignsThatTheFormatDoesNotPlaceKeepTheirSide)
{
    TestScore score;
    const std::string file =
        PartWith(Layer1(Note(1, "D1_4", R"(<ornament TYPE="STEMTREMOLO" NUMBER="3" UPDOWN="DOWN"/>)") +
                        R"(<anchorage ID="2" SIZE="10"><breath UPDOWN="DOWN"/></anchorage>)" +
                        R"(<chord ID="3" DURATION="D1_4"><chordnote ID="1" HEIGHT="2"/><chordnote ID="2" HEIGHT="4"/>)"
                        R"(<arpeggio DIRECTION="UP" UPDOWN="DOWN"/></chord>)"));
    const auto loaded = LoadXML("part", file);
    const Layer& layer = loaded.value().parts.at(0).part->GetMeasures().At(1)->GetLayer(0);
    // Each pair holds the place of a figure in the layer, from zero, and the slot its sign should
    // be in: the note, the anchorage that bears the breath, and the chord. The numbers 1 to 3 in
    // the file are not these places.
    const std::pair<int, SignSlot> signs[] = {
        {0, SignSlot::StemStrokes}, {1, SignSlot::Breath}, {2, SignSlot::Arpeggio}};
    for (const auto& [index, slot] : signs) {
        const Indicazione* sign = layer.GetFigures().GetAt(index)->GetSign(slot);
        // A sign in the wrong slot would give null here, and the check of its side goes through
        // the pointer, so the test has to stop first.
        ASSERT_NE(sign, nullptr) << index;
        EXPECT_TRUE(sign->IsAbove()) << index;
    }
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

TEST(XmlScore, CutsALongPartNameAndTakesTheVolumesOfDynamicsWhereverTheyStand)
{
    TestScore score;
    // A name of 100 characters is cut to its first 79, and the part is read all the same.
    const auto loaded =
        LoadXML("part", R"(<SKF_Part><score ID="1" INSTRUMENT=")" + std::string(100, 'v') + R"("/></SKF_Part>)");
    EXPECT_EQ(loaded.value().parts.at(0).part->GetNome(), std::string(79, 'v'));

    // One volume stands inside the midiinfo element and one beside it; both count. The level X
    // does not exist and is passed over without a message, as the last check of this test shows.
    ASSERT_TRUE(LoadPartXML(CurPartitura(),
                            R"(<SKF_Main><midiinfo><mididynmap DYN="P" VOLUME="33"/></midiinfo>)"
                            R"(<mididynmap DYN="MF" VOLUME="64"/><mididynmap DYN="X" VOLUME="1"/></SKF_Main>)"));
    EXPECT_EQ(CurPartitura().GetDynamicVolume(3), 33);
    EXPECT_EQ(CurPartitura().GetDynamicVolume(5), 64);

    // A part's file may give them too, for the whole score.
    const std::string part = R"(<SKF_Part><score ID="1"><midiinfo CODE="3"><mididynmap DYN="PP" VOLUME="21"/>)"
                             R"(</midiinfo></score><mididynmap DYN="FF" VOLUME="99"/></SKF_Part>)";
    // The loader hands the volumes back as pairs of level and volume, in file order: PP is level 2
    // and FF is level 7. The first stands within the score element and the second behind it.
    EXPECT_THAT(LoadXML("part", part).value().dynamicVolumes, ElementsAre(std::pair(2, 21), std::pair(7, 99)));
    ASSERT_TRUE(WriteFile(GetClipboardPath(), part));
    EXPECT_TRUE(LoadClipboardXML().clean);
    // After reading the same file through the clipboard, the current score has the new volume for
    // FF.
    EXPECT_EQ(CurPartitura().GetDynamicVolume(7), 99);
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

// A bracket joins the parts of the score that it names, whichever file it stands in.
TEST(XmlScore, ABracketInAPartsFileJoinsThePartsOfTheScore)
{
    TestScore score;
    score.AddPart();
    // Three brackets test three things: one inside the score element that joins existing parts,
    // one of an unknown type, and one whose lower part 9 does not exist. The part in the file is
    // itself number 3, which none of the brackets names.
    const std::string part = R"(<SKF_Part><score ID="3"><bracket ID="4" TYPE="BRACE" STARTPARTID="1" ENDPARTID="2"/>)"
                             R"(</score><bracket TYPE="CURLY" STARTPARTID="1" ENDPARTID="2"/>)"
                             R"(<bracket ID="5" TYPE="BRACKET" STARTPARTID="2" ENDPARTID="9"/></SKF_Part>)";
    // The bracket of unknown type is already gone, with a message. The one that names part 9 is
    // still listed, because the loaded file holds plain part numbers and these are matched with
    // the score later.
    ASSERT_EQ(LoadXML("part", part).value().brackets.size(), 2);
    EXPECT_THAT(score.prompts.messages, ElementsAre(HasSubstr("element: bracket\nattribute: TYPE=CURLY")));
    ASSERT_TRUE(WriteFile(GetClipboardPath(), part));
    LoadClipboardXML();
    std::vector<std::tuple<Kind, int, int, int>> brackets;
    // The list is turned into kind, upper part, lower part and number, so that one comparison
    // shows both what was kept and what was left out.
    for (const Parentesi& bracket : CurPartitura().brackets)
        brackets.emplace_back(bracket.GetKind(), bracket.upper->GetNumero(), bracket.lower->GetNumero(),
                              bracket.number);
    EXPECT_THAT(brackets, ElementsAre(std::tuple(Kind::ParGraffa, 1, 2, 4))) << "part 9 is not in the score";
}

// Each `score` element makes a part, also a second one in the same file.
TEST(XmlScore, ReadsEveryPartThatAFileHolds)
{
    TestScore score;
    // The numbers 3 and 5 do not match the places of the parts, and the measure counts differ, so
    // mixing up the two parts would show.
    const std::string two = R"(<SKF_Part><score ID="3" INSTRUMENT="Flute"><measure ID="1"/></score>)"
                            R"(<score ID="5" INSTRUMENT="Oboe"><measure ID="1"/><measure ID="2"/></score></SKF_Part>)";
    const std::optional<LoadedFile> loaded = LoadXML("two.skf", two);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->parts.size(), 2);
    EXPECT_EQ(loaded->parts[0].part->GetNome(), "Flute");
    EXPECT_EQ(loaded->parts[1].part->GetNumero(), 5);
    EXPECT_EQ(loaded->parts[1].part->GetNumBattute(), 2);

    ASSERT_TRUE(WriteFile(GetClipboardPath(), two));
    // The clipboard gives the first part apart from the rest: Flute is the part proper and Oboe is
    // the single entry of the further ones.
    const ClipboardPart read = LoadClipboardXML();
    EXPECT_TRUE(read.clean);
    ASSERT_TRUE(read.part);
    EXPECT_EQ(read.part->GetNome(), "Flute");
    ASSERT_EQ(read.further.size(), 1);
    EXPECT_EQ(read.further[0]->GetNome(), "Oboe");

    // A main file may hold a part too. It is added to the score that is being read, here an empty
    // one.
    ScoreContent main;
    ASSERT_TRUE(LoadPartXML(main, R"(<SKF_Main><score ID="2" INSTRUMENT="Horn"/></SKF_Main>)"));
    EXPECT_EQ(main.parts.GetFirst()->GetNome(), "Horn");
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

// The package's descriptor is copied aside whole, the score within it never read. Warnings weigh 1, errors 2 and
// fatal errors 10; reading goes on after an error, and only a fatal error is shown.
TEST(XmlScore, TheReaderCopiesTheDescriptorAsideAndWeighsEachProblem)
{
    TestScore score;
    // The handler is driven directly from here on, first through the parser and then by calling
    // its events by hand. That allows warnings and split texts at chosen moments.
    XMLSymbolicHandler handler("part.skf", false);
    // A false answer means that the parser met no fault; the checks below confirm that the part
    // was read and the error score is 0.
    ASSERT_FALSE(ParseXml(R"(<SKF_Part><TDFCID>P1</TDFCID><Identification TYPE="NORMAL"><Title>Air</Title>)"
                          R"(<score ID="7"/></Identification><score ID="2"/></SKF_Part>)",
                          handler));
    // The copy holds the identification with everything in it, indented under a root of its own,
    // but not the TDFCID element beside it. The score numbered 7 stays in the copy as text and
    // makes no part.
    EXPECT_EQ(handler.GetDescriptorDocument().ToString(), "<TMP>\n\t<Identification TYPE=\"NORMAL\">\n"
                                                          "\t\t<Title>Air</Title>\n\t\t<score ID=\"7\"/>\n"
                                                          "\t</Identification>\n</TMP>\n");
    ASSERT_EQ(handler.GetParts().size(), 1);
    EXPECT_EQ(handler.GetParts()[0].part->GetNumero(), 2);
    EXPECT_EQ(handler.GetErrorScore(), 0);

    // The same handler goes on with a second document. Starting it does not drop the part read
    // before, so the part of these events will be the second in the list.
    handler.startDocument();
    handler.startElement("SKF_Part", {});
    handler.warning({1, "odd"});
    // The error handler must answer true for the parser to go on. With the warning before it the
    // error score now stands at 1 + 2 = 3, which is checked further down.
    EXPECT_TRUE(handler.error({2, "wrong"}));
    // The parser may deliver a text in pieces.
    XmlAttributes letter;
    letter.entries = {{"TYPE", "TEXT"}};
    handler.startElement("score", {});
    handler.startElement("measure", {});
    handler.startElement("label", letter);
    handler.characters("B");
    handler.characters("is");
    handler.endElement("label");
    handler.endElement("measure");
    handler.endElement("score");
    // The elements that only name the file's kind and fonts change nothing, and show nothing.
    for (const char* ignored : {"origin", "Font_FON", "Font_PS", "Font_Table"}) {
        handler.startElement(ignored, letter);
        handler.characters("x");
        handler.endElement(ignored);
    }
    // The page is given behind the score and holds a box whose text arrives in two pieces, Ti and
    // tle.
    XmlAttributes page;
    page.entries = {{"NUMBER", "2"}};
    handler.startElement("page", page);
    handler.startElement("textbox", {});
    handler.characters("Ti");
    handler.characters("tle");
    handler.endElement("textbox");
    handler.endElement("page");
    // The two pieces of the label, B and is, must be joined to Bis on measure 1 of the second
    // part.
    ASSERT_EQ(handler.GetParts().size(), 2);
    EXPECT_EQ(handler.GetParts()[1].part->GetMeasures().At(1)->GetSignText(MeasureSlot::Label), "Bis");
    // Pages are not part of the parts read so far. The handler keeps their elements in its body,
    // and ReadPageSetup makes pages and boxes from that afterwards.
    PageSetup setup;
    ASSERT_TRUE(xml::ReadPageSetup(handler.GetBody(), setup, xml::kStavesPerPage));
    const Pagina* second = std::as_const(setup.pages).GetPagina(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetFirst()->GetContent(), "Title");
    EXPECT_EQ(handler.GetErrorScore(), 3);
    EXPECT_THAT(score.prompts.messages, IsEmpty());
    // A fatal error adds 10 to the 3 already there, and its text is shown at once. The warning and
    // the error before it showed nothing.
    handler.fatalError({3, "broken"});
    EXPECT_EQ(handler.GetErrorScore(), 13);
    EXPECT_THAT(score.prompts.messages, ElementsAre("broken"));
    handler.resetErrors();
    EXPECT_EQ(handler.GetErrorScore(), 0);
}

TEST(XmlScore, ReadsWhatAnotherProgramWrapsInElementsOfItsOwn)
{
    TestScore score;
    // The elements part, bars, voice, signs, group, x, spanners and ends mean nothing to the
    // reader. It has to look through them: what they enclose counts as if it stood in the nearest
    // element that is known.
    const std::string file = R"(<SKF_Part><part><score ID="1"><bars><measure ID="1"><layer NUMBER="1">)"
                             R"(<voice><note ID="1" DURATION="D1_2" HEIGHT="2"><signs><fermata UPDOWN="UP"/></signs>)"
                             R"(</note><group><beam ID="2"><note ID="1" DURATION="D1_8" HEIGHT="4"/><x/>)"
                             R"(<note ID="2" DURATION="D1_8" HEIGHT="5"/></beam></group></voice></layer></measure>)"
                             R"(</bars><spanners><horizontal ID="1" TYPE="SLUR" UPDOWN="UP"><ends>)"
                             R"(<address MEASURE="1" LAYER="1" FIGURE="1"/>)"
                             R"(<address MEASURE="1" LAYER="1" FIGURE="2" CHORD.OR.BEAM="2"/></ends></horizontal>)"
                             R"(</spanners></score></part></SKF_Part>)";
    const std::string written = FileOf(*LoadXML("wrapped.skf", file).value().parts.at(0).part);
    // The fermata follows its note directly and the beam follows the note, so the wrappers leave
    // no trace. The writer fills in what the file did not say, here the stem direction and the
    // medium form of the fermata.
    EXPECT_THAT(written, HasSubstr(R"(<layer NUMBER="1"><note ID="1" DURATION="D1_2" STEM="DOWN" HEIGHT="2" >)"
                                   R"(<fermata UPDOWN="UP" TYPE="MEDIUM" /></note><beam ID="2")"));
    // The slur is found although it and its addresses are wrapped. The numbers for members within
    // a beam or chord, which the first address does not give, are written as 0.
    EXPECT_THAT(written,
                HasSubstr(R"(<horizontal ID="1" TYPE="SLUR" UPDOWN="UP"  >)"
                          R"(<address MEASURE="1" LAYER="1" FIGURE="1" CHORD.OR.BEAM="0" CHORD.IN.BEAM="0"/>)"));
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

TEST(XmlScore, PutsFiguresOutsideALayerIntoTheLayerNamedLast)
{
    TestScore score;
    // Two notes come before any layer is named and belong to layer 1. The rest comes after layer 2
    // has been closed but still goes there, since that layer was named last.
    const std::string file = R"(<SKF_Part><score ID="1"><measure ID="1"><note ID="1" DURATION="D1_2" HEIGHT="2"/>)"
                             R"(<note ID="2" DURATION="D1_2" HEIGHT="3"/><layer NUMBER="2">)"
                             R"(<note ID="1" DURATION="D1_2" HEIGHT="5"/></layer><rest ID="2" DURATION="D1_2"/>)"
                             R"(</measure></score></SKF_Part>)";
    const std::string written = FileOf(*LoadXML("loose.skf", file).value().parts.at(0).part);
    EXPECT_THAT(written, HasSubstr(R"(<layer NUMBER="1"><note ID="1" DURATION="D1_2" STEM="DOWN" HEIGHT="2" ></note>)"
                                   R"(<note ID="2" DURATION="D1_2" STEM="DOWN" HEIGHT="3" ></note></layer>)"
                                   R"(<layer NUMBER="2"><note ID="1" DURATION="D1_2" )"));
    // The closing tag of the layer right behind the rest shows that it is the last figure of a
    // layer.
    EXPECT_THAT(written, HasSubstr(R"(<rest ID="2" DURATION="D1_2" HEIGHT="0"></rest></layer>)"));
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

// The layer named last holds for the figures that stand outside any layer, also in the measures and parts that follow,
// and a drum element, which makes nothing, does not hide the figures within it.
TEST(XmlScore, TheLayerNamedLastHoldsUntilAnotherIsNamed)
{
    TestScore score;
    const std::string note = R"(<note ID="1" DURATION="D1_2" HEIGHT="2"/>)";
    // Layer 3 is named once, in the first measure of the first part. Measure 2 and the second
    // part, where the note also sits in a drum element, name none.
    const std::string file = R"(<SKF_Part><score ID="1"><measure ID="1"><layer NUMBER="3">)" + note +
                             R"(</layer></measure><measure ID="2">)" + note + R"(</measure></score><score ID="2">)" +
                             R"(<measure ID="1"><drum>)" + note + R"(</drum></measure></score></SKF_Part>)";
    std::optional<LoadedFile> loaded = LoadXML("loose.skf", file);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->parts.size(), 2);
    // Each pair is the place of the part, from zero, and the position of the measure, from one.
    // Layer 3 of the file is index 2. The first layer has to be empty in all three, as figures
    // would land there if the number were forgotten.
    for (const auto& [place, position] : {std::pair(0, 1), std::pair(0, 2), std::pair(1, 1)}) {
        Battuta& measure = *loaded->parts[place].part->GetMeasures().At(position);
        EXPECT_EQ(measure.GetLayer(2).GetFigures().GetCount(), 1) << place << " " << position;
        EXPECT_TRUE(measure.GetLayer(0).IsEmpty()) << place << " " << position;
    }
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

// What belongs to the part or to the whole score is read also where another program puts it within a measure.
TEST(XmlScore, ReadsSettingsSpannersAndBracketsWhereverThePartHoldsThem)
{
    TestScore score;
    // The MIDI settings, the volume and the bracket stand in the measure, and the slur even inside
    // the layer. None of these elements belongs there by the format.
    const std::string file =
        R"(<SKF_Part><score ID="1"><measure ID="1"><midiinfo CODE="40" VOLUME="90" CHANNEL="3"/>)"
        R"(<mididynmap DYN="P" VOLUME="30"/><bracket TYPE="BRACE" STARTPARTID="1" ENDPARTID="2" ID="1"/>)"
        R"(<layer NUMBER="1"><note ID="1" DURATION="D1_2" HEIGHT="2"/><note ID="2" DURATION="D1_2" HEIGHT="4"/>)"
        R"(<horizontal ID="1" TYPE="SLUR" UPDOWN="UP"><address MEASURE="1" LAYER="1" FIGURE="1"/>)"
        R"(<address MEASURE="1" LAYER="1" FIGURE="2"/></horizontal></layer></measure></score></SKF_Part>)";
    const std::optional<LoadedFile> loaded = LoadXML("inner.skf", file);
    ASSERT_TRUE(loaded);
    const Spartito& part = *loaded->parts.at(0).part;
    EXPECT_EQ(std::tuple(part.midi.GetCode(), part.midi.GetVolume(), part.midi.GetChannel()), std::tuple(40, 90, 3));
    EXPECT_EQ(part.GetSpanners().GetCount(), 1);
    EXPECT_THAT(loaded->dynamicVolumes, ElementsAre(std::pair(3, 30)));
    ASSERT_EQ(loaded->brackets.size(), 1);
    // The loaded file keeps the ends of a bracket as part numbers, so part 2 may be named although
    // the file has part 1 alone.
    EXPECT_EQ(std::tuple(loaded->brackets[0].kind, loaded->brackets[0].upper, loaded->brackets[0].lower),
              std::tuple(Kind::ParGraffa, 1, 2));
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

// Page formats and boxes are taken in the order the file has them, inside their usual elements or not: a box goes
// to the page named last.
TEST(XmlScore, ReadsPageFormatsAndBoxesInFileOrder)
{
    // The coordinates have no decimal point and are therefore scaled by 0.8 when read: 100 becomes
    // 80 and 50 becomes 40 in the text expected next.
    const std::string box = R"(<textbox X="100" Y="50" ALIGN="CENTER" FONTTYPE="Arial" FONTSTYLE="ITALIC_BOLD")"
                            R"( FONTSIZE="12">hi</textbox>)";
    const std::string written = R"(<textbox X="80.000000" Y="40.000000" ALIGN="CENTER" FONTTYPE="Arial")"
                                R"( FONTSTYLE="ITALIC_BOLD" FONTSIZE="12" >hi</textbox>)";
    // A page format that gives no margins is written with zeros, not with the 20, 30 and so on of
    // a new page setup.
    const std::string defaults = R"( TOPMARGIN="0" BOTTOMMARGIN="0" LEFTMARGIN="0" RIGHTMARGIN="0" STAFFDISTANCE="0")";
    // Each row pairs the elements behind the score with a piece of what is written back. A missing
    // scale gives 0.0, and 0.05 is written as 0.1 because one decimal is kept. A page format for
    // page 2 counts as the default one, and the truth value true in small letters is read as
    // FALSE. Paper B5 turns into A4. A box that follows a closed page element still goes to that
    // page: after page 2 has ended, the loose box is written inside it.
    const std::pair<std::string, std::string> cases[] = {
        {R"(<printpages><page NUMBER="2">)" + box + "</page></printpages>",
         R"(<printpages><page NUMBER="2">)" + written + "</page></printpages>"},
        {R"(<printpages><page NUMBER="1"><imagebox X="100.000000" Y="7" H="3" W="4" IMAGEFILE="a.png"/></page>)"
         "</printpages>",
         R"(<imagebox X="100.000000" Y="5.600000" H="3" W="4" IMAGEFILE="a.png"></imagebox>)"},
        {R"(<formatpageprintview PAGEFORMAT="A3R" SCALE="0.8" RESOLUTION="600"><formatpage PAGE="DEFAULT")"
         R"( NSTAFFS="6" NSYSTEMS="3" INSPAGENUM="TRUE" INSTITLE="FALSE"/></formatpageprintview>)",
         R"(PAGEFORMAT="A3R" SCALE="0.8" RESOLUTION="600")"},
        {R"(<formatpageprintview><formatpage PAGE="DEFAULT" NSTAFFS="6" INSPAGENUM="TRUE" INSTITLE="FALSE"/>)"
         "</formatpageprintview>",
         R"(<formatpage PAGE="DEFAULT")" + defaults +
             R"( NSTAFFS="6" INSPAGENUM="TRUE" INSTITLE="FALSE"/></formatpageprintview>)"},
        // As another program may write them.
        {R"(<formatpageprintview PAGEFORMAT="A3"/><formatpage PAGE="1" NSTAFFS="4" INSTITLE="TRUE"/>)",
         R"(<formatpage PAGE="1")" + defaults + R"( NSTAFFS="4" INSPAGENUM="FALSE" INSTITLE="TRUE"/>)"},
        {R"(<page NUMBER="3"/>)" + box, R"(<printpages><page NUMBER="3">)" + written + "</page></printpages>"},
        {R"(<printpages><page NUMBER="2"/>)" + box + R"(<page NUMBER="4">)" + box + "</page></printpages>",
         R"(<page NUMBER="2">)" + written + R"(</page><page NUMBER="4">)" + written + "</page>"},
        {R"(<page NUMBER="1"><textbox ALIGN="RIGHT"/></page>)", R"( ALIGN="RIGHT" )"},
        {R"(<page NUMBER="1"><textbox ALIGN="LEFT"/></page>)", R"( ALIGN="LEFT" )"},
        // An alignment that the format does not have leaves the box's own.
        {R"(<page NUMBER="1"><textbox ALIGN="left"/></page>)", R"( ALIGN="CENTER" )"},
        // A resolution that the format does not have is the first, whatever the record held.
        {R"(<formatpageprintview PAGEFORMAT="A4R" RESOLUTION="1200"/>)",
         R"(PAGEFORMAT="A4R" SCALE="0.0" RESOLUTION="300")"},
        {R"(<formatpageprintview PAGEFORMAT="B5" SCALE="0.05" FING1="a" FING2="b&amp;" FING3="c"/>)",
         R"(PAGEFORMAT="A4" SCALE="0.1" RESOLUTION="300" FING1="a" FING2="b&amp;" FING3="c" >)"},
        {R"(<formatpagecomputerview TOPMARGIN="1" BOTTOMMARGIN="2" LEFTMARGIN="3" RIGHTMARGIN="4")"
         R"( STAFFDISTANCE="5"/>)",
         R"(<formatpagecomputerview TOPMARGIN="1" BOTTOMMARGIN="2" LEFTMARGIN="3" RIGHTMARGIN="4" STAFFDISTANCE="5"/>)"},
        {R"(<formatpage PAGE="2" NSTAFFS="3" INSPAGENUM="true"/>)",
         R"(<formatpage PAGE="DEFAULT")" + defaults + R"( NSTAFFS="3" INSPAGENUM="FALSE" INSTITLE="FALSE"/>)"},
        {R"(<page NUMBER="1"><textbox ALIGN="CENTRE"/></page>)", R"( ALIGN="CENTER" FONTTYPE="" FONTSTYLE=)"},
        // A text box without a size keeps none, as the file has it.
        {R"(<page NUMBER="1"><textbox/></page>)", R"( FONTSIZE="0" >)"},
        {R"(<page NUMBER="1"><textbox FONTSTYLE="NORMAL_LIGHT"/></page>)", R"( FONTSTYLE="NORMAL_LIGHT" )"},
        {R"(<page NUMBER="1"><textbox FONTSTYLE="SLANT_BOLD"/></page>)", R"( FONTSTYLE="SLANT_BOLD" )"},
        {R"(<page NUMBER="1"><textbox FONTSTYLE="ITALIC_NORMAL"/></page>)", R"( FONTSTYLE="ITALIC_NORMAL" )"},
    };
    for (const auto& [formats, expected] : cases) {
        SCOPED_TRACE(formats);
        TestScore score;
        // The formats are put behind an empty score element, so they are read without any measure
        // in the part. All rows must load without a message.
        const auto loaded = LoadXML("part", R"(<SKF_Part><score ID="1"/>)" + formats + "</SKF_Part>");
        EXPECT_THAT(FileOf(*loaded.value().parts.at(0).part), HasSubstr(expected));
        EXPECT_THAT(score.prompts.messages, IsEmpty());
    }
}

// The same page format, with both a staff count and a system count, is read once as that of the
// main file and once as that of a part. Each reading takes one count and ignores the other.
TEST(XmlScore, APageOfTheFullScoreCountsItsSystemsAndOneOfAPartItsStaves)
{
    TestScore score;
    const std::string format = R"(<formatpageprintview><formatpage PAGE="1" NSTAFFS="6" NSYSTEMS="3"/>)"
                               "</formatpageprintview>";
    ScoreContent main;
    ASSERT_TRUE(LoadPartXML(main, "<SKF_Main>" + format + "</SKF_Main>"));
    // A fresh block shows the default that the ignored count must keep. The main file gets 3
    // systems and the default staves, the part gets 6 staves and the default systems.
    const PageBlock defaults;
    EXPECT_EQ(std::pair(main.setup.print.first.systemsPerPage, main.setup.print.first.stavesPerPage),
              std::pair(3, defaults.stavesPerPage));
    const auto part = LoadXML("part", R"(<SKF_Part><score ID="1"/>)" + format + "</SKF_Part>");
    const PageBlock& block = part.value().parts.at(0).part->setup.print.first;
    EXPECT_EQ(std::pair(block.systemsPerPage, block.stavesPerPage), std::pair(defaults.systemsPerPage, 6));
}

// A page stays in the file when its last box is taken away, as it stays in the score.
TEST(XmlScore, WritesAPageThatHoldsNoBoxes)
{
    TestScore score;
    ListaPagine& pages = score.Part().setup.pages;
    // The page list owns the box and hands back a reference, which is needed to name it for
    // removal. The box is gone after that and the reference must not be used again.
    Casella& box = pages.AddCasella(std::make_unique<CasellaTxt>(), 2);
    pages.AddCasella(std::make_unique<CasellaTxt>(), 3);
    ASSERT_TRUE(pages.RemoveCasella(&box, 2));
    const std::string file = FileOf(score.Part());
    // Page 2 is written though nothing is on it, and page 3 follows with its box.
    EXPECT_THAT(file, HasSubstr(R"(<printpages><page NUMBER="2"></page><page NUMBER="3"><textbox )"));
    // Read back, the empty page makes no page of its own; every box is where it was.
    const auto loaded = LoadXML("part", file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(FileOf(*loaded->parts.at(0).part), ReplaceAll(file, R"(<page NUMBER="2"></page>)", ""));
}

TEST(XmlScore, LeavesOutWhatThePlainestScoreDoesNotHave)
{
    TestScore score(1, "Flute");
    // The flag in the third place asks for the sign C in place of the fraction, and the time
    // signature below is then written without numerator and denominator.
    score.Measure(1).GetIntestazione(0).SetMeter({4, 4, true});
    const std::string part = FileOf(score.Part());
    // The instrument is followed at once by the end of the tag: with one staff and no lyric the
    // attributes for them are left out.
    EXPECT_THAT(part, HasSubstr(R"(<SKF_Part><score ID="1" TYPE="NORMAL" INSTRUMENT="Flute"><origin )"));
    EXPECT_THAT(part, HasSubstr(R"(<timesignature TYPE="C" />)"));
    // Without brackets nothing stands between the print format and the empty list of pages.
    EXPECT_THAT(SaveXML(CurPartitura()),
                testing::EndsWith("</formatpageprintview><printpages></printpages></SKF_Main>"));
}

// The first two layers of a measure always exist and are written even when empty; of the others only those that hold
// something, so the numbers may jump.
TEST(XmlScore, WritesTheTwoLayersEveryMeasureHasAndTheOthersThatHoldSomething)
{
    // The two empty layers follow the time signature directly and are followed by the bar line, so
    // no third layer can stand between them.
    TestScore score;
    const std::string empty = R"(<layer NUMBER="1"></layer><layer NUMBER="2"></layer><barline )";
    EXPECT_THAT(FileOf(score.Part()), HasSubstr(R"(DENOMINATOR="4" />)" + empty));

    // The file names layer 4 alone. Written back, layers 1 and 2 appear empty, 3 is skipped and 4
    // holds the rest.
    const auto loaded = LoadXML("part", PartWith(R"(<layer NUMBER="4"><rest ID="1" DURATION="D1_2"/></layer>)"));
    ASSERT_TRUE(loaded);
    EXPECT_THAT(FileOf(*loaded->parts.at(0).part),
                HasSubstr(R"(<layer NUMBER="1"></layer><layer NUMBER="2"></layer><layer NUMBER="4"><rest ID="1" )"));
}

// The main score's file holds the volume of every dynamic level, softest first, and the page formats count systems.
TEST(XmlScore, TheMainScoresBodyHoldsTheWholeScoresSettingsInOrder)
{
    TestScore score;
    // A bracket may begin and end at the same part. It has to appear after the print format and
    // before the pages.
    CurPartitura().brackets.Add(Kind::ParGraffa, score.Part(1), score.Part(1), 3);
    // The margins of a new score are the same for the computer view, the first page and the other
    // pages, so one text serves all three places.
    const std::string page = R"( TOPMARGIN="20" BOTTOMMARGIN="30" LEFTMARGIN="30" RIGHTMARGIN="40" STAFFDISTANCE="50")";
    // The entire body is compared, not a piece of it, so any added, missing or moved element fails
    // here. The opening tag is absent, as the body is meant to follow a descriptor that holds it.
    EXPECT_EQ(
        SaveXML(CurPartitura()),
        "<Font_FON/><Font_PS/><Font_Table/><midiinfo>"
        R"(<mididynmap DYN="PPPP" VOLUME="10"/><mididynmap DYN="PPP" VOLUME="20"/>)"
        R"(<mididynmap DYN="PP" VOLUME="30"/><mididynmap DYN="P" VOLUME="40"/>)"
        R"(<mididynmap DYN="MP" VOLUME="50"/><mididynmap DYN="MF" VOLUME="60"/>)"
        R"(<mididynmap DYN="F" VOLUME="70"/><mididynmap DYN="FF" VOLUME="80"/>)"
        R"(<mididynmap DYN="FFF" VOLUME="90"/><mididynmap DYN="FFFF" VOLUME="100"/></midiinfo>)"
        "<formatpagecomputerview" +
            page +
            "/>"
            R"(<formatpageprintview PAGEFORMAT="A4" SCALE="0.8" RESOLUTION="600" FING1="" FING2="" FING3="" >)"
            R"(<formatpage PAGE="1")" +
            page + R"( NSYSTEMS="2" INSPAGENUM="FALSE" INSTITLE="FALSE"/><formatpage PAGE="DEFAULT")" + page +
            R"( NSYSTEMS="2" INSPAGENUM="FALSE" INSTITLE="FALSE"/></formatpageprintview>)"
            R"(<bracket ID="3" TYPE="BRACE" STARTPARTID="1" ENDPARTID="1"/><printpages></printpages></SKF_Main>)");
}

// Each writer answers what its last element added, as the count of its characters.
TEST(XmlScore, EachWriterAnswersTheLengthOfItsLastElement)
{
    // Callers get a small number back from the writers, such as 11 for the closing tag of a part,
    // and not the length of all that was written.
    TestScore score;
    score.AddPart(1);
    const Spartito& part = score.Part();
    ListaParentesi brackets;
    const ListaParentesi none;
    // Two brackets are added so that the answer can be told apart: it is the length of the second
    // alone. The empty list beside them must answer 0.
    brackets.Add(Kind::ParQuadra, score.Part(1), score.Part(2), 1);
    brackets.Add(Kind::ParGraffa, score.Part(2), score.Part(2), 2);
    Pagina page(1);
    page.InsertEnd(std::make_unique<CasellaImg>());
    CasellaTxt text;
    CasellaImg image;
    // The writers take different arguments, so each is wrapped in a function that leaves just the
    // output text to be passed in. The text beside it is the element whose length is expected.
    const struct {
        std::function<int(std::string&)> write;
        std::string last;
    } writers[] = {
        {[&](std::string& out) { return SaveXML(out, CurPartitura()); }, "</SKF_Main>"},
        {[&](std::string& out) { return SaveXML(out, part); }, "</SKF_Part>"},
        {[&](std::string& out) { return xml::SaveXML(out, part.GetMeasures(), {}); }, "</measure>"},
        {[&](std::string& out) { return xml::SaveXML(out, score.Measure(1), {}); }, "</measure>"},
        {[&](std::string& out) { return xml::SaveComputerView(out, part.setup.screen); },
         R"(<formatpagecomputerview TOPMARGIN="20" BOTTOMMARGIN="30" LEFTMARGIN="30" RIGHTMARGIN="40")"
         R"( STAFFDISTANCE="50"/>)"},
        {[&](std::string& out) { return xml::SavePrintView(out, part.setup.print, xml::kStavesPerPage); },
         "</formatpageprintview>"},
        {[&](std::string& out) { return xml::SaveXML(out, part.setup.pages); }, "</printpages>"},
        {[&](std::string& out) { return xml::SaveXML(out, page); }, "</page>"},
        {[&](std::string& out) { return xml::SaveXML(out, text); }, "</textbox>"},
        {[&](std::string& out) { return xml::SaveXML(out, image); }, "</imagebox>"},
        {[&](std::string& out) { return xml::SaveXML(out, score.Measure(1).GetIntestazione(0)); }, "</header>"},
        {[&](std::string& out) {
             // A time signature is a single element without content, so the answer counts all of
             // it. The hidden display becomes the status attribute.
             return xml::SaveXML(out, Meter{6, 8}, TimeDisplay::Hidden);
         },
         R"(<timesignature TYPE="FRACTION" NUMERATOR="6" DENOMINATOR="8" STATUS="HIDDEN" />)"},
        {[&](std::string& out) { return xml::SaveXML(out, brackets); },
         R"(<bracket ID="2" TYPE="BRACE" STARTPARTID="2" ENDPARTID="2"/>)"},
        {[&](std::string& out) { return xml::SaveXML(out, none); }, ""},
    };
    for (const auto& [write, last] : writers) {
        // The output already holds some text. A writer that answered the length of the whole
        // string, or replaced it, would be found out.
        std::string out = "<SKF_Part>";
        const int answer = write(out);
        EXPECT_EQ(answer, static_cast<int>(last.size())) << last;
        EXPECT_THAT(out, testing::EndsWith(last));
    }
}

// A paper or a font style that has no name in the format: the paper is written as A4, the style not at all.
TEST(XmlScore, APaperWithoutANameIsWrittenAsA4AndAStyleWithoutOneIsLeftEmpty)
{
    TestScore score;
    PrintParams format;
    // The cast makes a value that has no name among the paper sizes of the format, as an
    // enumeration can hold more values than it has names.
    format.pageFormat = static_cast<PageFormat>(7);
    std::string out;
    xml::SavePrintView(out, format, xml::kStavesPerPage);
    EXPECT_THAT(out, testing::StartsWith(R"(<formatpageprintview PAGEFORMAT="A4" )"));

    ListaPagine& pages = score.Part().setup.pages;
    // In the first pair the style has no name but the weight has, in the second it is the other
    // way round. One nameless half is enough to leave the whole attribute empty.
    for (const auto& [style, weight] : {std::pair(static_cast<FontStyle>(7), FontWeight::Bold),
                                        std::pair(FontStyle::Italic, static_cast<FontWeight>(7))}) {
        auto box = std::make_unique<CasellaTxt>();
        SystemFont font = box->GetFont();
        font.style = style;
        font.weight = weight;
        box->SetFont(font);
        pages.AddCasella(std::move(box), 1);
    }
    std::string written;
    xml::SaveXML(written, pages);
    // The two boxes are written alike, so each check includes what follows its box: another box
    // after the first, the end of the page after the second.
    EXPECT_THAT(written, HasSubstr(R"(FONTSTYLE="" FONTSIZE="20" >)"
                                   "</textbox><textbox "));
    EXPECT_THAT(written, HasSubstr(R"(FONTSTYLE="" FONTSIZE="20" >)"
                                   "</textbox></page>"));
}

// The file already holds the opening tag and a descriptor, and the part is added behind them.
// Failing calls have to leave the file as it was.
TEST(XmlScore, AppendsAPartOfTheScoreToTheFileThatHoldsItsDescriptor)
{
    TestScore score;
    score.AddPart(2, "Piano");
    const TemporaryFolder folder;
    const Path file = folder / "2.part.skf";
    ASSERT_TRUE(WriteFile(file, "<SKF_Part>\n<TDFCID/>"));
    EXPECT_EQ(AppendPartXML(file, 2), static_cast<int>(std::string_view("</SKF_Part>").size()));
    EXPECT_EQ(ReadFile(file), "<SKF_Part>\n<TDFCID/>" + SaveXML(score.Part(2)));
    // There is no part 3 in the score. The answer is -1, and the list of messages below shows that
    // nothing is reported for it.
    EXPECT_EQ(AppendPartXML(file, 3), -1);
    {
        // The failing disk lasts for this block alone, so the later writes work again.
        const FailingDisk disk;
        EXPECT_EQ(AppendPartXML(file, 1), -1);
    }
    EXPECT_EQ(ReadFile(file), "<SKF_Part>\n<TDFCID/>" + SaveXML(score.Part(2)));
    // Two calls have failed but there is one message, that of the disk.
    EXPECT_THAT(score.prompts.messages, ElementsAre("Can't open file"));

    // A part that sings the words of a lyric component names it, as the package gives it.
    struct Singing : ScorePackage {
        // Stands in for the package that knows which lyric component belongs to a part. The part
        // named Piano gets an identifier, the others an empty text.
        std::string GetLyricId(const Spartito& part) override
        {
            return part.GetNome() == "Piano" ? "0000100000A1" : "";
        }
    } package;
    // The package is in force while this object lives. AppendPartXML then finds the lyric by
    // itself, whereas the SaveXML used for comparison is given the identifier directly.
    const Provide<ScorePackage> providing{package};
    ASSERT_TRUE(WriteFile(file, "<SKF_Part>\n<TDFCID/>"));
    EXPECT_GT(AppendPartXML(file, 2), 0);
    EXPECT_EQ(ReadFile(file), "<SKF_Part>\n<TDFCID/>" + SaveXML(score.Part(2), "0000100000A1"));
    // The lyric comes last in the tag, after the count of staves that a part with two staves has.
    EXPECT_THAT(*ReadFile(file), HasSubstr(R"( NUMBEROFSTAFFS="2" LYRIC="0000100000A1"><origin )"));
}

TEST(XmlScore, APartThatAnotherProgramAppendsMeanwhileIsKeptBeforeThisOne)
{
    TestScore score;
    score.AddPart(2, "Piano");
    const TemporaryFolder folder;
    const Path file = folder / "parts.skf";
    ASSERT_TRUE(WriteFile(file, "<SKF_Part>"));
    {
        // A second append to the same file is set going during the first. Both must report
        // success, and the file must hold both parts whole, part 2 before part 1; an append that
        // wrote back an old copy of the file would lose one of them.
        SaveMeanwhile other([&] { return AppendPartXML(file, 1) > 0; });
        ASSERT_GT(AppendPartXML(file, 2), 0);
        // The other append has to be finished before the file is read for the comparison.
        ASSERT_TRUE(other.Await());
    }
    EXPECT_EQ(ReadFile(file), "<SKF_Part>" + SaveXML(score.Part(2)) + SaveXML(score.Part(1)));
}

// The counterpart to appending: the lyric is handed in by the caller here, and the main body is
// saved the same way. Both go behind a descriptor that is already in the file.
TEST(XmlScore, SavesAPartNamingItsLyricAndTheMainBodyAfterTheDescriptorsOfTheirFiles)
{
    TestScore score;
    score.AddPart(2, "Voice");
    const TemporaryFolder folder;
    const Path part = folder / "2.voice.skf";
    const Path main = folder / "main.skf";
    ASSERT_TRUE(WriteFile(part, "<SKF_Part>\n<TDFCID/>") && WriteFile(main, "<SKF_Main>\n<TDFCID/>"));
    const std::string body = SaveXML(score.Part(2), "0000100000A1");
    EXPECT_THAT(body, testing::StartsWith(R"(<score ID="2" TYPE="NORMAL" INSTRUMENT="Voice" )"));
    EXPECT_THAT(body, HasSubstr(R"( LYRIC="0000100000A1"><origin )"));
    EXPECT_EQ(SavePartXML(part, 2, "0000100000A1"), static_cast<int>(std::string_view("</SKF_Part>").size()));
    EXPECT_EQ(ReadFile(part), "<SKF_Part>\n<TDFCID/>" + body);
    // Parts count from 1, so 0 names none and the answer is -1. No message is shown for it, as the
    // single one at the end shows.
    EXPECT_EQ(SavePartXML(part, 0, {}), -1);

    const std::string whole = SaveXML(CurPartitura());
    // Given a path, SaveXML writes the current score to that file and answers the length of the
    // closing tag. Given a score, it returns the text, as for the expected value above.
    EXPECT_EQ(SaveXML(main), static_cast<int>(std::string_view("</SKF_Main>").size()));
    EXPECT_EQ(ReadFile(main), "<SKF_Main>\n<TDFCID/>" + whole);
    EXPECT_THAT(*ReadFile(main), testing::EndsWith("</SKF_Main>"));
    {
        const FailingDisk disk;
        EXPECT_EQ(SaveXML(main), -1);
    }
    // The failed save must not have cut or emptied the file that was there.
    EXPECT_EQ(ReadFile(main), "<SKF_Main>\n<TDFCID/>" + whole);
    EXPECT_THAT(score.prompts.messages, ElementsAre("Can't open file"));
}

TEST(XmlScore, ReadsCountsAsNumbersAndReportsEachNoteOfAChordOfNoValue)
{
    TestScore score;
    // The count 012 with a blank before it is read as the decimal number 12, not as an octal one.
    // The chord of unknown value D3 has two notes, and the repeat sign in layer 2 has a count of 3
    // of its own.
    const auto loaded = LoadXML("part", PartWith(Layer1(R"(<rest ID="1" DURATION="DGENERIC" MEASURES=" 012"/>)"
                                                        R"(<chord ID="2" DURATION="D3"><chordnote ID="1" HEIGHT="2"/>)"
                                                        R"(<chordnote ID="2" HEIGHT="4"/></chord>)") +
                                                 R"(<layer NUMBER="2"><repetition ID="1" TYPE="MEASURE" MEASURES="3"/>)"
                                                 "</layer>"));
    // The count of a multi-measure rest and that of a measure repeat in the same measure are kept apart.
    EXPECT_THAT(FileOf(*loaded->parts.at(0).part),
                HasSubstr(R"(<rest ID="1" DURATION="DGENERIC" MEASURES="12" HEIGHT="0">)"));
    EXPECT_THAT(FileOf(*loaded->parts.at(0).part), HasSubstr(R"(MEASURES="3")"));
    const std::string report = "not implemented\nelement: chordnote\nattribute: DURATION=D3";
    // The message names the chord's notes and not the chord, and it comes once for each of them,
    // which makes two equal messages here.
    EXPECT_THAT(score.prompts.messages, ElementsAre(report, report));
}

// What a file puts inside a chord's note but belongs to the chord as a whole goes to the chord; a chord takes no
// colour of its own.
TEST(XmlScore, DotsAndSpacingWithinAChordNoteGoToTheChord)
{
    TestScore score;
    // The first note has two dots and a spacing inside it, the second has a colour, and the chord
    // itself asks for colour 3.
    const auto loaded = LoadXML("part", PartWith(Layer1(R"(<chord ID="1" DURATION="D1_4" COLOR="3">)"
                                                        R"(<chordnote ID="1" HEIGHT="2"><augmentation DOTS="2"/>)"
                                                        R"(<userspacing SPACEMAIN="7"/></chordnote>)"
                                                        R"(<chordnote ID="2" HEIGHT="4" COLOR="5"/></chord>)")));
    Battuta& measure = *loaded.value().parts.at(0).part->GetMeasures().At(1);
    const Figura& chord = *measure.GetLayer(0).GetFigures().GetFirst();
    EXPECT_EQ(chord.GetDots(), 2);
    EXPECT_EQ(chord.Spacings()[LayoutSlot::Main].user, 7);
    EXPECT_EQ(chord.GetColor(), kForeColor);
    std::vector<std::pair<int, int>> notes;
    // Pairs of dots and colour. The dots given inside the first note apply to the chord and so to
    // both notes. The chord's colour 3 reaches neither of them: the first keeps the default and
    // the second has the 5 that it gives itself.
    for (const Figura& note : chord.GetMembers())
        notes.emplace_back(note.GetDots(), static_cast<int>(note.GetColor()));
    EXPECT_THAT(notes, ElementsAre(std::pair(2, static_cast<int>(kForeColor)), std::pair(2, 5)));
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

TEST(XmlScore, AHighlightedFigureIsWrittenInItsOwnColour)
{
    TestScore score;
    score.Write("C4/2 D4/2");
    score.editor.Redraw();
    Nota& note = score.Note(1, 0);
    // The green is set before the highlight, and the writer has to put out the colour from before.
    // The second note is highlighted without any colour of its own.
    note.SetColor(Color::Green);
    note.Highlight();
    score.Note(1, 1).Highlight();
    const std::string file = FileOf(score.Part());
    // The green note is written with 5. The value 11 must not appear for either note, although
    // both are highlighted at the time of saving.
    EXPECT_THAT(file, HasSubstr("COLOR=\"5\""));
    EXPECT_THAT(file, Not(HasSubstr("COLOR=\"11\"")));
}

TEST(XmlScore, ChangesOfClefAndKeyKeepTheirSignsAndSpacing)
{
    TestScore score;
    score.Write("C4/1");
    Layer& layer = score.Measure(1).GetLayer(0);
    // A clef and a key signature are added as figures within the layer, behind the note. Such
    // changes can bear signs and spacing like notes, which is what must survive the round trip.
    Figura& clef = layer.AddFigura(std::make_unique<Chiave>(Kind::CBasso, true));
    ASSERT_TRUE(score.Apply(MakeCommand(Cmd::Annotation, {}, "left hand"), clef));
    ASSERT_TRUE(score.Apply(Cmd::Breath, clef));
    // One of the four spacings is set. The expected element below then has the attribute for the
    // part alone, without the others.
    layer.AddFigura(std::make_unique<ArmaturaChiave>(1)).Spacings()[LayoutSlot::Part].user = 300;

    const ScoreContent loaded = Load(FilesOf(CurPartitura()));
    // The comparison of descriptions also covers what the written text might leave out; comparing
    // files would miss that.
    EXPECT_EQ(Describe(loaded), Describe(CurPartitura()));
    EXPECT_THAT(FilesOf(loaded).front(), HasSubstr(R"(<userspacing SPACEPART="300"/></changekeysignature>)"));
}

TEST(XmlScore, NewNotesAreNumberedAboveTheMembersOfBeams)
{
    TestScore score;
    // The beam has number 1, but its members have 8 and 5. The next number must be one above the
    // highest of all, so 9; going by the figures of the layer alone would give 2.
    const auto loaded =
        LoadXML("part", PartWith(Layer1(R"(<beam ID="1">)" + Note(8, "D1_8") + Note(5, "D1_8") + "</beam>")));
    Layer& layer = loaded->parts.at(0).part->GetMeasures().At(1)->GetLayer(0);
    EXPECT_EQ(layer.AddFigura(std::make_unique<Nota>(Kind::NCroma)).GetSeqNumber(), 9);
}

TEST(XmlScore, FiguresKeepTheNumbersOfTheFileInWhateverOrder)
{
    TestScore score;
    // The numbers 5 and 3 stand in falling order. They are kept as they are and not sorted or
    // renumbered, and a new note gets 6, one above the highest and not above the last.
    const auto loaded = LoadXML("part", PartWith(Layer1(Note(5) + Note(3))));
    Layer& layer = loaded->parts.at(0).part->GetMeasures().At(1)->GetLayer(0);
    EXPECT_EQ(layer.GetFigures().GetAt(0)->GetSeqNumber(), 5);
    EXPECT_EQ(layer.GetFigures().GetAt(1)->GetSeqNumber(), 3);
    EXPECT_EQ(layer.AddFigura(std::make_unique<Nota>(Kind::NCroma)).GetSeqNumber(), 6);
}

TEST(XmlScore, AReportOfAValueThatTheFormatLacksIsCutShort)
{
    TestScore score;
    // The fixed beginning of the message takes 50 characters. With a limit of 199, that leaves
    // room for 149 of the 300 digits.
    const std::string value(300, '7');
    // The note of unknown value is dropped, but the file as a whole is accepted.
    ASSERT_TRUE(LoadXML("part", PartWith(Layer1(Format(R"(<note ID="1" DURATION="%s" HEIGHT="2"/>)", value)))));
    ASSERT_EQ(score.prompts.messages.size(), 1);
    EXPECT_EQ(score.prompts.messages[0],
              ("not implemented\nelement: note\nattribute: DURATION=" + value).substr(0, 199));
}

/// As another program might write it: each list numbered apart, measures keyed by tens, spanners before the measures,
/// ends in reverse, a number given twice, two spanners with an end that is not there and one from a note to itself.
const char* const kForeignSpanners = R"(<SKF_Part><score ID="1">
<horizontal ID="4" TYPE="SLUR" UPDOWN="UP">
  <address MEASURE="20" LAYER="1" FIGURE="1"/><address MEASURE="10" LAYER="1" FIGURE="3"/></horizontal>
<measure ID="10"><layer NUMBER="1">
  <note ID="1" DURATION="D1_4" HEIGHT="1"/>
  <beam ID="2"><note ID="1" DURATION="D1_8" HEIGHT="11"/><note ID="2" DURATION="D1_8" HEIGHT="12"/>
    <note ID="3" DURATION="D1_8" HEIGHT="13"/><note ID="4" DURATION="D1_8" HEIGHT="14"/></beam>
  <note ID="3" DURATION="D1_4" HEIGHT="3"/></layer></measure>
<measure ID="20"><layer NUMBER="1">
  <note ID="1" DURATION="D1_2" HEIGHT="20"/>
  <beam ID="2"><note ID="1" DURATION="D1_8" HEIGHT="21"/>
    <chord ID="2" DURATION="D1_8"><chordnote ID="1" HEIGHT="22"/><chordnote ID="2" HEIGHT="24"/></chord></beam>
  </layer></measure>
<horizontal ID="1" TYPE="SLUR" UPDOWN="UP">
  <address MEASURE="10" LAYER="1" FIGURE="1"/><address MEASURE="10" LAYER="1" FIGURE="3"/></horizontal>
<horizontal ID="1" TYPE="CRESCENDO" UPDOWN="DOWN">
  <address MEASURE="10" LAYER="1" FIGURE="2" CHORD.OR.BEAM="3"/>
  <address MEASURE="10" LAYER="1" FIGURE="2" CHORD.OR.BEAM="4"/></horizontal>
<horizontal ID="2" TYPE="SLUR" UPDOWN="DOWN">
  <address MEASURE="20" LAYER="1" FIGURE="2" CHORD.OR.BEAM="1"/>
  <address MEASURE="30" LAYER="1" FIGURE="1"/>
  <address MEASURE="20" LAYER="1" FIGURE="2" CHORD.OR.BEAM="2" CHORD.IN.BEAM="2"/></horizontal>
<horizontal ID="3" TYPE="SLUR" UPDOWN="UP"><address MEASURE="20" LAYER="1" FIGURE="1"/></horizontal>
<horizontal ID="5" TYPE="TIE" UPDOWN="UP">
  <address MEASURE="10" LAYER="1" FIGURE="1"/><address MEASURE="30" LAYER="1" FIGURE="1"/></horizontal>
<horizontal ID="6" TYPE="SLUR" UPDOWN="UP">
  <address MEASURE="10" LAYER="1" FIGURE="3"/><address MEASURE="10" LAYER="1" FIGURE="3"/></horizontal>
</score></SKF_Part>)";

TEST(XmlScore, FindsTheEndsOfSpannersByTheNumbersOfTheFile)
{
    // The heights in the file all differ, so the staff step of an end tells which note was found.
    // The defaulted comparison lets whole lists be compared at once.
    struct Joined {
        Kind kind;
        int number, from, to;
        bool operator==(const Joined&) const = default;
    };
    TestScore score;
    std::optional<LoadedFile> loaded = LoadXML("foreign.skf", kForeignSpanners);
    ASSERT_TRUE(loaded);
    std::vector<Joined> joined;
    for (const IntEsteso& spanner : loaded->parts.at(0).part->GetSpanners())
        joined.push_back({spanner.GetKind(), spanner.GetId(), spanner.GetStartFigure()->GetStaffStep(),
                          spanner.GetEndFigure()->GetStaffStep()});
    // The slur numbered 4 has its ends reversed in the file and comes out running forward, from 3
    // to 20. The second spanner numbered 1 gets a free number: 4 and 1 are taken, so it becomes 5.
    // In the last one the address in measure 30 finds nothing, and the one after it reaches the
    // second note of a chord inside a beam, at height 24.
    EXPECT_EQ(joined, (std::vector<Joined>{{Kind::Legatura, 4, 3, 20},
                                           {Kind::Legatura, 1, 1, 3},
                                           {Kind::Forcella, 5, 13, 14},
                                           {Kind::Legatura, 2, 21, 24}}));

    // One message for the file, with each spanner that it loses.
    ASSERT_THAT(score.prompts.messages, ElementsAre(HasSubstr("foreign.skf")));
    const std::string& message = score.prompts.messages.front();
    // Number 3 has one address, number 5 ends in a measure that does not exist, and number 6
    // begins and ends at the same note. All three are quoted in the one message.
    EXPECT_THAT(message, HasSubstr(R"(<horizontal ID="3" TYPE="SLUR" UPDOWN="UP">)"));
    EXPECT_THAT(message, HasSubstr(R"(<horizontal ID="5" TYPE="TIE" UPDOWN="UP">)"));
    EXPECT_THAT(message, HasSubstr(R"(<address MEASURE="30" LAYER="1" FIGURE="1"/>)"));
    EXPECT_THAT(message, HasSubstr(R"(<horizontal ID="6" TYPE="SLUR" UPDOWN="UP">)"));

    // Saved in the program's own numbering, they come back as they are.
    const std::string saved = FileOf(*loaded->parts.at(0).part);
    // Reading the saved text must neither change a byte nor add a message, as the count after it
    // confirms.
    EXPECT_EQ(FileOf(*LoadXML("saved.skf", saved)->parts.at(0).part), saved);
    EXPECT_EQ(score.prompts.messages.size(), 1);
}

TEST(XmlScore, AnAddressNamesItsFigureAsTheMeasureLooksItUp)
{
    // Numbers count by their low 16 bits, and a layer that no measure has is the first.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {R"(FIGURE="2" CHORD.OR.BEAM="3" CHORD.IN.BEAM="0")", 13},
        {R"(FIGURE="2" CHORD.OR.BEAM="65539")", 13},
        {R"(FIGURE="65538" CHORD.OR.BEAM="4")", 14},
        {R"(FIGURE="3" CHORD.OR.BEAM="2")", 7},
        {R"(FIGURE="2" CHORD.OR.BEAM="65536")", std::nullopt},
        {R"(FIGURE="2" CHORD.OR.BEAM="5")", std::nullopt},
    };
    // The low 16 bits of 65539 are 3, so the address reaches the third note of the beam, at height
    // 13. In the same way 65538 means figure 2. From 65536 remains 0, which names no member, and a
    // fifth member does not exist; in both cases there is no end.
    for (const auto& [address, step] : cases) {
        // The figures are all in layer 1. The numbers 0 and 13 belong to no layer and are taken
        // for the first, so the three rounds have to give the same result.
        for (const char* layer : {"1", "0", "13"}) {
            TestScore score;
            const std::string file = Format(R"(<SKF_Part><score ID="1"><measure ID="4"><layer NUMBER="1">)"
                                            R"(<note ID="1" DURATION="D1_4" HEIGHT="1"/><beam ID="2">)"
                                            R"(<note ID="1" DURATION="D1_8" HEIGHT="11"/>)"
                                            R"(<note ID="2" DURATION="D1_8" HEIGHT="12"/>)"
                                            R"(<note ID="3" DURATION="D1_8" HEIGHT="13"/>)"
                                            R"(<note ID="4" DURATION="D1_8" HEIGHT="14"/></beam>)"
                                            R"(<chord ID="3" DURATION="D1_4"><chordnote ID="1" HEIGHT="5"/>)"
                                            R"(<chordnote ID="2" HEIGHT="7"/></chord></layer></measure>)"
                                            R"(<horizontal ID="1" TYPE="SLUR" UPDOWN="UP">)"
                                            R"(<address MEASURE="4" LAYER="1" FIGURE="1"/>)"
                                            R"(<address MEASURE="4" LAYER="%s" %s/></horizontal></score></SKF_Part>)",
                                            layer, address);
            const std::optional<LoadedFile> loaded = LoadXML("part", file);
            ASSERT_TRUE(loaded);
            const ListaIntEst& spanners = loaded->parts.at(0).part->GetSpanners();
            // A slur whose second end is not found is left out of the part, so an empty list
            // stands for no end.
            const std::optional<int> end = spanners.GetCount() == 0
                                               ? std::nullopt
                                               : std::optional(spanners.begin()->GetEndFigure()->GetStaffStep());
            EXPECT_EQ(end, step) << address << " in layer " << layer;
            if (end) {
                // The measure is the first of its part but has number 4 in the file, and both ends
                // must point to it. An address goes by the number while this lookup goes by
                // position.
                const Battuta* measure = loaded->parts.at(0).part->GetMeasures().At(1);
                EXPECT_EQ(spanners.begin()->GetBattEstremo(1), measure);
                EXPECT_EQ(spanners.begin()->GetBattEstremo(2), measure);
            }
        }
    }
}

TEST(XmlScore, ALaterAddressMovesTheEndAndSpannersThatTheFileLeavesUnnumberedAreAllKept)
{
    // Numbers 1 to 3 exist in the file below; 9 is used for an address that names no figure.
    const auto address = [](int figure) { return Format(R"(<address MEASURE="1" LAYER="1" FIGURE="%d"/>)", figure); };
    // The element is kept without its closing tag, which is added when the file is put together.
    // The heights of the notes equal their numbers, so the ends can be checked by staff step.
    struct Case {
        std::string element;
        int number, from, to;
    };
    // Every address after the first that names a figure gives the end; one that names none changes nothing.
    const Case cases[] = {
        {R"(<horizontal ID="5" TYPE="WAVE" UPDOWN="UP">)" + address(1) + address(2) + address(3), 5, 1, 3},
        {R"(<horizontal ID="6" TYPE="WAVE" UPDOWN="UP">)" + address(1) + address(3) + address(9), 6, 1, 3},
        {R"(<horizontal ID="7" TYPE="WAVE" UPDOWN="UP">)" + address(1) + address(9) + address(2), 7, 1, 2},
        // A file that numbers none of its spanners loses none of them.
        {R"(<horizontal TYPE="SLUR" UPDOWN="UP">)" + address(1) + address(2), 8, 1, 2},
        {R"(<horizontal ID="0" TYPE="SLUR" UPDOWN="UP">)" + address(2) + address(3), 9, 2, 3},
        {R"(<horizontal ID="-4" TYPE="SLUR" UPDOWN="UP">)" + address(1) + address(3), 10, 1, 3},
    };
    std::string spanners;
    for (const Case& row : cases)
        spanners += row.element + "</horizontal>";
    TestScore score;
    const std::optional<LoadedFile> loaded =
        LoadXML("part", PartWith(Layer1(R"(<note ID="1" DURATION="D1_4" HEIGHT="1"/>)"
                                        R"(<note ID="2" DURATION="D1_4" HEIGHT="2"/>)"
                                        R"(<note ID="3" DURATION="D1_4" HEIGHT="3"/>)"),
                                 spanners));
    ASSERT_TRUE(loaded);
    const ListaIntEst& read = loaded->parts.at(0).part->GetSpanners();
    // The signed size matches the type of the count. The test stops here if a spanner is missing,
    // as the loop would otherwise step past the end of the list.
    ASSERT_EQ(read.GetCount(), std::ssize(cases));
    auto spanner = read.begin();
    // Spanners are read in file order, so rows and spanners can be walked side by side. Those with
    // no number, 0 or -4 get the next free ones after 5, 6 and 7, which are 8, 9 and 10.
    for (const Case& row : cases) {
        EXPECT_EQ(std::tuple(spanner->GetId(), spanner->GetStartFigure()->GetStaffStep(),
                             spanner->GetEndFigure()->GetStaffStep()),
                  std::tuple(row.number, row.from, row.to))
            << row.element;
        ++spanner;
    }
    // The next number follows the highest given out, 10, and so a new spanner cannot clash with
    // one from the file.
    EXPECT_EQ(read.GetNextNum(), 11);
    EXPECT_THAT(score.prompts.messages, IsEmpty());
}

TEST(XmlScore, EveryKindOfSpannerComesBackAsItWasWritten)
{
    // Makes a part with two notes and one spanner between them, so that rows differ in the
    // attributes alone.
    const auto spannerOf = [](const std::string& attributes) {
        return PartWith(Layer1(Note(1) + Note(2)),
                        R"(<horizontal ID="1" )" + attributes +
                            R"(><address MEASURE="1" LAYER="1" FIGURE="1"/><address MEASURE="1" LAYER="1" FIGURE="2"/>)"
                            "</horizontal>");
    };
    for (const char* type :
         {"WAVE",   "TRILL", "ARROW",    "PIANOPEDAL", "SLUR",      "SLURDASH",  "SLURDOT", "TIE",        "TIEDASH",
          "TIEDOT", "BEND",  "BENDDASH", "BENDDOT",    "CRESCENDO", "CREDASH",   "CREDOT",  "DIMINUENDO", "DIMDASH",
          "DIMDOT", "OCTVA", "OCTBA",    "QUINDMA",    "QUINDBA",   "CHANGEREF", "TUPLE"}) {
        TestScore score;
        // The expected piece ends with the side, as the attributes after it depend on the type.
        const std::string written = Format(R"(<horizontal ID="1" TYPE="%s" UPDOWN="DOWN" )", type);
        EXPECT_THAT(FileOf(*LoadXML("part", spannerOf(Format(R"(TYPE="%s" UPDOWN="DOWN")", type)))->parts.at(0).part),
                    HasSubstr(written));
        EXPECT_THAT(score.prompts.messages, IsEmpty()) << type;
    }

    // Here the details of single types are compared. The knots of a slur are kept when both are
    // given and dropped when there is one. Of the reference B2 the first character remains.
    // Offsets are written with two decimals and at least five characters, which is why 1.5 has a
    // blank before it and -2 has none.
    const std::pair<const char*, const char*> details[] = {
        {R"(TYPE="SLUR" UPDOWN="UP" KNOT1="12.5" KNOT2="-3")", R"( KNOT1="12.500000" KNOT2="-3.000000">)"},
        {R"(TYPE="SLUR" UPDOWN="UP" KNOT1="12.5")", R"(UPDOWN="UP"  ><address)"},
        {R"(TYPE="TUPLE" UPDOWN="DOWN" TUPLENUMBER="3" TUPLELINE="FALSE")", R"(TUPLENUMBER="3" TUPLELINE="FALSE")"},
        {R"(TYPE="TUPLE" UPDOWN="DOWN" TUPLENUMBER="5" TUPLELINE="TRUE")", R"(TUPLENUMBER="5" TUPLELINE="TRUE"  >)"},
        {R"(TYPE="CHANGEREF" UPDOWN="UP" REFNUMBER="B2")", R"(REFNUMBER="B")"},
        {R"(TYPE="WAVE" UPDOWN="UP" MAINDX="1.5" PPARTDYR="-2")", R"(MAINDX=" 1.50"  PPARTDYR="-2.00" >)"},
    };
    for (const auto& [attributes, written] : details) {
        TestScore score;
        EXPECT_THAT(FileOf(*LoadXML("part", spannerOf(attributes))->parts.at(0).part), HasSubstr(written));
    }
}

TEST(XmlScore, RefusesBrokenFilesAndReadsNothingOutsideThem)
{
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "secret", "secret"));
    const std::string whole = ReadSample("xml_score_fuzz/every_symbol.skf");
    // Declares an entity whose content would be another file. A label in the list below refers to
    // it, and such a file must be refused instead of taking in the text of the other.
    const std::string entity = Format(R"(<!DOCTYPE r [<!ENTITY e SYSTEM "file://%s">]>)", (folder / "secret").string());
    // The files are a sample cut in half, a layer number that is too high, a document with no
    // part, the reference to an outside file, and an empty text. The loader's own message must
    // come last for each.
    for (const std::string& file :
         {whole.substr(0, whole.size() / 2), PartWith(R"(<layer NUMBER="99"/>)"), std::string("<SKF_Part/>"),
          entity + PartWith(R"(<label TYPE="TEXT">&e;</label>)"), std::string()}) {
        TestScore score;
        EXPECT_FALSE(LoadXML("1.skf", file)) << file;
        EXPECT_EQ(score.prompts.messages.back(), "Errors loading XML file:1.skf");
    }
    const std::string cut = whole.substr(0, whole.size() / 2);
    TestScore score;
    EXPECT_FALSE(LoadXML("1.skf", cut));
    // For text that is not well-formed, the parser's message comes first and the loader's second.
    // Parsing the same text again gives the expected wording.
    EXPECT_THAT(score.prompts.messages,
                ElementsAre(std::get<XmlError>(ParseXmlTree(cut)).message, "Errors loading XML file:1.skf"));
    // The bracket in this file is valid, but the root element is not closed. The score must not
    // have taken over what was read before the fault.
    EXPECT_FALSE(LoadPartXML(CurPartitura(), R"(<SKF_Main><bracket TYPE="BRACE" STARTPARTID="1" ENDPARTID="1"/>)"));
    EXPECT_THAT(SaveXML(CurPartitura()), Not(HasSubstr("bracket")));
}

/// A part without measures that holds text or elements the reader cannot use would be saved back without them.
TEST(XmlScore, RefusesAPartThatHoldsOnlyWhatItCannotUse)
{
    // The measure is written with escaped signs, so for the parser it is character data and not an
    // element. The part then has text and no measures.
    const std::string textOnly = R"(<SKF_Part><score ID="1" NUMBEROFSTAFFS="1">
        &lt;measure ID="1"&gt;&lt;layer NUMBER="1"&gt;&lt;rest ID="1" DURATION="D1_4"/&gt;
    </score></SKF_Part>)";
    for (const std::string& file :
         {textOnly, std::string(R"(<SKF_Main><score ID="1">some words</score></SKF_Main>)"),
          std::string(R"(<SKF_Part><score ID="1"><staff><words>some words</words></staff></score></SKF_Part>)"),
          std::string(
              R"(<SKF_Part><score ID="1"><Measure ID="1"><Rest DURATION="D1_4"/></Measure></score></SKF_Part>)")}) {
        TestScore score;
        // The root element decides which loader has to read the text, as the two have different
        // functions and different messages.
        const bool main = file.starts_with("<SKF_Main>");
        EXPECT_FALSE(main ? LoadPartXML(CurPartitura(), file) : LoadXML("1.skf", file).has_value()) << file;
        // There is a single message, since the text is well-formed and the parser has no
        // complaint. The loader for the main file is given no name and can show none.
        EXPECT_THAT(score.prompts.messages,
                    ElementsAre(main ? "Errors loading XML file" : "Errors loading XML file:1.skf"));
    }
    // What loses nothing still loads: an empty part, one whose text stands beside its measures, the writing program's
    // mark, and figures within an element that the reader does not know.
    for (const std::string& file :
         {std::string(R"(<SKF_Part><score ID="1"/></SKF_Part>)"),
          std::string(R"(<SKF_Part><score ID="1">  </score></SKF_Part>)"),
          std::string(R"(<SKF_Part><score ID="1"><origin FROM="ELSEWHERE"/></score></SKF_Part>)"),
          PartWith(Layer1(R"(<rest ID="1" DURATION="D1_4"/>)"), "stray words"),
          std::string(R"(<SKF_Part><score ID="1"><staff><rest ID="1" DURATION="D1_4"/></staff></score></SKF_Part>)")}) {
        TestScore score;
        EXPECT_TRUE(LoadXML("1.skf", file)) << file;
        EXPECT_THAT(score.prompts.messages, IsEmpty());
    }
}

// Each loader closes its report of a file that failed with a box of its own, which belongs to no window.
TEST(XmlScore, EachLoaderEndsItsReportWithABoxOfItsOwn)
{
    // Each entry does its own load and checks that it failed, then gives the text and the caption
    // of the box that must close the report.
    struct Case {
        std::function<void()> load;
        const char* message;
        const char* caption;
    };
    const Case cases[] = {
        {[] { EXPECT_FALSE(LoadXML("1.skf", "<SKF_Part>")); }, "Errors loading XML file:1.skf", "Load XML"},
        {[] { EXPECT_FALSE(LoadPartXML(CurPartitura(), "<SKF_Main>")); }, "Errors loading XML file", "Load XML"},
        {[] {
             // An assertion that stops the test returns from this function alone, which it can do
             // because the function has no result. The loop goes on and then checks the messages.
             ASSERT_TRUE(WriteFile(GetClipboardPath(), "<SKF_Part>"));
             EXPECT_FALSE(LoadClipboardXML().clean);
         },
         "Errors loading Clipboard", "Message"},
    };
    for (const auto& [load, message, caption] : cases) {
        TestScore score;
        load();
        // Without any message the calls to back() below would be undefined, so the test stops here
        // in that case.
        ASSERT_FALSE(score.prompts.messages.empty()) << message;
        // The last message is compared and no more, because the parser's own may stand before it.
        EXPECT_EQ(score.prompts.messages.back(), message);
        EXPECT_EQ(score.prompts.captions.back(), caption) << message;
        EXPECT_TRUE(score.prompts.alone.back()) << message;
    }
}

TEST(XmlScore, TheClipboardHoldsAPartAndSurvivesAFailedCopy)
{
    // The name of the part holds a control character that XML 1.0 does not allow. The copy has to
    // be readable nevertheless and give the same text when written again.
    TestScore score(1, "control\x01 characters");
    score.Write("C4/4 D4+F4/2. | r/1");
    ASSERT_TRUE(WriteClipboard(score.Part()));
    const std::string copied = FileOf(score.Part());
    // The clipboard file is the text of a saved part with an XML declaration in front.
    EXPECT_EQ(ReadFile(GetClipboardPath()), R"(<?xml version="1.0" encoding="UTF-8"?>)" + copied);
    {
        const FailingDisk disk;
        // The second copy fails before it can replace the first, so the read that follows must
        // still find the part copied earlier.
        EXPECT_FALSE(WriteClipboard(score.AddPart()));
    }
    ClipboardPart read = LoadClipboardXML();
    EXPECT_TRUE(read.clean);
    EXPECT_EQ(FileOf(*read.part), copied);

    std::filesystem::remove(GetClipboardPath());
    score.prompts.messages.clear();
    read = LoadClipboardXML();
    EXPECT_FALSE(read.part);
    EXPECT_FALSE(read.clean);
    // When the clipboard file is missing, the message with its path comes first, and the closing
    // message of the loader follows as for any other failure.
    EXPECT_THAT(score.prompts.messages,
                ElementsAre("Cannot open " + GetClipboardPath().string(), "Errors loading Clipboard"));
}

// Two programs running at once each paste what they copied themselves.
TEST(XmlScore, EachRunningProgramPastesWhatItCopied)
{
    TestScore score(1, "Flute");
    score.Write("C4/4 D4/4 E4/2");
    ASSERT_TRUE(WriteClipboard(score.Part()));
    // The child process starts with the same memory, and so has whatever the parent knows of its
    // clipboard. It still has to end up with a clipboard of its own.
    const pid_t other = fork();
    if (other == 0) {
        TestScore theirs(1, "Oboe");
        theirs.Write("r/1");
        // Leaving by _exit skips the exit handlers and destructors, so the child neither finishes
        // the test run a second time nor clears away what the parent still uses. The result of its
        // copy travels in the exit status.
        _exit(WriteClipboard(theirs.Part()) ? 0 : 1);
    }
    int status = -1;
    // Waiting makes sure that the other copy is complete before the parent pastes; otherwise the
    // test could pass without any overlap in use.
    ASSERT_EQ(waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other program copied its part";
    const ClipboardPart read = LoadClipboardXML();
    ASSERT_TRUE(read.part);
    EXPECT_EQ(read.part->GetNome(), "Flute");
    EXPECT_EQ(FileOf(*read.part), FileOf(score.Part()));
}

// A fault after the part's element leaves the part whole; one within it leaves nothing.
TEST(XmlScore, TheClipboardKeepsAPartThatItsFileCompletedBeforeAFault)
{
    TestScore score;
    score.Write("C4/4 D4/2. | r/1");
    const std::string whole = R"(<?xml version="1.0" encoding="UTF-8"?>)" + FileOf(score.Part());
    // The position just behind the closing tag of the score element. Everything up to there makes
    // a complete part.
    const std::size_t end = whole.find("</score>") + std::string("</score>").size();
    // Two texts go on behind the part, one with an element that is not closed and one with an
    // attribute without quotes; the part is kept. The other two break off one character before its
    // end and before the end of the first measure, and nothing is kept.
    const std::pair<std::string, bool> cases[] = {
        {whole.substr(0, end) + "<printpages>", true},
        {whole.substr(0, end) + "<page NUMBER=1/>", true},
        {whole.substr(0, end - 1), false},
        {whole.substr(0, whole.find("</measure>")), false},
    };
    for (const auto& [file, kept] : cases) {
        SCOPED_TRACE(file);
        // One score serves all rows, so the messages of the row before have to go.
        score.prompts.messages.clear();
        ASSERT_TRUE(WriteFile(GetClipboardPath(), file));
        const ClipboardPart read = LoadClipboardXML();
        // The result is not clean in any of the rows, even where the part is whole. A caller has
        // to look at the part and this flag separately.
        EXPECT_FALSE(read.clean);
        ASSERT_EQ(read.part != nullptr, kept);
        if (kept) {
            EXPECT_EQ(FileOf(*read.part), FileOf(score.Part()));
        }
        EXPECT_THAT(score.prompts.messages,
                    ElementsAre(std::get<XmlError>(ParseXmlTree(file)).message, "Errors loading Clipboard"));
    }
}

/// The format has no place for signs on repeat signs or for a second meter in a measure, and has
/// the count over a measure only as an attribute of its rest or repeat sign.
std::string PruneAndDescribe(ScoreContent& score)
{
    // The score passed in is changed and not a copy of it. A caller that prunes the current score
    // goes on with the pruned one.
    for (Spartito& part : score.parts) {
        for (Battuta& measure : part.GetMeasures()) {
            measure.SetSign(MeasureSlot::Count, nullptr);
            // The first staff keeps its meter, and the others are given that of the measure, so
            // that both sides of a comparison agree on what the file cannot tell.
            for (int staff = 1; staff < measure.GetNumPentagrammi(); ++staff)
                measure.GetIntestazione(staff).SetMeter(measure.GetMeter());
            for (Figura* figure : measure.GetNested()) {
                // Each pass clears the slot of the first sign that is left, until the list is
                // empty. The first sign is fetched anew every time because the removal changes the
                // list.
                while (IsRepeatSign(figure->GetKind()) && !figure->GetSigns().IsEmpty())
                    figure->RemoveSigns(figure->GetSigns().GetFirst()->GetSlot());
            }
        }
    }
    return Describe(score);
}

// Makes a copy of a score by way of its saved files. The words are not in those files, so the
// lyrics of each part go through the lyric format separately and are attached to the copy.
ScoreContent Reloaded(const ScoreContent& score)
{
    ScoreContent loaded = Load(FilesOf(score));
    for (const Spartito& part : score.parts) {
        // Parts are matched by number. The words are read against the copied part, because they
        // have to be linked to its notes and not to those of the original.
        Spartito& copy = *loaded.parts.GetSpartito(part.GetNumero());
        copy.GetLyrics() = ReadLyr(SalvaLyr(part.GetLyrics(), {part.GetNumero()}).value(), &copy).value();
    }
    return loaded;
}

// The parameter is the seed of the random editor, so a failing run can be repeated by its number.
class RandomXmlScore : public testing::TestWithParam<unsigned> {};

TEST_P(RandomXmlScore, ComesBackWholeAndSavesTheSameBytes)
{
    TestScore score(2);
    score.Write("C4/8 D4 E4 F4 G4+B4/4 r | C5/2 D5/16 E5 F5 G5 r/4 | E4/1");
    ASSERT_TRUE(score.Part().GetLyrics().LinkLyricText("[a-b c_ %d e--f] g/h i j", score.Part()));
    RandomEditor user(score.editor, GetParam());
    // Of the 400 steps every fiftieth is followed by a full check, which makes eight for each
    // seed.
    for (int step = 1; step <= 400; ++step) {
        user.Step();
        if (step % 50 != 0)
            continue;
        // Random edits may have shown messages of their own. The list is emptied so that the check
        // below covers the saving and loading alone.
        score.prompts.messages.clear();
        ScoreContent loaded = Reloaded(CurPartitura());
        // This has to come before the pruning, which changes both scores and would hide a
        // difference in the files.
        ASSERT_EQ(FilesOf(loaded), FilesOf(CurPartitura())) << step;
        // Equal files alone would not show what the writer leaves out.
        ASSERT_EQ(PruneAndDescribe(loaded), PruneAndDescribe(CurPartitura())) << step;
        ASSERT_THAT(score.prompts.messages, IsEmpty());
    }

    const TemporaryFolder folder;
    // An outside program reads each file, so that an error shared by the writer and the reader
    // here does not pass. It must be installed for the test to succeed, and its exit status is 0
    // for a well-formed file.
    for (const std::string& file : FilesOf(CurPartitura())) {
        ASSERT_TRUE(WriteFile(folder / "file.xml", file));
        EXPECT_EQ(std::system(("xmllint --noout " + (folder / "file.xml").string()).c_str()), 0);
    }
}

// The end of the range is not included, so the seeds are 1 to 4.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomXmlScore, testing::Range(1U, 5U));

}  // namespace
}  // namespace partora
