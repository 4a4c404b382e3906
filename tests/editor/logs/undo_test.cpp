/*
 * Tests how logged edits to a small score are taken back and done again, mostly by comparing the
 * whole score's text before and after. The Undoing fixture joins a TestScore to an UndoLogFile:
 * edits go through the score, the log records them, and a test then calls UndoLast for the newest
 * edit or UndoEntry for a chosen one. An undoing is logged too, as entries flagged IsUndo, so
 * undoing those from the newest back repeats the edit. Other tests cover the log's entries, marks,
 * filter, names and files. The last suite runs random edits through the same cycle, once for each
 * seed.
 */
#include "base/directories.h"
#include "base/text.h"
#include "editor/logs/log_file.h"
#include "support/score/test_score.h"
#include "symbols/dita_corde.h"
#include "symbols/figure_text.h"
#include "symbols/intestazione.h"
#include "symbols/value_signs.h"
#include "textformat/score_text.h"

#include <gmock/gmock.h>

#include <map>
#include <random>
#include <regex>
#include <set>

namespace partora {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

/// A beamed group made again takes the next free number, which the ends of spanners on its notes name too.
std::string WithoutGroupNumbers(std::string_view text)
{
    // The second group keeps both leading numbers with their commas, so that groups two and three
    // joined give the same form as the keys collected below. From "ST(3,1,2" come "3,1," and "2",
    // and together "3,1,2".
    static const std::regex kEnd("(ST|END)\\(([0-9]+,[0-9]+,)([0-9]+)");
    // Fills up as the lines go by, so a spanner's end is recognised only when the group it names
    // was read on an earlier line. The measure and layer above hold the last ones seen, since a
    // group's own line gives just its number.
    std::set<std::string> groups;
    std::string measure;
    std::string layer;
    std::string plain;
    for (const std::string_view line : Split(text, '\n')) {
        if (line.starts_with("BM ")) {
            // Reading the number and writing it again leaves bare decimal digits, which is how the
            // regular expression finds it in a spanner's end.
            measure = std::to_string(LeadingInt(line.substr(3)));
        } else if (line.starts_with("\t\tLAYER ")) {
            layer = std::to_string(LeadingInt(line.substr(8)));
        } else if (line.starts_with("\t\tBB ")) {
            // Two tabs, two letters and a space make five characters, so the number starts at
            // index 5. When the digits run to the end of the line, the search gives npos, and
            // substr cuts the huge count down to what is left.
            const std::string_view number = line.substr(5, line.find_first_not_of("0123456789", 5) - 5);
            groups.insert(measure + "," + layer + "," + std::string(number));
            // The space before the number goes with it: "BB 12 x" is kept as "BB x". The order of
            // groups and whatever follows the number therefore still count in a comparison.
            plain.append("\t\tBB").append(line.substr(5 + number.size())).append("\n");
            continue;
        } else if (line.starts_with("BI ")) {
            // The regex iterators and the matches they give point into this string, so the line is
            // copied into a named one that outlives the loop.
            const std::string spanner(line);
            // Marks the first character not yet written out. Each match writes the text up to its
            // third number, then that number or its substitute, and moves the mark behind it.
            auto copied = spanner.cbegin();
            for (auto end = std::sregex_iterator(spanner.begin(), spanner.end(), kEnd); end != std::sregex_iterator();
                 ++end) {
                const std::smatch& found = *end;
                plain.append(copied, found[3].first);
                // With group 3,1,2 known, "ST(3,1,2" becomes "ST(3,1,BB". An end whose three
                // numbers name no group keeps its figure number, so a spanner that came back on
                // the wrong figure still shows as a difference.
                plain += groups.contains(found[2].str() + found[3].str()) ? "BB" : found[3].str();
                copied = found[3].second;
            }
            // Writes what follows the last match, or the whole line when nothing matched.
            plain.append(copied, spanner.cend()).append("\n");
            continue;
        }
        plain.append(line).append("\n");
    }
    return plain;
}

/// The score as its files would keep it, without what its layout alone decides.
std::string ScoreText(TestScore& score)
{
    // Makes the call more than a plain read: the score is redrawn first, so whatever the layout
    // changes has happened before the text is taken. Tests that compare two texts thus compare two
    // scores in the same state of drawing.
    score.editor.Redraw();
    std::string text;
    // The file names go into the text as well, so a file that appears or vanishes makes two scores
    // differ.
    for (const auto& [name, content] : WriteVDS(CurPartitura(), "song.vds"))
        text += name + "\n" + content;
    // After an erasure the next line has moved up to the same position, so the search goes on from
    // there rather than one further.
    for (std::size_t at = text.find("\tNMM "); at != std::string::npos; at = text.find("\tNMM ", at))
        text.erase(at, text.find('\n', at) + 1 - at);
    // The room that the justification gave a layer and each figure follows from how the measure was filled.
    text = std::regex_replace(text, std::regex("(SLY| G| GPV)( -?[0-9]+)+"), "$1");
    // Must come before the lines are split, because the views made below point into this string,
    // which may not change from then on.
    text = WithoutGroupNumbers(text);
    // A spanner that comes back keeps its number, and goes to the end of the list.
    std::vector<std::string_view> lines = Split(text, '\n');
    const auto spanner = [](std::string_view line) { return line.starts_with("BI "); };
    // Sorts each unbroken run of spanner lines by itself. Runs parted by any other line are not
    // mixed, so a spanner that moved from one list to another is still noticed.
    for (auto first = std::ranges::find_if(lines, spanner); first != lines.end();
         first = std::find_if(first, lines.end(), spanner)) {
        const auto last = std::find_if_not(first, lines.end(), spanner);
        // Compares the numbers and not the text, so 9 comes before 10. A spanner that was deleted
        // and came back at the end, as in 1, 3, 2, is put back to 1, 2, 3.
        std::sort(first, last, [](std::string_view a, std::string_view b) {
            return LeadingInt(a.substr(3)) < LeadingInt(b.substr(3));
        });
        first = last;
    }
    // A second string is needed, because the sorted views still point into the first one.
    std::string sorted;
    for (const std::string_view line : lines)
        sorted.append(line).append("\n");
    return sorted;
}

// Gives each test two full measures and an empty log. Measure 1 has figures 0 to 4: two eighths,
// two chords of E4 and G4, and a quarter rest. Measure 2 has figures 0 and 1, both half notes.
// Measures count from 1 and figures from 0 throughout, so Figure(1, 2) is the first chord and
// Figure(1, 4) the rest.
class Undoing : public testing::Test {
protected:
    /// As the master's score does, it marks what an edit made.
    struct MarkingRole : ScoreRole {
        explicit MarkingRole(UndoLogFile& log) : log(log) {}
        void MarkLogged(const EditCommand& command) override { log.MarkLogged(command); }
        UndoLogFile& log;
    };

    Undoing()
    {
        // The role is set before the first edit, so that the marks of all edits go to this log.
        m_score.editor.SetRole(m_marking);
        m_score.Write("C4/8 D4 E4+G4/4 E4+G4 r | A4/2 A4");
        // Drops whatever the writing above logged. From here a test's first edit is entry 0, the
        // numbers used with UndoEntry count from there, and UndoLast cannot reach back into the
        // notes of the fixture.
        m_log.ClearMarks();
        m_log.Clear();
    }

    void Delete(DrawObject& symbol)
    {
        // A failed ASSERT leaves just this helper, and the calling test goes on; a test that
        // depends on the deletion finds out by what it compares next.
        EditCommand deletion;
        ASSERT_TRUE(m_score.editor.DeleteSym(Partitura::Select(symbol), deletion));
    }

    /// A note or rest of `value` in measure 3 after the figure numbered `after` (0: at the start), its stem as asked.
    bool Insert(Cmd value, int step, bool up, int after)
    {
        // The reference and the start flag exclude each other: 0 sets the flag, any other number
        // names the figure to follow. The step is passed with the positive flag fixed at 1, so
        // this helper serves steps of 0 and more; a negative one would need its magnitude and the
        // flag 0.
        return m_score.Apply(MakeCommand(value, {{kArgReference, after},
                                                 {kArgAtStart, after == 0},
                                                 {kArgStemMode, up},
                                                 {kArgStep, step},
                                                 {kArgStepIsPositive, 1}}),
                             m_score.Measure(3));
    }

    /// Measure 3: four eighths turned up by hand after a dotted half, too much for the measure, so nothing is beamed;
    /// the log is empty.
    Battuta& EighthsAfterADottedHalf()
    {
        // A function that returns a reference cannot use ASSERT, so the steps here merely EXPECT,
        // and the tests that call it check HasFailure before they rely on the measure. The sum at
        // the end is 3/4 and 4/8, which is 5/4 in a measure of 4/4.
        m_score.EnsureMeasures(3);
        Battuta& measure = m_score.Measure(3);
        for (const int step : {6, 7, 8, 9}) {
            // Read again in each pass, as the eighth added before is now the last figure, and the
            // next one goes behind it.
            const std::vector<Figura*> figures = measure.GetLayer(0).GetNested();
            EXPECT_TRUE(Insert(Cmd::FirstNote + 4, step, true, figures.empty() ? 0 : figures.back()->GetSeqNumber()));
        }
        // A rest for the while keeps the half from filling the measure before its dot.
        EXPECT_TRUE(Insert(Cmd::FirstRest + 4, 0, false, measure.GetLayer(0).GetNested().back()->GetSeqNumber()));
        // Without the rest, this half and the four eighths would make 4/4 exactly and the eighths
        // would be beamed, losing the stems given by hand. Put at the start, the half becomes
        // figure 0 and moves the eighths to 1 to 4 and the rest to 5.
        EXPECT_TRUE(Insert(Cmd::FirstNote + 2, 3, true, 0));
        EXPECT_TRUE(m_score.Apply(Cmd::OneDot, m_score.Figure(3, 0)));
        // The rest may go now, since the dot alone keeps the measure above 4/4.
        Delete(m_score.Figure(3, 5));
        m_log.Clear();
        return measure;
    }

    TestScore m_score;
    UndoLogFile m_log;
    // Makes the log the one in use for as long as the fixture lives. Declared after the log, it is
    // released before the log is destroyed.
    Provide<ActionLog> m_logging{m_log};
    MarkingRole m_marking{m_log};
};

// Walks through all command codes from the slur to the down bow, and puts each one that applies
// through three steps: undone, undone again, and undone once more.
TEST_F(Undoing, EverySignAndSpannerGoesAndComesBack)
{
    const std::string plain = Describe(CurPartitura());
    int undoable = 0;
    for (int id = static_cast<int>(Cmd::Slur); id <= static_cast<int>(Cmd::DownBow); ++id) {
        // A tuplet needs the number of notes it stands for, so it gets 3; the other commands get
        // 0.
        const EditCommand command = MakeCommand(Cmd{id}, {{kArgValue, Cmd{id} == Cmd::Tuplet ? 3 : 0}});
        const CommandClass kind = CommandClass::Classify(command);
        Figura& note = m_score.Figure(2, 0);
        // A spanner needs two figures and is joined from the first half note to the second, while
        // a sign goes on the first alone. A command of any other category gives false here without
        // being run, and is passed over.
        const bool applied = kind.Category == CommandClass::Subject::Spanner
                                 ? m_score.Join(command, note, m_score.Figure(2, 1))
                                 : kind.Category == CommandClass::Subject::Sign && m_score.Apply(command, note);
        if (!applied)
            continue;
        ++undoable;
        const std::string marked = Describe(CurPartitura());
        ASSERT_TRUE(m_log.UndoLast()) << id;
        EXPECT_EQ(Describe(CurPartitura()), plain) << id;
        // The newest entry is now the undoing itself, and undoing that one makes the sign or
        // spanner again.
        ASSERT_TRUE(m_log.UndoEntry(m_log.GetEntries().size() - 1)) << id;
        EXPECT_EQ(Describe(CurPartitura()), marked) << id;
        // The third undoing leaves the score plain for the next code. Without it a sign would stay
        // behind, and the next comparison with the plain text would fail.
        ASSERT_TRUE(m_log.UndoEntry(m_log.GetEntries().size() - 1)) << id;
    }
    // Codes that do not apply are skipped silently, so this lower bound keeps the test from
    // passing with hardly anything tried.
    EXPECT_GE(undoable, 80);
}

// Checks the broadcasts around an inverse: its own command goes to the views first, and an empty
// one afterwards, so no view is left with the inverse as its current tool.
TEST_F(Undoing, LeavesNoToolWaitingInAnyView)
{
    struct Views : ScoreViews {
        void SendCommandToAll(const EditCommand& command) override
        {
            sent.push_back(command.CommandId);
            targets.push_back(command.SelObjType);
        }
        std::vector<Cmd> sent;
        std::vector<SelObjType> targets;
    } views;
    const Provide<ScoreViews> viewing{views};
    ASSERT_TRUE(m_score.Apply(MakeCommand(Cmd::Staccato), m_score.Figure(2, 0)));
    ASSERT_TRUE(m_log.UndoLast());
    EXPECT_THAT(views.sent, ElementsAre(Cmd::Delete, Cmd::Nothing)) << "the inverse, while it runs, then none";
    views.sent.clear();
    ASSERT_TRUE(m_log.UndoEntry(m_log.GetEntries().size() - 1));
    EXPECT_THAT(views.sent, ElementsAre(Cmd::Staccato, Cmd::Nothing));
    using enum SelObjType;
    // The targets are not cleared between the two undoings as the commands are, so this list holds
    // both pairs: the deletion with its closing command, then the staccato with its own.
    EXPECT_THAT(views.targets, ElementsAre(Symbol, Symbol, NoteOrChord, Symbol)) << "an articulation goes on a note";
    views.sent.clear();
    Delete(m_score.Figure(2, 1));
    ASSERT_TRUE(m_log.UndoLast());
    // Code 101 is the half note, the figure that was deleted.
    EXPECT_THAT(views.sent, ElementsAre(Cmd{101}, Cmd::Nothing));
    views.sent.clear();
    // Entry 0 is the first staccato, which was undone above. Such a refusal comes before the
    // broadcast, so the views hear nothing at all.
    EXPECT_FALSE(m_log.UndoEntry(0)) << "refused before anything runs";
    EXPECT_THAT(views.sent, ElementsAre());
}

// An inverse that makes a sign again must be aimed at what the sign belongs to: a single head for
// an accidental or finger, the figure for a fermata or pedal, the note or chord for an
// articulation. Each row gives the sign, the expected aim and the figure that holds it.
TEST_F(Undoing, TellsTheViewsWhatADeletedSignComesBackOn)
{
    struct Views : ScoreViews {
        void SendCommandToAll(const EditCommand& command) override { targets.push_back(command.SelObjType); }
        std::vector<SelObjType> targets;
    } views;
    const Provide<ScoreViews> viewing{views};
    // A breath mark stands on a space.
    m_score.EnsureMeasures(3);
    ASSERT_TRUE(m_score.Apply(MakeCommand(Cmd::Space, {{kArgAtStart, 1}}), m_score.Measure(3)));
    Figura& space = m_score.Figure(3, 0);
    Figura& note = m_score.Figure(2, 0);
    using enum SelObjType;
    for (const auto& [sign, target, holder] : {std::tuple{Cmd::Sharp, SingleNote, &note},
                                               {Cmd::FirstFinger + 2, SingleNote, &note},
                                               {Cmd::FirstFermata, Figure, &note},
                                               {Cmd::PedalDown, Figure, &note},
                                               {Cmd::Breath, Symbol, &space},
                                               {Cmd::Staccato, NoteOrChord, &note}}) {
        ASSERT_TRUE(m_score.Apply(sign, *holder)) << static_cast<int>(sign);
        // The last sign in the figure's list is the one just applied, as each row removes its own
        // sign before the next begins.
        Delete(*holder->GetSigns().GetLast());
        // Cleared after the deletion, so that just the two broadcasts of the undoing are compared.
        views.targets.clear();
        ASSERT_TRUE(m_log.UndoLast()) << static_cast<int>(sign);
        EXPECT_THAT(views.targets, ElementsAre(target, Symbol)) << static_cast<int>(sign);
        // The inverse that ran, as it is kept and logged, is aimed the same way.
        ASSERT_NE(m_log.GetCurrentCommand(), nullptr);
        EXPECT_EQ(m_log.GetCurrentCommand()->SelObjType, target) << static_cast<int>(sign);
        EXPECT_EQ(m_log.GetEntries().back().command.SelObjType, target) << static_cast<int>(sign);
        // Takes the restored sign away again, which leaves the holder bare for the next row.
        Delete(*holder->GetSigns().GetLast());
    }
}

TEST_F(Undoing, FindsTheBreathMarkOfAClefOrKeyChangeAndGivesItBack)
{
    m_score.EnsureMeasures(3);
    for (const Cmd code : {Cmd::FirstClef + 3, Cmd::FirstKey + 2}) {
        const int id = static_cast<int>(code);
        // A space command with a clef or key code makes a change of clef or key in place of a bare
        // space, which the check of the kind confirms before the test goes on.
        ASSERT_TRUE(m_score.Apply(MakeCommand(Cmd::Space, {{kArgAtStart, 1}, {kArgSpaceCode, id}}), m_score.Measure(3)))
            << id;
        Figura& change = m_score.Figure(3, 0);
        ASSERT_NE(change.GetKind(), Kind::Spazio) << id;
        ASSERT_TRUE(m_score.Apply(Cmd::Breath, change)) << id;
        const Indicazione* breath = change.GetSign(SignSlot::Breath);
        ASSERT_NE(breath, nullptr) << id;
        // Asked for the entry of the breath mark, the log must find the mark and not the clef or
        // key that carries it.
        EXPECT_EQ(m_log.LocateSymbol(m_log.GetEntries().size() - 1).object, breath) << id;

        const std::string marked = ScoreText(m_score);
        Delete(*change.GetSign(SignSlot::Breath));
        ASSERT_EQ(change.GetSign(SignSlot::Breath), nullptr) << id;
        ASSERT_TRUE(m_log.UndoLast()) << id;
        EXPECT_NE(change.GetSign(SignSlot::Breath), nullptr) << id;
        EXPECT_EQ(ScoreText(m_score), marked) << id;
        // Empties the measure again, so that the key change starts from the same place as the clef
        // did.
        Delete(change);
    }
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
}

// An undoing may pass its check and still fail when the command runs. The views must then be told
// that the tool is gone, but not be refreshed, and the entry must stay open for another attempt.
TEST_F(Undoing, AnInverseThatFailsIsToldAfterItsBroadcastAndRefreshesNothing)
{
    struct Views : ScoreViews {
        void SendCommandToAll(const EditCommand& command) override { sent.push_back(command.CommandId); }
        void RefreshViews(int part) override { refreshed.push_back(part); }
        std::vector<Cmd> sent;
        std::vector<int> refreshed;
    } views;
    const Provide<ScoreViews> viewing{views};
    Delete(m_score.Figure(2, 0));
    // The position is kept because the rests added next bring entries of their own behind it.
    const std::size_t deletion = m_log.Count() - 1;
    // The half note's place is still there, but the measure has no room left for it.
    Battuta& measure = m_score.Measure(2);
    // Fills the layer up to 64 figures, at which point one more does not fit. The rests go in at
    // the start, one after the other.
    while (measure.GetMaxLayerCount() < 64)
        ASSERT_TRUE(m_score.Apply(MakeCommand(Cmd::FirstRest + 9, {{kArgAtStart, 1}}), measure));
    // Empties both lists but leaves the object itself in place, so it goes on receiving the
    // broadcasts.
    views = {};
    m_score.prompts.messages.clear();
    EXPECT_FALSE(m_log.UndoEntry(deletion));
    EXPECT_THAT(views.sent, ElementsAre(Cmd::FirstNote + 2, Cmd::Nothing));
    EXPECT_THAT(views.refreshed, IsEmpty());
    EXPECT_THAT(m_score.prompts.messages, testing::Contains("ERROR"));
    // Not being marked as done is what lets the same entry be undone below, once there is room.
    EXPECT_FALSE(m_log.GetEntries()[deletion].done);

    // Taking one rest away brings the layer down to 63 figures, and the half note fits again.
    Delete(*measure.GetLayer(0).GetNested().front());
    EXPECT_TRUE(m_log.UndoEntry(deletion));
    EXPECT_THAT(views.refreshed, testing::Contains(0)) << "every view";
}

TEST_F(Undoing, DeletedFiguresReturnToTheirPlacesInAnyOrder)
{
    // Collects the staff step of each head. A chord is visited as well as its notes, and is left
    // out because it has members; otherwise its own step would be counted beside theirs.
    const auto steps = [this] {
        std::vector<int> found;
        for (Figura* figure : m_score.Measure(1).GetNested())
            figure->ForSelfAndMembers([&](const Figura& one) {
                if (one.GetMembers().IsEmpty())
                    found.push_back(one.GetStaffStep());
            });
        return found;
    };
    const std::vector<int> before = steps();
    // Deletes from right to left, so the index of each figure still to be deleted stays right. The
    // log then holds the upper head of the chord as entry 0, the rest as 1, the second eighth as 2
    // and the first as 3.
    Delete(*m_score.Figure(1, 2).GetMembers().GetLast());
    Delete(m_score.Figure(1, 4));
    Delete(m_score.Figure(1, 1));
    Delete(m_score.Figure(1, 0));
    // Entry 2 comes back while the eighth it followed is still gone, and so goes to the start.
    // Entry 3 then goes to the start too, and stands before it, which restores the old order.
    for (const std::size_t entry : {2, 0, 3, 1})
        EXPECT_TRUE(m_log.UndoEntry(entry)) << entry;
    EXPECT_EQ(steps(), before);
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
}

/// A chord of three notes, each with what a musician writes on it, and signs, a slur and ties on the whole chord.
class UndoingAChord : public Undoing {
protected:
    // Fills measure 3 with a quarter note, two equal chords and a rest, and decorates the first
    // chord. The slur comes from the note before it and the ties lead to the chord after it, so
    // deleting the chord affects spanners on both sides.
    UndoingAChord()
    {
        m_score.Write("C4/4 E4+G4+B4 E4+G4+B4 r", {.from = 3});
        Figura& chord = Chord();
        // A constructor cannot use ASSERT, so a command that fails is reported here and the test
        // still runs.
        EXPECT_TRUE(m_score.Apply(Cmd::Sharp, *chord.GetMembers().GetFirst()));
        EXPECT_TRUE(m_score.Apply(Cmd::Flat, *chord.GetMembers().GetLast()));
        EXPECT_TRUE(m_score.Apply(Cmd::FirstFinger + 3, *chord.GetMembers().GetAt(1)));
        EXPECT_TRUE(m_score.Apply(Cmd::OneDot, chord));
        EXPECT_TRUE(m_score.Apply(Cmd::Staccato, chord));
        EXPECT_TRUE(m_score.Apply(Cmd::FirstFermata, chord));
        EXPECT_TRUE(m_score.Apply(Cmd::ArpeggioUp, chord));
        EXPECT_TRUE(m_score.Join(Cmd::Slur, m_score.Figure(3, 0), chord));
        EXPECT_TRUE(m_score.Join(Cmd::Tie, chord, m_score.Figure(3, 2)));
        // The decorations are in the score but no longer in the log, so UndoLast can take back
        // what a test does itself and nothing of this preparation.
        m_log.Clear();
    }

    // Looked up at each call, so it gives what stands at that place now. A reference kept from
    // before a deletion would name the old chord and not the one that came back.
    Figura& Chord() const { return m_score.Figure(3, 1); }
};

TEST_F(UndoingAChord, BringsItBackWholeAtOneUndo)
{
    const std::string whole = Describe(CurPartitura());
    Delete(Chord());
    const std::string deleted = Describe(CurPartitura());
    ASSERT_NE(deleted, whole);
    EXPECT_TRUE(m_log.UndoLast());
    EXPECT_EQ(Describe(CurPartitura()), whole);
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());

    // Its undoing is undone as that of any figure: the chord goes again, and a further Undo Last finds nothing. The
    // arpeggio that came back with it goes with its notes; its insertion is not undone by itself.
    const std::size_t logged = m_log.GetEntries().size();
    for (std::size_t entry = logged; entry-- > 0 && m_log.GetEntries()[entry].command.IsUndo;) {
        if (m_log.GetEntries()[entry].GetClass().Kind != CommandClass::Change::Other) {
            EXPECT_TRUE(m_log.UndoEntry(entry)) << entry;
        }
    }
    EXPECT_EQ(Describe(CurPartitura()), deleted);
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
}

TEST_F(UndoingAChord, DotsThatTookThePlaceOfItsDotsGiveThemBackOnce)
{
    const std::string dotted = Describe(CurPartitura());
    ASSERT_TRUE(m_score.Apply(Cmd::OneDot + 1, Chord()));
    // The log was empty before this edit, so the count covers just what the two dots caused.
    EXPECT_EQ(std::ranges::count_if(m_log.GetEntries(),
                                    [](const LogEntry& entry) { return entry.command.CommandId == Cmd::Delete; }),
              1)
        << "the chord's dot, not one for each of its notes";
    ASSERT_TRUE(m_log.UndoLast());
    EXPECT_EQ(Describe(CurPartitura()), dotted);
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
}

TEST_F(UndoingAChord, AnArpeggioComesBackWithItsChordAndDirectionButItsInsertionIsNotUndone)
{
    Figura& chord = m_score.Figure(3, 2);
    ASSERT_TRUE(m_score.Apply(Cmd::ArpeggioDown, chord));
    // Refers into the log's own list, where a new entry may move the others. It is last read
    // before the first undoing is tried.
    const LogEntry& inserted = m_log.GetEntries().back();
    EXPECT_EQ(inserted.GetClass().Kind, CommandClass::Change::Other);
    ASSERT_NE(chord.GetSign(SignSlot::Arpeggio), nullptr);
    // The command's own path names what its mark shows.
    EXPECT_EQ(m_log.LocateSymbol(inserted.command).object,
              Partitura::FindByPath(inserted.command.Path1, inserted.command.SelObjType).object);
    // UndoLast passes the arpeggio by without a message, and finds no other edit. The one message
    // checked below comes from UndoEntry, which was asked for this very entry.
    EXPECT_FALSE(m_log.UndoLast());
    EXPECT_FALSE(m_log.UndoEntry(m_log.GetEntries().size() - 1));
    EXPECT_THAT(m_score.prompts.messages, ElementsAre("Sorry! Not Available in this version."));
    ASSERT_NE(chord.GetSign(SignSlot::Arpeggio), nullptr);

    Delete(chord);
    ASSERT_TRUE(m_log.UndoLast());
    // Asks for the sign of the figure now at that place, since the chord was deleted and made
    // again. The direction must come from the logged deletion, as there is nothing else left that
    // holds it.
    const auto* arpeggio = static_cast<const Arpeggio*>(m_score.Figure(3, 2).GetSign(SignSlot::Arpeggio));
    ASSERT_NE(arpeggio, nullptr);
    EXPECT_EQ(arpeggio->GetDirection(), ArpeggioDirection::Down);
}

// Deleting a chord logs its signs, spanners and notes one by one. This test brings them back
// singly and not by one UndoLast.
TEST_F(UndoingAChord, ItsSignsWaitForItsNotesAndEveryEntryComesBackByItself)
{
    const std::string whole = Describe(CurPartitura());
    Delete(Chord());
    const std::vector<LogEntry>& log = m_log.GetEntries();
    for (const LogEntry& entry : log)
        EXPECT_NE(entry.GetClass().Kind, CommandClass::Change::Other) << entry.FormatLine();
    EXPECT_THAT(log.back().FormatLine(), testing::HasSubstr("Delete Symbol Quarter note"));

    // Searches by the category of each entry's class, so it finds the first sign that was deleted
    // with the chord, whichever it is.
    const auto firstSign = std::ranges::find(log, CommandClass::Subject::Sign,
                                             [](const LogEntry& entry) { return entry.GetClass().Category; });
    ASSERT_NE(firstSign, log.end());
    const auto sign = static_cast<std::size_t>(firstSign - log.begin());
    // Refused, because the figure that carried the sign is gone; this accounts for the one message
    // expected at the end.
    EXPECT_FALSE(m_log.UndoEntry(sign));
    EXPECT_THAT(m_log.FindDependents(sign), testing::Not(IsEmpty()));
    // The size is read once, so the entries that the undoings add are not visited. Going from the
    // newest back brings the notes in before the signs that wait for them. Entries already done
    // are skipped, as a second undoing would be refused.
    for (std::size_t entry = log.size(); entry-- > 0;) {
        if (!log[entry].command.IsUndo && !log[entry].done) {
            EXPECT_TRUE(m_log.UndoEntry(entry)) << log[entry].FormatLine();
        }
    }
    EXPECT_EQ(Describe(CurPartitura()), whole);
    EXPECT_THAT(m_score.prompts.messages, ElementsAre(StartsWith("The Undo of this symbol depends on")));
}

TEST_F(UndoingAChord, ANoteComesBackIntoItWithItsNumberAndSigns)
{
    const std::string whole = ScoreText(m_score);
    // Takes each of the three notes out in turn: the sharpened one, the one with a finger, and the
    // flattened one. The text must be the same each time, so no note may lose its sign or come
    // back under another number.
    for (int note = 0; note < 3; ++note) {
        Delete(*Chord().GetMembers().GetAt(note));
        ASSERT_TRUE(m_log.UndoLast()) << note << testing::PrintToString(m_score.prompts.messages);
        EXPECT_EQ(ScoreText(m_score), whole) << note;
    }
    // Later entries name the note by its number, and find it.
    Figura& lowest = *Chord().GetMembers().GetFirst();
    Delete(lowest);
    ASSERT_TRUE(m_log.UndoLast());
    // The sign is put on the note that just came back. Undoing it, and then undoing that, works
    // only if the logged number still leads to this note.
    ASSERT_TRUE(m_score.Apply(Cmd::Natural, *Chord().GetMembers().GetFirst()));
    const std::string natural = ScoreText(m_score);
    ASSERT_TRUE(m_log.UndoLast());
    EXPECT_EQ(ScoreText(m_score), whole);
    ASSERT_TRUE(m_log.UndoEntry(m_log.Count() - 1));
    EXPECT_EQ(ScoreText(m_score), natural);
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
}

// Uses chords of two and three notes, low and high on the staff, so stems of both directions
// occur. A chord of two is left with a single note in between.
TEST_F(Undoing, ANoteOfAChordIsLoggedWithTheChordsStemAndComesBackWithoutTurningIt)
{
    MeasurePosition measure = 3;
    for (const std::string_view chord : {"C4+E4/2", "C4+E4+G4/2", "A5+C6/2", "F5+A5+C6/2"}) {
        m_score.Write(std::string(chord) + " r/2", {.from = measure});
        const std::string whole = ScoreText(m_score);
        const int notes = m_score.Figure(measure, 0).GetMembers().GetCount();
        for (int note = 0; note < notes; ++note) {
            const Figura& figure = m_score.Figure(measure, 0);
            // A positive stem length means that the stem points up. The logged argument must agree
            // with the whole chord as it stood before the note was taken.
            const bool up = static_cast<const Nota&>(figure).GetStemLength() > 0;
            Delete(*figure.GetMembers().GetAt(note));
            EXPECT_EQ(m_log.GetEntries().back().command.ArgV[kArgStemMode], up) << chord << " " << note;
            ASSERT_TRUE(m_log.UndoLast()) << chord << " " << note;
            EXPECT_EQ(ScoreText(m_score), whole) << chord << " " << note;
        }
        ++measure;
    }
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
}

TEST_F(Undoing, TheFirstNoteOfAChordIsTakenBackAloneAndLeavesTheOther)
{
    m_score.EnsureMeasures(3);
    Battuta& measure = m_score.Measure(3);
    ASSERT_TRUE(m_score.Apply(
        MakeCommand(Cmd::FirstNote + 2, {{kArgAtStart, 1}, {kArgStep, 3}, {kArgStepIsPositive, 1}}), measure));
    // Keeps the position of the first insertion, since the second note is logged after it and the
    // first is to be undone out of turn.
    const std::size_t first = m_log.Count() - 1;
    const int number = measure.GetLayer(0).GetNested().front()->GetSeqNumber();
    // The argument for inserting into a figure, together with the number of the first note, makes
    // a chord of the two instead of placing the second note beside the first.
    ASSERT_TRUE(
        m_score.Apply(MakeCommand(Cmd::FirstNote + 2,
                                  {{kArgInto, 1}, {kArgReference, number}, {kArgStep, 7}, {kArgStepIsPositive, 1}}),
                      measure));
    ASSERT_EQ(measure.GetLayer(0).GetNested().front()->GetKind(), Kind::Accordo);
    // The entry names a note that has since become part of a chord. Undoing it must take out the
    // head at step 3 and leave the one at step 7.
    ASSERT_TRUE(m_log.UndoEntry(first));
    std::vector<int> steps;
    for (Figura* figure : measure.GetLayer(0).GetNested())
        figure->ForSelfAndMembers([&](const Figura& one) {
            if (one.GetMembers().IsEmpty())
                steps.push_back(one.GetStaffStep());
        });
    EXPECT_THAT(steps, ElementsAre(7));
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
}

TEST_F(Undoing, ANoteThatAChordWasMadeFromIsLeftAsItWasWhenTheChordIsUndone)
{
    m_score.EnsureMeasures(4);
    for (const int stem : {0, 1}) {
        // Against what the rules would give it.
        Battuta& measure = m_score.Measure(3 + stem);
        // A stem down goes with step -4 and a stem up with step 6. Negative steps are passed as
        // their magnitude and a flag, so -4 is sent as 4 with the flag 0.
        const int own = stem == 0 ? -4 : 6;
        ASSERT_TRUE(m_score.Apply(
            MakeCommand(
                Cmd::FirstNote + 2,
                {{kArgAtStart, 1}, {kArgStemMode, stem}, {kArgStep, std::abs(own)}, {kArgStepIsPositive, own > 0}}),
            measure));
        // Read again in the second pass, after the first chord was undone, so the note itself has
        // to survive its time as a chord member.
        const Figura& note = *measure.GetLayer(0).GetNested().front();
        const std::string alone = ScoreText(m_score);
        // One step lies below both notes and one above, so the note is tried as the upper and as
        // the lower head of a chord.
        for (const int step : {-6, 8}) {
            ASSERT_TRUE(m_score.Apply(MakeCommand(Cmd::FirstNote + 2, {{kArgInto, 1},
                                                                       {kArgReference, note.GetSeqNumber()},
                                                                       {kArgStep, std::abs(step)},
                                                                       {kArgStepIsPositive, step > 0}}),
                                      measure));
            ASSERT_EQ(measure.GetLayer(0).GetNested().front()->GetKind(), Kind::Accordo);
            ASSERT_TRUE(m_log.UndoLast());
            EXPECT_EQ(ScoreText(m_score), alone) << stem << " " << step;
        }
    }
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
}

TEST_F(UndoingAChord, InABeamedGroupComesBackIntoItsGroup)
{
    m_score.Write("C4/8 E4+G4 F4+A4 G4 r/2", {.from = 4});
    Figura& chord = m_score.Figure(4, 1);
    ASSERT_EQ(chord.GetKind(), Kind::Accordo);
    // Makes sure that the four eighths were beamed; otherwise the test would pass without touching
    // a group.
    ASSERT_NE(chord.GetContainer(), nullptr);
    ASSERT_TRUE(m_score.Apply(Cmd::Sharp, *chord.GetMembers().GetLast()));
    ASSERT_TRUE(m_score.Apply(Cmd::Accento, chord));
    const std::string whole = Describe(CurPartitura());
    Delete(chord);
    EXPECT_TRUE(m_log.UndoLast());
    EXPECT_EQ(Describe(CurPartitura()), whole);
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
}

TEST_F(UndoingAChord, ABeamedGroupComesBackWithItsChordsAndSigns)
{
    m_score.Write("C4/16 E4+G4 F4+A4 G4 r/4 r/2", {.from = 4});
    // The figures are numbered through the group, so figures 0 to 3 are its members, and the group
    // itself is reached as the container of one of them.
    Figura& group = *m_score.Figure(4, 0).GetContainer();
    ASSERT_EQ(group.GetKind(), Kind::GruppoNote);
    ASSERT_TRUE(m_score.Apply(Cmd::Sharp, *m_score.Figure(4, 1).GetMembers().GetLast()));
    ASSERT_TRUE(m_score.Apply(Cmd::Tenuto, m_score.Figure(4, 3)));
    ASSERT_TRUE(m_score.Join(Cmd::Slur, m_score.Figure(4, 0), m_score.Figure(4, 3)));
    const std::string whole = Describe(CurPartitura());
    Delete(group);
    // Two figures are left at the top level of the layer, the quarter and the half rest, so the
    // whole group went with one deletion.
    EXPECT_EQ(m_score.Measure(4).GetLayer(0).GetNested().size(), 2U);
    EXPECT_TRUE(m_log.UndoLast());
    EXPECT_EQ(Describe(CurPartitura()), whole);
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
}

TEST_F(UndoingAChord, GivesBackTheSyllablesThatMovedOnWhileNoOneChangedThem)
{
    m_score.Write("C4/8 E4+G4 F4+A4 G4 r/2", {.from = 4});
    Spartito& part = m_score.Part();
    // Spreads the syllables over the notes of the part. Deleting a figure then moves syllables on,
    // which is why the description differs after each deletion below.
    ASSERT_TRUE(part.GetLyrics().LinkLyricText("one two three four five six sev en eight", part));
    const std::string sung = Describe(CurPartitura());
    // The three figures are looked up before the first deletion. They stand in measures 3, 4 and
    // 2, so deleting and restoring one does not remove another from this list.
    for (Figura* deleted : {&Chord(), m_score.Figure(4, 1).GetContainer(), &m_score.Figure(2, 0)}) {
        Delete(*deleted);
        ASSERT_NE(Describe(CurPartitura()), sung);
        EXPECT_TRUE(m_log.UndoLast());
        EXPECT_EQ(Describe(CurPartitura()), sung);
    }

    // A syllable moved by hand after the deletion stays where the hand put it.
    Delete(Chord());
    // Setting the text anew stands for a change by hand. Undoing the deletion must notice that the
    // syllables are no longer as the deletion left them, and keep the two given here.
    ASSERT_TRUE(part.GetLyrics().LinkLyricText("one two", part));
    EXPECT_TRUE(m_log.UndoLast());
    EXPECT_EQ(part.GetLyrics().GetTokenText(), "one two");
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
}

TEST_F(Undoing, UndoLastBringsADeletedNoteBackWithItsSigns)
{
    ASSERT_TRUE(m_score.Apply(Cmd::Accento, m_score.Figure(2, 1)));
    ASSERT_TRUE(m_score.Apply(Cmd::FirstFermata, m_score.Figure(2, 1)));
    const std::string marked = Describe(CurPartitura());
    Delete(m_score.Figure(2, 1));
    ASSERT_TRUE(m_log.UndoLast());
    EXPECT_EQ(Describe(CurPartitura()), marked);
    // Both insertions were taken back at the start, one by one; then nothing is left.
    EXPECT_TRUE(m_log.UndoLast());
    EXPECT_TRUE(m_log.UndoLast());
    EXPECT_FALSE(m_log.UndoLast());
}

TEST_F(Undoing, ADeletedFigureComesBackWithEverythingAttachedToIt)
{
    const auto above = static_cast<int>(Side::Above);
    const auto below = static_cast<int>(Side::Below);
    Figura& note = m_score.Figure(2, 0);
    // Each command gives the note a sign that can stand beside all the others, so none takes the
    // place of an earlier one. Sides, colours, values and texts are chosen to differ from row to
    // row, so that a lost argument shows.
    const EditCommand attachments[] = {
        MakeCommand(Cmd::OneDot),
        MakeCommand(Cmd::FirstFermata + 1, {{kArgColor, static_cast<int>(Color::Red)}}),
        MakeCommand(Cmd::Glasses, {{kArgSide, below}}),
        MakeCommand(Cmd::ChordDiagram, {{kArgSide, above}}, "Bb x13331 25 1 713141"),
        MakeCommand(Cmd::FirstDynamic + 7, {{kArgSide, above}, {kArgValue, 7}}),
        MakeCommand(Cmd::GenericText, {{kArgSide, below}, {kArgValue, 1}}, "dolce"),
        MakeCommand(Cmd::Annotation, {{kArgSide, above}}, "Bar 2"),
        MakeCommand(Cmd::Arco),
        MakeCommand(Cmd::UpBow),
        MakeCommand(Cmd::Sharp),
        MakeCommand(Cmd::Accento),
        MakeCommand(Cmd::Trill),
        MakeCommand(Cmd::FirstFinger + 2),
        MakeCommand(Cmd::MuteOnBrass),
        MakeCommand(Cmd::HarmonicStrings),
        MakeCommand(Cmd::StemStrokes, {{kArgSide, 2}}),
    };
    for (const EditCommand& command : attachments)
        ASSERT_TRUE(m_score.Apply(command, note)) << static_cast<int>(command.CommandId);
    // Words and marks take no colour from their commands, but keep one that they were given.
    note.GetSign(SignSlot::Dynamic)->SetColor(Color::Blue);
    note.GetSign(SignSlot::Annotation)->SetColor(Color::Red);
    // Describes each sign by kind, side, colour, text, hidden flag and dynamic. The casts give
    // null for signs of another type, which then contribute an empty text, or -1 for the dynamic.
    // The figure is looked up at each call, since it is deleted and made again between calls.
    const auto signs = [&] {
        std::vector<std::string> found;
        for (const Indicazione& sign : m_score.Figure(2, 0).GetSigns()) {
            EditCommand logged;
            sign.FillLogEntry(logged);
            const auto* text = dynamic_cast<const FigureText*>(&sign);
            const auto* dynamic = dynamic_cast<const TDinamico*>(&sign);
            const auto* diagram = dynamic_cast<const DitaCorde*>(&sign);
            found.push_back(Format("%d side %d colour %d %s%s%s%d", ToInt(sign.GetKind()), sign.IsAbove(),
                                   static_cast<int>(sign.GetColor()), text ? text->GetText().c_str() : "",
                                   diagram ? diagram->FormatText().c_str() : "",
                                   text && text->IsHidden() ? " hidden" : "", dynamic ? dynamic->GetDinamica() : -1));
        }
        return found;
    };
    const std::vector<std::string> attached = signs();
    // As many signs as commands: each one took effect and none replaced another.
    ASSERT_EQ(attached.size(), std::size(attachments));
    const std::string whole = ScoreText(m_score);
    // Leaves the deletion below as the one edit that UndoLast can find.
    m_log.Clear();

    Delete(m_score.Figure(2, 0));
    ASSERT_TRUE(m_log.UndoLast()) << testing::PrintToString(m_score.prompts.messages);
    EXPECT_EQ(signs(), attached);
    EXPECT_EQ(ScoreText(m_score), whole);
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
    // What came back is logged as it was made, and goes and comes back whole again.
    Delete(m_score.Figure(2, 0));
    ASSERT_TRUE(m_log.UndoLast());
    EXPECT_EQ(signs(), attached);

    // Deleted by itself, a mark stays deleted.
    Indicazione* mark = m_score.Figure(2, 0).GetSign(SignSlot::Dynamic);
    ASSERT_NE(mark, nullptr);
    Delete(*mark);
    EXPECT_FALSE(m_log.UndoEntry(m_log.Count() - 1));
    EXPECT_THAT(m_score.prompts.messages, ElementsAre("Sorry! Not Available in this version."));
}

TEST_F(Undoing, ADeletedRestComesBackWithItsTimpaniSignAsItStood)
{
    Figura& rest = m_score.Figure(1, 4);
    ASSERT_TRUE(rest.IsPausa());
    // Given at once, the sign stands above the rest.
    EditCommand timpani = MakeCommand(Cmd::Timpani, {{kArgValue, 1}}, "G-D");
    // The way in which the command is given decides the side here, so the test sets it by hand and
    // then checks that the sign does stand above.
    timpani.SelectionType = SelectionType::Immediate;
    ASSERT_TRUE(m_score.Apply(timpani, rest));
    ASSERT_TRUE(m_score.Apply(Cmd::FirstFermata, rest));
    const auto& sign = static_cast<const Timpano&>(*rest.GetSign(SignSlot::Instrument));
    ASSERT_TRUE(sign.IsAbove());
    const std::string whole = ScoreText(m_score);
    Delete(rest);
    ASSERT_TRUE(m_log.UndoLast());
    EXPECT_EQ(ScoreText(m_score), whole);
    // The cast also checks that the instrument slot holds a timpani sign again and not some other
    // instrument's. The value 1 of the command is what the arrow comes from.
    const auto* back = dynamic_cast<const Timpano*>(m_score.Figure(1, 4).GetSign(SignSlot::Instrument));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetText(), "G-D");
    EXPECT_TRUE(back->HasArrow());
    EXPECT_TRUE(back->IsAbove());
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
}

TEST_F(UndoingAChord, ComesBackWithItsWordsAndMarks)
{
    ASSERT_TRUE(m_score.Apply(MakeCommand(Cmd::FirstDynamic + 3, {{kArgValue, 3}}), Chord()));
    ASSERT_TRUE(m_score.Apply(MakeCommand(Cmd::GenericText, {}, "cresc."), Chord()));
    const std::string whole = ScoreText(m_score);
    Delete(Chord());
    ASSERT_TRUE(m_log.UndoLast());
    EXPECT_EQ(ScoreText(m_score), whole);
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
}

TEST_F(Undoing, BeamsThatOnlyItsWayBackMadeLeaveTheStemsAroundAsTheyWere)
{
    // Taken back, the half comes before its dot and fills the measure just for a moment.
    Battuta& measure = EighthsAfterADottedHalf();
    ASSERT_FALSE(HasFailure());
    // Gives 1 for a free note with its stem up and 0 for a beamed note or a stem down, so five
    // ones rule out both at once. The cast relies on the measure holding notes alone: the half and
    // the four eighths.
    const auto stems = [&] {
        std::vector<int> found;
        for (const Figura* figure : measure.GetLayer(0).GetNested())
            found.push_back(figure->GetContainer() ? 0 : static_cast<const Nota*>(figure)->GetStemLength() > 0);
        return found;
    };
    ASSERT_THAT(stems(), ElementsAre(1, 1, 1, 1, 1));
    const std::string whole = ScoreText(m_score);
    Delete(m_score.Figure(3, 0));
    const std::string deleted = ScoreText(m_score);
    ASSERT_TRUE(m_log.UndoLast());
    EXPECT_THAT(stems(), ElementsAre(1, 1, 1, 1, 1));
    EXPECT_EQ(ScoreText(m_score), whole);

    // The dot goes first when the undoing is undone, and the measure is full again for a moment.
    for (std::size_t entry = m_log.Count(); entry-- > 0 && m_log.GetEntries()[entry].command.IsUndo;)
        ASSERT_TRUE(m_log.UndoEntry(entry)) << entry;
    EXPECT_EQ(ScoreText(m_score), deleted);
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
}

TEST_F(Undoing, StemsThatAGroupFormedAndDissolvedSinceLeftComeBackWithEachEditTakenBack)
{
    Battuta& measure = EighthsAfterADottedHalf();
    ASSERT_FALSE(HasFailure());
    // True as soon as one figure stands in a container, which here means that the eighths are
    // beamed.
    const auto beamed = [&] {
        return std::ranges::any_of(measure.GetLayer(0).GetNested(),
                                   [](const Figura* figure) { return figure->GetContainer() != nullptr; });
    };
    // Looks at the eighths alone, by their value, so the half and the quarter before them do not
    // count. The check for a note comes first, because the cast needs it.
    const auto stemsUp = [&] {
        std::vector<bool> up;
        for (const Figura* figure : measure.GetLayer(0).GetNested()) {
            if (figure->IsNota() && static_cast<const Nota*>(figure)->GetValue() == Kind::NCroma)
                up.push_back(static_cast<const Nota*>(figure)->GetStemLength() > 0);
        }
        return up;
    };
    ASSERT_FALSE(beamed());
    ASSERT_THAT(stemsUp(), ElementsAre(true, true, true, true));
    // Holds the score after each edit: 0 the start, 1 without the dot, 2 with the added quarter.
    // Edit n leads from state n to state n + 1.
    std::vector<std::string> states{ScoreText(m_score)};
    // Without the dot the measure is full and the eighths are beamed; a quarter before them fills it too much again,
    // and the group goes with the stems that the rules give.
    Delete(*m_score.Figure(3, 0).GetSign(SignSlot::Dots));
    // A half and four eighths make 4/4, so the group forms; the quarter inserted next makes 5/4,
    // and it dissolves again.
    ASSERT_TRUE(beamed());
    states.push_back(ScoreText(m_score));
    ASSERT_TRUE(Insert(Cmd::FirstNote + 3, 3, true, 0));
    ASSERT_FALSE(beamed());
    ASSERT_THAT(stemsUp(), ElementsAre(false, false, false, false));
    states.push_back(ScoreText(m_score));

    // Undo Last, edit by edit; then each undoing undone in turn does the edit again, with the stems that it gave.
    std::vector<std::pair<std::size_t, std::size_t>> undoings(states.size() - 1);
    for (std::size_t edit = undoings.size(); edit-- > 0;) {
        undoings[edit].first = m_log.Count();
        ASSERT_TRUE(m_log.UndoLast());
        undoings[edit].second = m_log.Count();
        EXPECT_EQ(ScoreText(m_score), states[edit]) << edit;
    }
    for (std::size_t edit = 0; edit < undoings.size(); ++edit) {
        // Within one undoing the newest entry is undone first, so that what was built last is
        // taken down first.
        for (std::size_t entry = undoings[edit].second; entry-- > undoings[edit].first;)
            ASSERT_TRUE(m_log.UndoEntry(entry)) << entry;
        EXPECT_EQ(ScoreText(m_score), states[edit + 1]) << edit;
    }
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
}

TEST_F(Undoing, WhatAnInsertionTookThePlaceOfComesBackWhenItIsUndone)
{
    Figura& note = m_score.Figure(2, 0);
    struct Case {
        // The signs given first, which the replacing command then pushes out. One UndoLast has to
        // bring back all of them, as with the word and the bow that the pedal replaces.
        std::vector<Cmd> before;
        Cmd replacing;
    };
    // An ornament in place of another, the pedal in place of a bowing and its bow, a fermata of another type.
    for (const auto& [before, replacing] :
         {Case{{Cmd::Trill}, Cmd::UpperMordent}, Case{{Cmd::Arco, Cmd::UpBow}, Cmd::PedalDown},
          Case{{Cmd::UpBow}, Cmd::Pizzicato}, Case{{Cmd::FirstFermata}, Cmd::LastFermata}}) {
        for (const Cmd id : before)
            ASSERT_TRUE(m_score.Apply(id, note)) << static_cast<int>(id);
        const std::string marked = ScoreText(m_score);
        ASSERT_TRUE(m_score.Apply(replacing, note)) << static_cast<int>(replacing);
        const std::string replaced = ScoreText(m_score);
        ASSERT_TRUE(m_log.UndoLast());
        EXPECT_EQ(ScoreText(m_score), marked) << static_cast<int>(replacing);
        // Goes through all entries that the undoing made, from the newest back, which takes the
        // old signs away and puts the replacing one in again.
        for (std::size_t entry = m_log.Count(); entry-- > 0 && m_log.GetEntries()[entry].command.IsUndo;)
            EXPECT_TRUE(m_log.UndoEntry(entry)) << static_cast<int>(replacing);
        EXPECT_EQ(ScoreText(m_score), replaced) << "and again: " << static_cast<int>(replacing);
        // Leaves a bare note and an empty log for the next case, so that no earlier sign can be
        // replaced or undone there.
        note.ClearAttached();
        m_log.Clear();
    }

    // A rest or a note put into a space takes its place.
    Battuta& measure = m_score.Measure(2);
    // The space goes in behind the second half note, and the rest or the note is then put into it
    // by its number. The new figure is found at the same index, 2, which shows that it replaced
    // the space and was not placed beside it.
    for (const Cmd id : {Cmd::FirstRest + 4, Cmd::FirstNote + 3}) {
        const int last = m_score.Figure(2, 1).GetSeqNumber();
        ASSERT_TRUE(m_score.Apply(MakeCommand(Cmd::Space, {{kArgLayer, 1}, {kArgReference, last}}), measure));
        const std::string spaced = ScoreText(m_score);
        const int space = m_score.Figure(2, 2).GetSeqNumber();
        ASSERT_TRUE(m_score.Figure(2, 2).IsSpace());
        ASSERT_TRUE(m_score.Apply(MakeCommand(id, {{kArgLayer, 1}, {kArgInto, 1}, {kArgReference, space}}), measure));
        ASSERT_FALSE(m_score.Figure(2, 2).IsSpace()) << static_cast<int>(id);
        ASSERT_TRUE(m_log.UndoLast());
        EXPECT_EQ(ScoreText(m_score), spaced) << static_cast<int>(id);
        // This second undoing removes the space too, so the next figure is tried on the same
        // measure.
        ASSERT_TRUE(m_log.UndoLast());
    }
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
}

TEST_F(Undoing, ASpaceThatANoteTookThePlaceOfComesBackWithItsSpanners)
{
    Battuta& measure = m_score.Measure(2);
    ASSERT_TRUE(m_score.Apply(
        MakeCommand(Cmd::Space, {{kArgLayer, 1}, {kArgReference, m_score.Figure(2, 1).GetSeqNumber()}}), measure));
    Figura& space = m_score.Figure(2, 2);
    ASSERT_TRUE(space.IsSpace());
    // Both spanners end on the space, the slur from the first note and the crescendo from the
    // second. When a note replaces the space they must pass to the note, and return to the space
    // when it comes back.
    ASSERT_TRUE(m_score.Join(Cmd::Slur, m_score.Figure(2, 0), space));
    ASSERT_TRUE(m_score.Join(Cmd::Crescendo, m_score.Figure(2, 1), space));
    const std::string spanned = ScoreText(m_score);
    const std::size_t logged = m_log.Count();
    ASSERT_TRUE(m_score.Apply(
        MakeCommand(Cmd::FirstNote + 3, {{kArgLayer, 1}, {kArgInto, 1}, {kArgReference, space.GetSeqNumber()}}),
        measure));
    const std::string replaced = ScoreText(m_score);
    ASSERT_FALSE(m_score.Figure(2, 2).IsSpace());
    // Neither spanner was lost with the space; they have the new note as their end.
    ASSERT_EQ(m_score.Part().GetSpanners().GetCount(), 2);
    ASSERT_TRUE(m_log.UndoLast());
    EXPECT_EQ(ScoreText(m_score), spanned);
    for (std::size_t entry = m_log.Count(); entry-- > 0 && m_log.GetEntries()[entry].command.IsUndo;) {
        EXPECT_TRUE(m_log.UndoEntry(entry)) << m_log.GetEntries()[entry].FormatLine();
    }
    EXPECT_EQ(ScoreText(m_score), replaced);
    EXPECT_GT(m_log.Count(), logged);
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
}

TEST_F(Undoing, ASpaceThatANoteTookThePlaceOfComesBackWithItsSignsInEitherLayer)
{
    Battuta& measure = m_score.Measure(2);
    for (const auto& [sign, slot] :
         {std::pair{Cmd::Breath, SignSlot::Breath}, std::pair{Cmd::Glasses, SignSlot::Glasses}}) {
        for (const int layer : {1, 2}) {
            const std::string where = std::to_string(static_cast<int>(sign)) + " in layer " + std::to_string(layer);
            ASSERT_TRUE(m_score.Apply(MakeCommand(Cmd::Space, {{kArgLayer, layer}, {kArgAtStart, 1}}), measure))
                << where;
            // The command counts layers from 1 and the measure's lookup from 0, hence the
            // difference of one. The space was put at the start, so it is the first figure of its
            // layer.
            Figura& space = *measure.GetLayer(layer - 1).GetNested().front();
            ASSERT_TRUE(space.IsSpace()) << where;
            ASSERT_TRUE(m_score.Apply(sign, space)) << where;
            ASSERT_NE(space.GetSign(slot), nullptr) << where;
            const std::string marked = ScoreText(m_score);
            ASSERT_TRUE(
                m_score.Apply(MakeCommand(Cmd::FirstNote + 3,
                                          {{kArgLayer, layer}, {kArgInto, 1}, {kArgReference, space.GetSeqNumber()}}),
                              measure))
                << where;
            const std::string replaced = ScoreText(m_score);
            ASSERT_FALSE(measure.GetLayer(layer - 1).GetNested().front()->IsSpace()) << where;
            ASSERT_TRUE(m_log.UndoLast()) << where;
            EXPECT_EQ(ScoreText(m_score), marked) << where;
            for (std::size_t entry = m_log.Count(); entry-- > 0 && m_log.GetEntries()[entry].command.IsUndo;) {
                // One undoing may settle another entry along with it. Such an entry is already
                // done, and asking for it again would fail.
                if (!m_log.GetEntries()[entry].done) {
                    EXPECT_TRUE(m_log.UndoEntry(entry)) << m_log.GetEntries()[entry].FormatLine();
                }
            }
            EXPECT_EQ(ScoreText(m_score), replaced) << where;
            EXPECT_THAT(m_score.prompts.messages, IsEmpty());
            // The note that was put in stays in the measure. The next pass sets its space before
            // it, and must not find the entries of this one.
            m_log.Clear();
        }
    }
}

TEST_F(Undoing, TheDeletedWordOfABowingSignComesBackOverTheSignsItHeld)
{
    Figura& note = m_score.Figure(2, 1);
    // The word, a bow direction, a part of the bow, a position and a string make five signs on the
    // note.
    for (const Cmd id : {Cmd::Arco, Cmd::UpBow, Cmd::BowFrog, Cmd::Bridge, Cmd::FirstString + 2})
        ASSERT_TRUE(m_score.Apply(id, note)) << static_cast<int>(id);
    const std::string marked = Describe(CurPartitura());
    // Deletes the word alone. The sign that holds it must stay for the others, now without its
    // word, so the count is still five.
    Delete(*note.GetSign(SignSlot::Instrument));
    ASSERT_NE(note.GetSign(SignSlot::Instrument), nullptr) << "the bow's signs keep it";
    EXPECT_FALSE(static_cast<const Arco&>(*note.GetSign(SignSlot::Instrument)).IsArcoShown());
    EXPECT_EQ(note.GetSigns().GetCount(), 5);
    ASSERT_TRUE(m_log.UndoLast());
    ASSERT_NE(note.GetSign(SignSlot::Instrument), nullptr);
    EXPECT_TRUE(static_cast<const Arco&>(*note.GetSign(SignSlot::Instrument)).IsArcoShown());
    EXPECT_EQ(Describe(CurPartitura()), marked);
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
}

TEST_F(Undoing, TheWordOfABowingSignTakenBackLeavesTheSignWhereItStoodWithoutIt)
{
    Figura& note = m_score.Figure(2, 1);
    // A string number brings a bowing sign without the word, on side 1, which is above. The word
    // then arrives with side 0 and moves the sign below, so its undoing has to restore the side as
    // well as hide the word.
    ASSERT_TRUE(m_score.Apply(MakeCommand(Cmd::FirstString + 3, {{kArgSide, 1}}), note));
    const std::string unworded = ScoreText(m_score);
    ASSERT_TRUE(m_score.Apply(MakeCommand(Cmd::Arco, {{kArgSide, 0}}), note));
    const auto& bowing = static_cast<const Arco&>(*note.GetSign(SignSlot::Instrument));
    ASSERT_TRUE(bowing.IsArcoShown());
    ASSERT_FALSE(bowing.IsAbove()) << "the word moved it below";
    const std::string worded = ScoreText(m_score);
    ASSERT_TRUE(m_log.UndoLast());
    EXPECT_EQ(ScoreText(m_score), unworded);
    ASSERT_TRUE(m_log.UndoEntry(m_log.Count() - 1));
    EXPECT_EQ(ScoreText(m_score), worded);
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
}

TEST_F(Undoing, ABowingSignWithoutItsWordComesBackWithItsNoteOnItsOwnSide)
{
    Figura& note = m_score.Figure(2, 1);
    ASSERT_TRUE(m_score.Apply(MakeCommand(Cmd::FirstString + 3, {{kArgSide, 1}}), note));
    // The part of the bow goes below while the bowing sign stays above. With two sides on one
    // note, the side of the one must not be taken for that of the other when the note comes back.
    ASSERT_TRUE(m_score.Apply(MakeCommand(Cmd::BowFrog, {{kArgSide, 0}}), note));
    const auto& bowing = static_cast<const Arco&>(*note.GetSign(SignSlot::Instrument));
    ASSERT_TRUE(bowing.IsAbove());
    ASSERT_FALSE(bowing.IsArcoShown());
    ASSERT_FALSE(note.GetSign(SignSlot::BowPart)->IsAbove());
    const std::string marked = ScoreText(m_score);
    Delete(note);
    ASSERT_TRUE(m_log.UndoLast());
    EXPECT_EQ(ScoreText(m_score), marked);
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
}

TEST_F(Undoing, UndoLastBringsBackTheFiguresOfACutColumn)
{
    m_score.AddPart();
    m_score.Write("G3/4 A3 B3 C4", {.layer = 1});
    m_score.Write("C5/2 D5", {.place = 2});
    m_score.Write("E4/2 F4", {.place = 2, .layer = 1});
    ASSERT_TRUE(m_score.Apply(Cmd::Accento, m_score.Figure(1, 2)));
    const std::string before = Describe(CurPartitura());
    m_log.Clear();
    // The click is aimed at the drawn position of the chord, so the score is redrawn after the
    // last change to it.
    m_score.editor.Redraw();
    const GPoint click = m_score.Figure(1, 2).GetPos();
    // A deletion by horizontal position takes the figures at that place in both parts and their
    // layers, not just the chord that was clicked.
    ASSERT_TRUE(
        m_score.Click(MakeCommand(Cmd::DeleteFigureColumn), SelectionType::Symbol, SelObjType::MeasureByX, click));
    ASSERT_NE(Describe(CurPartitura()), before);

    // Each part's measure is cut by itself, and comes back at its own Undo Last: the chord with its accent first.
    ASSERT_TRUE(m_log.UndoLast());
    ASSERT_TRUE(m_log.UndoLast());
    EXPECT_EQ(Describe(CurPartitura()), before);
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
    // The log was emptied after the preparation, so two undoings use up all that the cut logged.
    EXPECT_FALSE(m_log.UndoLast());
}

TEST_F(Undoing, AnAccentWaitsForItsNote)
{
    ASSERT_TRUE(m_score.Apply(Cmd::Accento, m_score.Figure(2, 1)));
    const std::string accented = Describe(CurPartitura());
    Delete(m_score.Figure(2, 1));
    // Deleting the note logs its accent first and the note after it, so the entry of the accent
    // depends on a later one.
    constexpr std::size_t kInsertion = 0, kAccent = 1, kNote = 2;
    EXPECT_THAT(m_log.GetEntries().at(kAccent).FormatLine(), StartsWith(" X--L--C Delete Symbol Accent "));
    EXPECT_THAT(m_log.FindDependents(kAccent), ElementsAre(kNote));

    // The insertion names an accent that is gone; the deletion of the accent waits for the note.
    // After the note is back, the accent can follow, and a second attempt is refused as done. Each
    // refusal leaves one message, and they are compared in this order.
    EXPECT_FALSE(m_log.UndoEntry(kInsertion));
    EXPECT_FALSE(m_log.UndoEntry(kAccent));
    EXPECT_TRUE(m_log.UndoEntry(kNote));
    EXPECT_TRUE(m_log.UndoEntry(kAccent));
    EXPECT_EQ(Describe(CurPartitura()), accented);
    EXPECT_FALSE(m_log.UndoEntry(kAccent));
    EXPECT_THAT(m_score.prompts.messages,
                ElementsAre("Already delete", StartsWith("The Undo of this symbol depends on"), "ALREADY DONE"));
}

TEST_F(Undoing, ASpannerComesBackByTwoClicksOnItsFiguresThemselves)
{
    ASSERT_TRUE(m_score.Join(Cmd::Slur, m_score.Figure(2, 0), m_score.Figure(2, 1)));
    Delete(*m_score.Part().GetSpanners().begin());
    // In a deletion the path names the spanner itself, in its symbol field. The inverse has to
    // clear that field, as checked below, so that its two paths lead to the figures at the ends.
    ASSERT_NE(m_log.GetEntries().back().command.Path1.symbol, 0) << "the deletion names the slur";
    ASSERT_TRUE(m_log.UndoLast());
    const EditCommand* inverse = m_log.GetCurrentCommand();
    ASSERT_NE(inverse, nullptr);
    EXPECT_EQ(inverse->CommandId, Cmd::Slur);
    EXPECT_EQ(inverse->SelectionType, SelectionType::TwoClicks);
    EXPECT_EQ(inverse->SelObjType, SelObjType::Figure);
    EXPECT_EQ(inverse->Path1.symbol, 0);
    EXPECT_EQ(inverse->Path1, m_score.Figure(2, 0).GetPath());
    EXPECT_EQ(inverse->Path2, m_score.Figure(2, 1).GetPath());
    EXPECT_EQ(m_score.Part().GetSpanners().GetCount(), 1);
}

// Prepares three entries that cannot be undone, each for another reason: a deleted slur whose
// second note is gone, the insertion of that slur, and a fermata in whose place one of another
// type now stands.
TEST_F(Undoing, RefusesASpannerWithoutItsEndsAndWhatIsGoneOrNoLongerTheSame)
{
    Figura& first = m_score.Figure(2, 0);
    ASSERT_TRUE(m_score.Join(Cmd::Slur, first, m_score.Figure(2, 1)));
    const std::size_t slurred = m_log.Count() - 1;
    Delete(*m_score.Part().GetSpanners().begin());
    const std::size_t unslurred = m_log.Count() - 1;
    Delete(m_score.Figure(2, 1));
    ASSERT_TRUE(m_score.Apply(Cmd::FirstFermata, first));
    const std::size_t held = m_log.Count() - 1;
    Delete(*first.FindSign(Kind::Corona));
    ASSERT_TRUE(m_score.Apply(Cmd::LastFermata, first));
    const std::string now = Describe(CurPartitura());
    m_score.prompts.messages.clear();

    // The loop's order gives the order of the messages: first the missing end, then the slur that
    // is gone, then the fermata that is no longer the same.
    for (const std::size_t entry : {unslurred, slurred, held})
        EXPECT_FALSE(m_log.UndoEntry(entry)) << entry;
    EXPECT_EQ(Describe(CurPartitura()), now);
    EXPECT_THAT(m_score.prompts.messages,
                ElementsAre(StartsWith("The Undo of this symbol depends on"), "Already delete", "Undo not possible"));
}

TEST_F(Undoing, WhatMustBeUndoneFirstIsWhatHangsOnTheSameFigure)
{
    // A new note, then a fermata on it.
    m_score.EnsureMeasures(3);
    ASSERT_TRUE(Insert(Cmd::FirstNote + 3, 4, true, 0));
    const std::size_t inserted = m_log.Count() - 1;
    ASSERT_TRUE(m_score.Apply(Cmd::FirstFermata, m_score.Figure(3, 0)));
    const std::size_t held = m_log.Count() - 1;
    EXPECT_THAT(m_log.FindDependents(inserted), ElementsAre(held));

    // A slur and a fermata taken from a note, and then the note itself.
    Figura& first = m_score.Figure(2, 0);
    Figura& second = m_score.Figure(2, 1);
    ASSERT_TRUE(m_score.Apply(Cmd::FirstFermata, second));
    ASSERT_TRUE(m_score.Join(Cmd::Slur, first, second));
    Delete(*m_score.Part().GetSpanners().begin());
    const std::size_t unslurred = m_log.Count() - 1;
    Delete(*second.FindSign(Kind::Corona));
    const std::size_t unheld = m_log.Count() - 1;
    // The note goes last, so the entries of the slur and the fermata taken from it both wait for
    // this one, while it waits for nothing.
    Delete(second);
    const std::size_t gone = m_log.Count() - 1;
    EXPECT_THAT(m_log.FindDependents(unslurred), ElementsAre(gone)) << "the note at the slur's end";
    EXPECT_THAT(m_log.FindDependents(unheld), ElementsAre(gone));
    EXPECT_THAT(m_log.FindDependents(gone), IsEmpty());

    ASSERT_TRUE(m_log.UndoEntry(gone));
    EXPECT_THAT(m_log.FindDependents(unslurred), IsEmpty()) << "what is undone no longer waits";
    // Asking for what an entry waits for, when that entry is already done, gives an empty list and
    // also the one message checked below. The question about the slur gives none.
    EXPECT_THAT(m_log.FindDependents(gone), IsEmpty());
    EXPECT_THAT(m_score.prompts.messages, ElementsAre("ALREADY DONE"));
    EXPECT_THAT(m_score.prompts.captions, ElementsAre("ERRORE"));
}

TEST_F(Undoing, ASignTheFigureHoldsAgainIsNotBroughtBackTwice)
{
    Figura& note = m_score.Figure(2, 0);
    ASSERT_TRUE(m_score.Apply(Cmd::FirstFermata, note));
    Delete(*note.FindSign(Kind::Corona));
    ASSERT_TRUE(m_score.Apply(Cmd::FirstFermata + 1, note));
    const std::string held = Describe(CurPartitura());
    // Entry 0 is the first fermata, 1 its deletion and 2 the fermata of the other type, which
    // holds the place when the deletion is to be undone.
    constexpr std::size_t kDeletion = 1;
    EXPECT_FALSE(m_log.UndoEntry(kDeletion));
    EXPECT_EQ(Describe(CurPartitura()), held);
    EXPECT_THAT(m_score.prompts.messages, ElementsAre("Undo not possible"));
}

TEST_F(Undoing, AChordsTieGoesWithAllItsNotes)
{
    const std::string plain = Describe(CurPartitura());
    ASSERT_TRUE(m_score.Join(Cmd::Tie, m_score.Figure(1, 2), m_score.Figure(1, 3)));
    // One command between two chords of two notes makes two ties, one for each pair of heads. A
    // single UndoLast has to take both.
    ASSERT_EQ(m_score.Part().GetSpanners().GetCount(), 2);
    ASSERT_TRUE(m_log.UndoLast());
    EXPECT_EQ(m_score.Part().GetSpanners().GetCount(), 0);
    EXPECT_EQ(Describe(CurPartitura()), plain);

    // Tied again where one tie was taken away, the chords get one tie, and only that one goes with its undoing.
    ASSERT_TRUE(m_score.Join(Cmd::Tie, m_score.Figure(1, 2), m_score.Figure(1, 3)));
    // The newest entry carries the number of the second tie, and the one before it has the next
    // lower number. Deleting that one leaves a pair of heads untied, and the new command ties just
    // this pair.
    const int upper = m_log.GetEntries().back().command.ArgV[kArgSequenceNumber];
    Delete(*m_score.Part().GetSpanners().FindByNumber(upper - 1));
    ASSERT_TRUE(m_score.Join(Cmd::Tie, m_score.Figure(1, 2), m_score.Figure(1, 3)));
    ASSERT_TRUE(m_log.UndoLast());
    EXPECT_EQ(m_score.Part().GetSpanners().GetCount(), 1);
    EXPECT_NE(m_score.Part().GetSpanners().FindByNumber(upper), nullptr);
}

TEST_F(Undoing, AGlissandoOrTremoloThatLostItsNextNoteComesBackWithIt)
{
    MeasurePosition measure = 3;
    for (const Cmd ornament : {Cmd::Glissando, Cmd::WavyGlissando, Cmd::Tremolo}) {
        m_score.Write("A4/2 B4", {.from = measure});
        ASSERT_TRUE(m_score.Apply(ornament, m_score.Figure(measure, 0))) << static_cast<int>(ornament);
        const std::string spanned = ScoreText(m_score);
        // The ornament leads to the next note and cannot stand without it, so the deletion costs
        // the first note its sign as well. One UndoLast has to restore both.
        Delete(m_score.Figure(measure, 1));
        const std::string deleted = ScoreText(m_score);
        ASSERT_EQ(m_score.Figure(measure, 0).GetSign(SignSlot::Ornament), nullptr) << "no note follows";
        ASSERT_TRUE(m_log.UndoLast());
        EXPECT_EQ(ScoreText(m_score), spanned) << static_cast<int>(ornament);
        for (std::size_t entry = m_log.Count(); entry-- > 0 && m_log.GetEntries()[entry].command.IsUndo;) {
            EXPECT_TRUE(m_log.UndoEntry(entry)) << static_cast<int>(ornament);
        }
        EXPECT_EQ(ScoreText(m_score), deleted) << "and again: " << static_cast<int>(ornament);
        ++measure;
    }
    // The layout tells of each ornament it took away, and of no other.
    EXPECT_THAT(m_score.prompts.messages,
                ElementsAre(testing::HasSubstr("AdjustGlissato()"), testing::HasSubstr("AdjustGlissato()"),
                            testing::HasSubstr("AdjustTremolo()")));
}

TEST_F(Undoing, AGlissandoWithNoNoteAfterItIsTakenBackAtOnceAndLeavesNothingToUndo)
{
    ASSERT_TRUE(m_score.Apply(Cmd::Staccato, m_score.Figure(2, 0)));
    const std::string marked = ScoreText(m_score);
    ASSERT_TRUE(m_score.Apply(Cmd::Glissando, m_score.Figure(2, 1)));
    // Nothing follows the last note of the score, so the ornament is gone again by the time the
    // score is redrawn. Its entry stays in the log, marked as done, and UndoLast therefore goes on
    // to the staccato before it.
    EXPECT_EQ(ScoreText(m_score), marked);
    EXPECT_TRUE(m_log.GetEntries().back().done);
    ASSERT_TRUE(m_log.UndoLast());
    EXPECT_EQ(m_score.Figure(2, 0).GetSign(SignSlot::Articulation), nullptr) << "the edit before it is undone";
    EXPECT_THAT(m_score.prompts.messages, ElementsAre(testing::HasSubstr("AdjustGlissato()")));
}

TEST_F(Undoing, ATieBroughtBackOntoTheNoteItStartsFromIsRefusedAndMakesNoTie)
{
    // As a peer may send it: both ends name one note, or one chord.
    for (Figura* figure :
         {&m_score.Figure(2, 0), &m_score.Figure(1, 2), m_score.Figure(1, 2).GetMembers().GetFirst()}) {
        EditCommand tie = MakeCommand(Cmd::Tie);
        tie.SelectionType = SelectionType::TwoClicks;
        tie.SelObjType = SelObjType::Figure;
        // A tie needs two different ends. With both paths the same, the command must be refused
        // for a note, for a chord and for a single head of a chord, and no tie may be made.
        tie.Path1 = tie.Path2 = figure->GetPath();
        tie.IsUndo = true;
        EXPECT_FALSE(m_score.editor.DoNetSymCmd(tie)) << figure->GetSeqNumber();
        EXPECT_EQ(m_score.Part().GetSpanners().GetCount(), 0);
    }
}

TEST_F(Undoing, AChordsTieGoesWholeAlsoWhenOneOfItsTiesCameBackWithItsNote)
{
    m_score.Write("E4+G4+B4/4 E4+G4+B4 r/2", {.from = 3});
    const std::string plain = ScoreText(m_score);
    ASSERT_TRUE(m_score.Join(Cmd::Tie, m_score.Figure(3, 0), m_score.Figure(3, 1)));
    ASSERT_EQ(m_score.Part().GetSpanners().GetCount(), 3);
    const std::string tied = ScoreText(m_score);
    // Deleting the middle note takes its tie along, and the undoing makes that tie again. It now
    // comes from another entry than the other two, yet the chord's tie must still go as one.
    Delete(*m_score.Figure(3, 0).GetMembers().GetAt(1));
    ASSERT_TRUE(m_log.UndoLast());
    ASSERT_EQ(ScoreText(m_score), tied);
    // Marks where the entries of the next undoing begin. Those from here up to the second mark
    // each took one tie away; those after it each made one again.
    const std::size_t untying = m_log.Count();
    ASSERT_TRUE(m_log.UndoLast());
    EXPECT_EQ(ScoreText(m_score), plain);

    // Done again, each tie by its own undoing, and taken back by the undoing of each.
    const std::size_t undoings = m_log.Count();
    // The upper bound was read before the loop, so the entries added while it runs are left for
    // the loop that follows.
    for (std::size_t entry = undoings; entry-- > untying;) {
        ASSERT_TRUE(m_log.UndoEntry(entry));
    }
    EXPECT_EQ(ScoreText(m_score), tied);
    for (std::size_t entry = m_log.Count(); entry-- > undoings;) {
        ASSERT_TRUE(m_log.UndoEntry(entry));
    }
    EXPECT_EQ(ScoreText(m_score), plain);
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
}

TEST_F(Undoing, AnAccidentalComesBackBeforeTheOneThatFollowedIt)
{
    Figura& note = m_score.Figure(2, 0);
    ASSERT_TRUE(m_score.Apply(Cmd::Natural, note));
    ASSERT_TRUE(m_score.Apply(Cmd::Sharp, note));
    const auto kinds = [&] {
        std::vector<Kind> found;
        for (const Indicazione* accidental : note.GetSigns(SignSlot::Accidental))
            found.push_back(accidental->GetKind());
        return found;
    };
    ASSERT_THAT(kinds(), ElementsAre(Kind::Bequadro, Kind::Diesis));
    const std::string both = Describe(CurPartitura());

    // Deletes the natural, which stands before the sharp. Added at the end of the list it would
    // follow the sharp, so the order of the two kinds is what shows that it found its old place.
    Delete(*note.GetSigns(SignSlot::Accidental).front());
    ASSERT_THAT(kinds(), ElementsAre(Kind::Diesis));
    ASSERT_TRUE(m_log.UndoLast());
    EXPECT_THAT(kinds(), ElementsAre(Kind::Bequadro, Kind::Diesis));
    EXPECT_EQ(Describe(CurPartitura()), both);

    // The same with the later of the two, which has nothing after it.
    Delete(*note.GetSigns(SignSlot::Accidental).back());
    ASSERT_TRUE(m_log.UndoLast());
    EXPECT_THAT(kinds(), ElementsAre(Kind::Bequadro, Kind::Diesis));
}

TEST_F(Undoing, AMultiMeasureRestReturnsWithItsCount)
{
    m_score.EnsureMeasures(3);
    ASSERT_TRUE(m_score.Apply(MakeCommand(Cmd::GenericRest, {{kArgAtStart, 1}}, "12"), m_score.Measure(3)));
    Delete(m_score.Figure(3, 0));
    // The count is a sign of the measure and not of the rest, so the deletion has to clear it
    // there and the undoing has to set it again from the logged text.
    EXPECT_EQ(m_score.Measure(3).GetSignText(MeasureSlot::Count), "");
    ASSERT_TRUE(m_log.UndoLast());
    EXPECT_EQ(m_score.Measure(3).GetSignText(MeasureSlot::Count), "12");
}

TEST_F(Undoing, ARepeatSignIsLoggedWithItsCountButPassedByAndLeftAsItIs)
{
    m_score.EnsureMeasures(3);
    Battuta& measure = m_score.Measure(3);
    // A measure count beside the repeat must not be taken for the repeat's own.
    ASSERT_TRUE(m_score.Apply(MakeCommand(Cmd::MeasureCount, {}, "7"), measure));
    // Leaves the log to the repeat signs, so that UndoLast can find nothing but them.
    m_log.Clear();
    for (const Cmd repeat : {Cmd::RepeatBeat, Cmd::RepeatMeasure, Cmd::RepeatHalfMeasure}) {
        const int id = static_cast<int>(repeat);
        // Just the repeat of a whole measure is given a count. The other two must be logged with
        // an empty text, even though the measure shows a 7 of its own.
        const std::string count = repeat == Cmd::RepeatMeasure ? "3" : "";
        ASSERT_TRUE(m_score.Apply(MakeCommand(repeat, {{kArgAtStart, 1}}, count), measure)) << id;
        const std::string placed = Describe(CurPartitura());
        // UndoLast passes a repeat sign by in silence. Of the calls in this loop UndoEntry alone
        // gives a message, which makes three for the three signs.
        EXPECT_FALSE(m_log.UndoLast()) << id;
        EXPECT_EQ(Describe(CurPartitura()), placed) << id;

        Delete(m_score.Figure(3, 0));
        ASSERT_FALSE(m_log.GetEntries().empty());
        EXPECT_EQ(m_log.GetEntries().back().command.Text, count) << id;
        const std::string deleted = Describe(CurPartitura());
        EXPECT_FALSE(m_log.UndoLast()) << id;
        EXPECT_FALSE(m_log.UndoEntry(m_log.GetEntries().size() - 1)) << id;
        EXPECT_EQ(Describe(CurPartitura()), deleted) << id;
        EXPECT_FALSE(measure.GetSign(MeasureSlot::RepeatCount)) << id;
        EXPECT_EQ(measure.GetSignText(MeasureSlot::Count), "7") << id;
    }
    EXPECT_THAT(m_score.prompts.messages,
                ElementsAre("Sorry! Not Available in this version.", "Sorry! Not Available in this version.",
                            "Sorry! Not Available in this version."));

    // What a repeat sign carried is logged with it, and cannot come back without it.
    ASSERT_TRUE(m_score.Apply(MakeCommand(Cmd::RepeatMeasure, {{kArgAtStart, 1}}, "2"), measure));
    ASSERT_TRUE(m_score.Apply(Cmd::Glasses, m_score.Figure(3, 0)));
    Delete(m_score.Figure(3, 0));
    const std::string bare = Describe(CurPartitura());
    m_score.prompts.messages.clear();
    // The glasses are a sign that could be undone, so this time UndoLast does find an entry. It is
    // refused, because the repeat sign that carried them cannot come back.
    EXPECT_FALSE(m_log.UndoLast());
    EXPECT_EQ(Describe(CurPartitura()), bare);
    EXPECT_THAT(m_score.prompts.messages, ElementsAre(StartsWith("The Undo of this symbol depends")));

    // A multi-measure rest, unlike them, is taken back with its count.
    m_score.EnsureMeasures(4);
    ASSERT_TRUE(m_score.Apply(MakeCommand(Cmd::GenericRest, {{kArgAtStart, 1}}, "12"), m_score.Measure(4)));
    ASSERT_TRUE(m_log.UndoLast());
    EXPECT_TRUE(m_score.Measure(4).GetLayer(0).IsEmpty());
    EXPECT_FALSE(m_score.Measure(4).GetSign(MeasureSlot::Count));
}

TEST_F(Undoing, AClefOrKeyWithinAMeasureTakesTheMeasuresItReachedAlongBothWays)
{
    struct Case {
        Cmd barrier;  ///< a header change in the fourth measure, where the reach ends
        Cmd within;   ///< clicked between the second and the third figure of the first measure
        Kind sign;
    };
    // Adds measures 3 to 5, so that there are measures before the barrier to be reached and
    // measures behind it that must stay as they are.
    m_score.Write("A4/1 | A4/1 | A4/1", {.from = 3});
    for (const auto& [barrier, within, sign] : {Case{Cmd::FirstClef + 10, Cmd::FirstClef + 3, Kind::CBasso},
                                                Case{Cmd::FirstKey + 9, Cmd::FirstKey + 2, Kind::ArmaturaChiave}}) {
        const int id = static_cast<int>(within);
        ASSERT_TRUE(m_score.Apply(barrier, m_score.Measure(4))) << id;
        // The click below is worked out from drawn positions, which have to include the new sign
        // in measure 4.
        m_score.editor.Redraw();
        // The clef or key command that gives each measure's header what it has.
        const auto headers = [&, within = within] {
            std::vector<int> found;
            for (const Battuta& measure : m_score.Part().GetMeasures())
                found.push_back(static_cast<int>(measure.GetIntestazione(0).GetCommandFor(within)));
            return found;
        };
        // Read from the first measure, whose header does not change in this test: a sign within
        // the measure takes effect behind the header.
        const int plain = headers().front();
        const int reached = id;
        const int other = static_cast<int>(barrier);
        const std::vector<int> restored{plain, plain, plain, other, other};
        // The new clef or key holds in measures 2 and 3 and stops before measure 4, where the
        // barrier sets another.
        const std::vector<int> changed{plain, reached, reached, other, other};
        ASSERT_EQ(headers(), restored) << id;
        const std::string before = Describe(CurPartitura());

        // Two units left of the third figure, so the new sign lands before it and takes its index,
        // 2.
        const GPoint click{m_score.Figure(1, 2).GetPos().x - 2, m_score.Measure(1).GetPos().y + 4 * kStaffStep};
        ASSERT_TRUE(m_score.Click(MakeCommand(within), SelectionType::Symbol, SelObjType::Measure, click)) << id;
        ASSERT_EQ(m_score.Figure(1, 2).GetKind(), sign) << id;
        ASSERT_EQ(headers(), changed) << id;
        m_score.Look("undo_reach_" + std::to_string(id) + "_made");
        const std::string withSign = Describe(CurPartitura());
        // A later edit, which UndoLast must take first; the sign within the measure comes second.
        ASSERT_TRUE(m_score.Apply(Cmd::Staccato, m_score.Figure(2, 0))) << id;

        ASSERT_TRUE(m_log.UndoLast()) << "the staccato, which came later";
        ASSERT_TRUE(m_log.UndoLast()) << "the sign within the measure, with the measures it reached";
        EXPECT_EQ(headers(), restored) << id;
        EXPECT_EQ(Describe(CurPartitura()), before) << id;
        m_score.Look("undo_reach_" + std::to_string(id) + "_undone");

        ASSERT_TRUE(m_log.UndoEntry(m_log.GetEntries().size() - 1)) << "undoing the undoing " << id;
        EXPECT_EQ(headers(), changed) << id;
        EXPECT_EQ(Describe(CurPartitura()), withSign) << id;
        // Ends with the sign taken away, so the next case, which deals with the other of clef and
        // key, starts with measure 1 as it was.
        ASSERT_TRUE(m_log.UndoEntry(m_log.GetEntries().size() - 1)) << id;
        EXPECT_EQ(headers(), restored) << id;
    }
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
}

TEST_F(Undoing, RunsTheCheckThenTheInverseByName)
{
    Delete(m_score.Figure(2, 1));
    Delete(m_score.Figure(2, 0));
    constexpr std::size_t kSecond = 0, kFirst = 1;
    const EditCommand second = m_log.GetEntries().at(kSecond).command;
    // The check gives 0 for the start of the measure, the number of the figure to follow for any
    // other place, and -1 with a message when the undoing is refused. Here the second note would
    // have followed the first, which was deleted after it.
    EXPECT_EQ(m_log.CheckUndo(second), 0) << "what it followed is gone: it comes back at the start";
    // Checking alone runs nothing, so there is no current command yet.
    EXPECT_EQ(m_log.GetCurrentCommand(), nullptr);

    EditCommand first = m_log.GetEntries().at(kFirst).command;
    first.IsUndo = true;
    ASSERT_EQ(m_log.CheckUndo(first), 0);
    // The result 0 of the check means the start, and the caller has to pass this on before the
    // figure is inserted. The inverse gives 0 when it succeeds.
    first.ArgV[kArgAtStart] = 1;
    EXPECT_EQ(m_log.ReinsertFigure(first), 0);
    ASSERT_NE(m_log.GetCurrentCommand(), nullptr);
    EXPECT_EQ(m_log.GetCurrentCommand()->CommandId, Cmd::FirstNote + 2) << "a half note is inserted again";
    EXPECT_EQ(m_log.GetCurrentCommand()->SelectionType, SelectionType::Insertion);
    EXPECT_EQ(m_log.GetCurrentCommand()->SelObjType, SelObjType::Measure);
    EXPECT_EQ(m_log.CheckUndo(second), m_score.Figure(2, 0).GetSeqNumber()) << "it comes back after the first";

    // Copied, because the deletion on the next line adds an entry to the list that it comes from.
    EditCommand inserted = m_log.GetEntries().back().command;
    Delete(m_score.Figure(2, 0));
    EXPECT_EQ(m_log.CheckUndo(inserted), -1);
    EXPECT_THAT(m_score.prompts.messages, ElementsAre("Already delete"));
}

TEST_F(Undoing, RefusesACommandOfNoClassAndUndoLastPassesByWhatAnUndoingLogged)
{
    ASSERT_TRUE(m_score.Apply(Cmd::Staccato, m_score.Figure(2, 0)));
    ASSERT_TRUE(m_score.Apply(Cmd::DoubleBar, m_score.Measure(1)));
    const std::string barred = Describe(CurPartitura());
    // A bar line is logged, but belongs to no class that can be undone.
    EXPECT_FALSE(m_log.UndoEntry(m_log.Count() - 1));
    EXPECT_EQ(Describe(CurPartitura()), barred);
    EXPECT_THAT(m_score.prompts.messages, ElementsAre("Sorry! Not Available in this version."));

    ASSERT_TRUE(m_log.UndoEntry(0));
    const EditCommand& inverse = m_log.GetEntries().back().command;
    EXPECT_EQ(inverse.CommandId, Cmd::Delete);
    EXPECT_TRUE(inverse.IsUndo);
    // Three entries are there: the staccato, which is done, the bar line, which has no inverse,
    // and the undoing. None of them counts as an edit to take back.
    EXPECT_FALSE(m_log.UndoLast()) << "the undoing is no edit to take back, and nothing else is left";
    EXPECT_EQ(m_score.Figure(2, 0).GetSign(SignSlot::Articulation), nullptr);
}

TEST_F(Undoing, NeverDeletesWhatItDoesNotKnow)
{
    ASSERT_TRUE(m_score.Apply(Cmd::FirstFermata, m_score.Figure(2, 0)));
    ASSERT_TRUE(m_score.Apply(Cmd::LastFermata, m_score.Figure(2, 0)));
    EditCommand strange = m_log.GetEntries().back().command;
    strange.CommandId = Cmd::Delete;
    // Turns a copy of the last insertion into a deletion with variant 7, for which no inverse is
    // known, and adds it as the newest entry.
    strange.ArgV[kArgVariant] = 7;
    m_log.AddSymEntry(strange);

    const std::string before = Describe(CurPartitura());
    // The first fermata was replaced by one of another type, so what now stands in its place must
    // not be deleted for it.
    EXPECT_FALSE(m_log.UndoEntry(0));
    EXPECT_FALSE(m_log.UndoEntry(m_log.Count() - 1));
    EXPECT_FALSE(m_log.UndoLast()) << "it is the last that can be undone, and is refused";
    EXPECT_EQ(Describe(CurPartitura()), before);
    EXPECT_THAT(m_score.prompts.messages, ElementsAre("Undo not possible", "Sorry! Not Available in this version.",
                                                      "Sorry! Not Available in this version."));

    // Called without the check, an inverse refuses such a variant, and one whose symbol is gone fails.
    m_score.prompts.messages.clear();
    EditCommand copy = strange;
    EXPECT_EQ(m_log.ReinsertSign(copy), 1);
    EXPECT_THAT(m_score.prompts.messages, ElementsAre("Sorry! Not Available in this version."));
    Figura& note = m_score.Figure(2, 1);
    ASSERT_TRUE(m_score.Apply(Cmd::Staccato, note));
    ASSERT_TRUE(m_score.Join(Cmd::Slur, m_score.Figure(2, 0), note));
    // Leaves the log with insertions and deletions of signs and a spanner, while all of their
    // symbols are gone. After the first note is deleted the second moves to index 0, so the same
    // line is needed twice.
    Delete(*note.GetSigns().begin());
    Delete(m_score.Figure(2, 0));
    Delete(m_score.Figure(2, 0));
    const std::string bare = Describe(CurPartitura());
    using Change = CommandClass::Change;
    using Subject = CommandClass::Subject;
    struct Case {
        Change change;
        Subject subject;
        int (UndoLogFile::*inverse)(EditCommand&);
    };
    for (const Case& row : {Case{Change::Insertion, Subject::Sign, &UndoLogFile::RemoveSign},
                            Case{Change::Insertion, Subject::Spanner, &UndoLogFile::RemoveSpanner},
                            Case{Change::Deletion, Subject::Sign, &UndoLogFile::ReinsertSign},
                            Case{Change::Deletion, Subject::Spanner, &UndoLogFile::ReinsertSpanner}}) {
        // Takes the first entry of the wanted class. Kind 83, a fermata by the name table further
        // down, is passed over, so the variant made up above is not chosen.
        const auto entry = std::ranges::find_if(m_log.GetEntries(), [&](const LogEntry& logged) {
            return logged.GetClass().Is(row.change, row.subject) && logged.command.ArgV[kArgKind] != 83;
        });
        ASSERT_NE(entry, m_log.GetEntries().end());
        EditCommand command = entry->command;
        command.IsUndo = true;
        struct Views : ScoreViews {
            void SendCommandToAll(const EditCommand& command) override { sent.push_back(command.CommandId); }
            std::vector<Cmd> sent;
        } views;
        const Provide<ScoreViews> viewing{views};
        // Each inverse is called directly, without the check that would refuse it before it runs.
        // It must give 1 for failure, and still send its own command and then the empty one.
        EXPECT_EQ((m_log.*row.inverse)(command), 1) << entry->FormatLine();
        EXPECT_EQ(views.sent.size(), 2U) << entry->FormatLine();
        EXPECT_EQ(views.sent.back(), Cmd::Nothing) << "after the inverse, whether it ran or not";
    }
    EXPECT_EQ(Describe(CurPartitura()), bare);
}

TEST_F(Undoing, ASignComesBackOnlyWhereItsPlaceIsFree)
{
    m_score.EnsureMeasures(3);
    ASSERT_TRUE(m_score.Apply(MakeCommand(Cmd::Space, {{kArgAtStart, 1}}), m_score.Measure(3)));
    Figura& space = m_score.Figure(3, 0);
    Figura& note = m_score.Figure(2, 0);
    // Collects the signs by address, so that a new sign can be told from those before it even when
    // both are of the same kind.
    const auto signs = [](const Figura& figure) {
        std::set<const Indicazione*> held;
        for (const Indicazione& sign : figure.GetSigns())
            held.insert(&sign);
        return held;
    };
    // The sign given, taken away, and then what stands in its place: the undoing of the deletion finds it taken,
    // unless a bowing sign is to come back onto a technique sign.
    struct Case {
        Cmd sign;
        Figura* holder;
        std::vector<Cmd> then;
        // What the check is expected to give: -1 when the place is taken, 0 when the sign may come
        // back.
        int checked;
    };
    for (const auto& [sign, holder, then, checked] :
         {Case{Cmd::Trill, &note, {Cmd::Trill}, -1}, Case{Cmd::Sharp, &note, {Cmd::Sharp}, -1},
          Case{Cmd::FirstFermata, &note, {Cmd::FirstFermata + 2}, -1}, Case{Cmd::UpBow, &note, {Cmd::UpBow}, -1},
          Case{Cmd::Staccato, &note, {Cmd::Tenuto, Cmd::Accento, Cmd::Sforzato, Cmd::Martellato, Cmd::Staccato}, -1},
          Case{Cmd::Breath, &space, {Cmd::Breath}, -1}, Case{Cmd::FirstFinger, &note, {Cmd::FirstFinger + 3}, -1},
          Case{Cmd::HarmonicStrings, &note, {Cmd::HarmonicStrings}, -1},
          Case{Cmd::MuteOffBrass, &note, {Cmd::MuteOffBrass}, -1}, Case{Cmd::Glasses, &note, {Cmd::Glasses}, -1},
          Case{Cmd::BowTip, &note, {Cmd::BowTip}, -1}, Case{Cmd::Fingerboard, &note, {Cmd::Fingerboard}, -1},
          Case{Cmd::OneDot, &note, {Cmd::OneDot + 1}, -1}, Case{Cmd::FirstString, &note, {Cmd::FirstString + 2}, -1},
          Case{Cmd::Pizzicato, &note, {Cmd::Pizzicato}, -1}, Case{Cmd::Arco, &note, {Cmd::Pizzicato}, 0}}) {
        const int id = static_cast<int>(sign);
        const std::set<const Indicazione*> before = signs(*holder);
        ASSERT_TRUE(m_score.Apply(sign, *holder)) << id;
        std::set<const Indicazione*> added;
        const std::set<const Indicazione*> after = signs(*holder);
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                            std::inserter(added, added.end()));
        // A bow's direction, part or position comes with the bowing sign that holds it.
        std::erase_if(added, [&](const Indicazione* one) { return added.size() > 1 && one->GetKind() == Kind::Arco; });
        ASSERT_EQ(added.size(), 1U) << id;
        // The set holds pointers to constant signs, while a deletion needs one it can change.
        Delete(const_cast<Indicazione&>(**added.begin()));
        EditCommand deletion = m_log.GetEntries().back().command;
        ASSERT_EQ(CommandClass::Classify(deletion).Kind, CommandClass::Change::Deletion) << id;
        // Set on the copy, which is what the check is given; the entry in the log stays as it was
        // recorded.
        deletion.IsUndo = true;
        for (const Cmd next : then)
            ASSERT_TRUE(m_score.Apply(next, *holder)) << id << " then " << static_cast<int>(next);
        // Messages from applying the signs are dropped, so that just the answer of the check is
        // compared.
        m_score.prompts.messages.clear();
        EXPECT_EQ(m_log.CheckUndo(deletion), checked) << id;
        EXPECT_EQ(m_score.prompts.messages,
                  checked < 0 ? std::vector<std::string>{"Undo not possible"} : std::vector<std::string>{})
            << id;
        // Reads the signs anew at each turn, because one deletion may take more than one of them,
        // and a pointer from an earlier turn could name a sign that is gone.
        while (signs(*holder).size() > 0)
            Delete(const_cast<Indicazione&>(**signs(*holder).begin()));
    }
}

TEST_F(Undoing, ANoteGoesBackIntoItsChordOnlyWhileTheChordStandsWithoutThatHead)
{
    Delete(*m_score.Figure(1, 2).GetMembers().GetLast());
    EditCommand deletion = m_log.GetEntries().back().command;
    deletion.IsUndo = true;
    // Brings the head back through the log. The copy made before still asks for the same head,
    // which the chord now has again, and so it must be refused.
    ASSERT_TRUE(m_log.UndoEntry(m_log.Count() - 1));
    EXPECT_EQ(m_log.CheckUndo(deletion), -1) << "the head is there again";

    Delete(*m_score.Figure(1, 2).GetMembers().GetLast());
    deletion = m_log.GetEntries().back().command;
    deletion.IsUndo = true;
    Delete(m_score.Figure(1, 2));
    EXPECT_EQ(m_log.CheckUndo(deletion), -1) << "the chord is gone";
    EXPECT_THAT(m_score.prompts.messages, ElementsAre("Undo not possible", "Undo not possible"));
}

TEST_F(Undoing, TheInverseIsTheLoggedCommandRewrittenAndRefreshesTheViewsBeforeTheyAreToldItEnded)
{
    struct Views : ScoreViews {
        void SendCommandToAll(const EditCommand& command) override
        {
            told.push_back("command " + std::to_string(static_cast<int>(command.CommandId)));
        }
        void RefreshViews(int part) override { told.push_back("refresh " + std::to_string(part)); }
        std::vector<std::string> told;
    } views;
    const Provide<ScoreViews> viewing{views};
    ASSERT_TRUE(m_score.Apply(MakeCommand(Cmd::Staccato), m_score.Figure(2, 0)));
    EditCommand inserted = m_log.GetEntries().back().command;
    inserted.IsUndo = true;
    // The inverse rewrites the command that it is given, so a copy is kept to compare with.
    const EditCommand logged = inserted;
    views.told.clear();
    ASSERT_EQ(m_log.RemoveSign(inserted), 0);
    // Code 0 is the deletion, 221 the empty command, and refreshing view 0 means all of them. The
    // refresh stands between the two, so the views are redrawn before they hear that the tool is
    // gone.
    EXPECT_THAT(views.told, ElementsAre("command 0", "refresh 0", "command 221"));
    // It names the sign as the logged command did: only what it does and how it is aimed change.
    for (const EditCommand* inverse : std::array<const EditCommand*, 2>{&inserted, m_log.GetCurrentCommand()}) {
        ASSERT_NE(inverse, nullptr);
        EXPECT_EQ(inverse->CommandId, Cmd::Delete);
        EXPECT_EQ(inverse->SelectionType, SelectionType::Symbol);
        EXPECT_EQ(inverse->SelObjType, SelObjType::Symbol);
        EXPECT_EQ(inverse->Path1, logged.Path1);
        EXPECT_EQ(inverse->ArgV, logged.ArgV);
        EXPECT_TRUE(inverse->IsUndo);
    }

    // Through the log, once as well.
    Delete(m_score.Figure(2, 1));
    views.told.clear();
    ASSERT_TRUE(m_log.UndoLast());
    EXPECT_THAT(views.told, ElementsAre("command 101", "refresh 0", "command 221"));

    // A failing inverse refreshes nothing.
    views.told.clear();
    // The first entry is the staccato that was removed above, so this inverse runs and fails.
    EditCommand gone = m_log.GetEntries().front().command;
    gone.IsUndo = true;
    EXPECT_EQ(m_log.RemoveSign(gone), 1);
    EXPECT_THAT(views.told, ElementsAre("command 0", "command 221"));
}

TEST_F(Undoing, FindsTheSignThatAMeasureCommandGaveAndTheMeasureThatAColumnAdded)
{
    Battuta& measure = m_score.Measure(1);
    Intestazione& header = measure.GetIntestazione(0);
    const auto sign = [&](MeasureSlot slot) { return measure.GetSign(slot); };
    // Each expected object is asked for by a function after the command has run, because a command
    // may put a new object in the place of the old one.
    const std::pair<EditCommand, std::function<DrawObject*()>> cases[] = {
        {MakeCommand(Cmd::DoubleBar), [&] { return &measure.GetBarra(); }},
        {MakeCommand(Cmd::Label, {}, "A"), [&] { return sign(MeasureSlot::Label); }},
        {MakeCommand(Cmd::TempoMark, {}, "Lento"), [&] { return sign(MeasureSlot::TempoMark); }},
        {MakeCommand(Cmd::JumpText, {}, "D.C."), [&] { return sign(MeasureSlot::Jump); }},
        {MakeCommand(Cmd::FirstClef + 3), [&] { return &header.GetChiave(); }},
        {MakeCommand(Cmd::FirstKey + 2), [&] { return &header.GetArmatura(); }},
        {MakeCommand(Cmd::TimeSignature, {}, "3/4"), [&] { return &header.GetTempo(); }},
    };
    for (const auto& [command, expected] : cases) {
        ASSERT_TRUE(m_score.Apply(command, measure)) << static_cast<int>(command.CommandId);
        const Selection found = m_log.LocateSymbol(m_log.GetEntries().size() - 1);
        EXPECT_EQ(found.measure, &measure) << static_cast<int>(command.CommandId);
        EXPECT_EQ(found.object, expected()) << static_cast<int>(command.CommandId);
    }

    // The measure clicked is the first and the new one comes behind it, so the entry must lead to
    // measure 2 and not to the measure that the command names.
    ASSERT_TRUE(m_score.Apply(MakeCommand(Cmd::AddMeasureColumn, {{1, 1}}), measure));
    const Selection found = m_log.LocateSymbol(m_log.GetEntries().size() - 1);
    EXPECT_EQ(found.measure, &m_score.Measure(2));
    EXPECT_EQ(found.part, &m_score.Part());
    EXPECT_EQ(found.object, &m_score.Part()) << "a new column concerns the whole part";
}

TEST_F(Undoing, FindsWhatASignCommandGaveItsFigureAndMarksThatRatherThanTheFigure)
{
    Figura& note = m_score.Figure(2, 0);
    const auto sign = [&](SignSlot slot) { return static_cast<DrawObject*>(note.GetSign(slot)); };
    const std::pair<EditCommand, std::function<DrawObject*()>> cases[] = {
        {MakeCommand(Cmd::FirstDynamic + 5, {{kArgValue, 5}}), [&] { return sign(SignSlot::Dynamic); }},
        {MakeCommand(Cmd::GenericText, {}, "dolce"), [&] { return sign(SignSlot::Text); }},
        {MakeCommand(Cmd::Annotation, {}, "Bar 2"), [&] { return sign(SignSlot::Annotation); }},
        {MakeCommand(Cmd::FirstFermata), [&] { return sign(SignSlot::Fermata); }},
    };
    // For each command the log must find the sign that the note received, and the grey mark must
    // be on this sign. The note itself keeps its normal colour, which is checked once after all
    // four.
    for (const auto& [command, expected] : cases) {
        ASSERT_TRUE(m_score.Apply(command, note)) << static_cast<int>(command.CommandId);
        const Selection found = m_log.LocateSymbol(m_log.GetEntries().size() - 1);
        ASSERT_NE(expected(), nullptr) << static_cast<int>(command.CommandId);
        EXPECT_EQ(found.measure, &m_score.Measure(2)) << static_cast<int>(command.CommandId);
        EXPECT_EQ(found.object, expected()) << static_cast<int>(command.CommandId);
        EXPECT_EQ(expected()->GetShownColor(), Color::Grey) << static_cast<int>(command.CommandId);
    }
    EXPECT_EQ(note.GetShownColor(), kForeColor);

    // A slur is found among the spanners of the part.
    ASSERT_TRUE(m_score.Join(Cmd::Slur, note, m_score.Figure(2, 1)));
    const Selection slur = m_log.LocateSymbol(m_log.GetEntries().size() - 1);
    ASSERT_NE(slur.object, nullptr);
    EXPECT_EQ(slur.object->GetKind(), Kind::Legatura);
    EXPECT_EQ(slur.object->GetShownColor(), Color::Grey);
}

TEST_F(Undoing, WhatAnEditMadeShowsGreyUntilTheEditsAreCommitted)
{
    Figura& note = m_score.Figure(2, 0);
    ASSERT_TRUE(m_score.Apply(Cmd::Staccato, note));
    ASSERT_TRUE(m_score.Apply(Cmd::FinalBar, m_score.Measure(2)));
    // Deletes through the command, as a user does, so the deletion is logged and marked. The rest
    // is gone, and its measure takes the mark.
    ASSERT_TRUE(m_score.Apply(Cmd::Delete, m_score.Figure(1, 4)));
    Indicazione& dot = *note.GetSigns().begin();
    EXPECT_EQ(dot.GetShownColor(), Color::Grey);
    EXPECT_EQ(m_score.Measure(2).GetBarra().GetShownColor(), Color::Grey);
    // A deletion leaves nothing to mark but its measure.
    EXPECT_EQ(m_score.Measure(1).GetShownColor(), Color::Grey);
    EXPECT_EQ(note.GetShownColor(), kForeColor);
    EXPECT_THAT(m_log.GetEntries().front().FormatLine(), StartsWith(" X--LI-- Insertion Staccato dot"));

    // Reports success without writing anything, so the commit can go through in a test.
    struct Files : ScoreFiles {
        bool WriteScoreText(const ScoreContent&, const Path&) override { return true; }
    } files;
    const Provide<ScoreFiles> writing{files};
    const TemporaryFolder folder;
    StoreDirVariable(kScoreDirVariable, folder.GetPath());
    CurSession().fileName = "song.vds";
    // Stands for records kept from an earlier session of edits; the commit must remove this file.
    const Path saved = GetTempDir() / "TEMP.ACL";
    ASSERT_TRUE(WriteFile(saved, "F"));
    m_score.editor.SetCommand(MakeCommand(Cmd::Commit));
    ASSERT_TRUE(m_score.editor.DoCommandImmediate());
    EXPECT_FALSE(FileExists(saved)) << "the records saved before go with the commit";
    EXPECT_EQ(dot.GetShownColor(), kForeColor);
    EXPECT_EQ(m_score.Measure(2).GetBarra().GetShownColor(), kForeColor);
    EXPECT_EQ(m_score.Measure(1).GetShownColor(), kForeColor);
    EXPECT_THAT(m_log.GetEntries(), IsEmpty());

    // A log that is emptied otherwise, as when layers are exchanged, takes its marks with it.
    const auto countGrey = [&] {
        // Counts the marked signs of one note. The staccato is no longer grey after the commit, so
        // the tenuto gives 1, and emptying the log brings it back to 0.
        return std::ranges::count_if(note.GetSigns(),
                                     [](const Indicazione& sign) { return sign.GetShownColor() == Color::Grey; });
    };
    ASSERT_TRUE(m_score.Apply(Cmd::Tenuto, note));
    EXPECT_EQ(countGrey(), 1);
    m_log.Clear();
    EXPECT_EQ(countGrey(), 0);
}

TEST_F(Undoing, AMarkNeitherReachesTheFileNorTakesTheColourThatTheUserGave)
{
    Battuta& measure = m_score.Measure(1);
    measure.SetColor(Color::Violet);
    ASSERT_TRUE(m_score.Apply(Cmd::Delete, m_score.Figure(1, 4)));
    EXPECT_EQ(measure.GetShownColor(), Color::Grey);
    // The mark lies over the measure's own colour and does not replace it: the shown colour is
    // grey while the kept one stays violet, and clearing the marks shows the violet again.
    EXPECT_EQ(measure.GetKeptColor(), Color::Violet) << "what a save meanwhile would store";
    m_log.ClearMarks();
    EXPECT_EQ(measure.GetShownColor(), Color::Violet);
}

TEST_F(Undoing, TheFilterChoosesTheEntriesShownCountedAndAcknowledged)
{
    ASSERT_TRUE(m_score.Apply(Cmd::Staccato, m_score.Figure(1, 0)));
    ASSERT_TRUE(m_score.Apply(Cmd::FinalBar, m_score.Measure(2)));
    const std::vector<LogEntry>& entries = m_log.GetEntries();
    ASSERT_EQ(entries.size(), 2U);
    struct Case {
        LogFilter filter;
        // Pointers into the log's list, which stay right as long as no entry is added. The loop
        // over these cases adds none.
        std::vector<const LogEntry*> shown;
    };
    // Entry 0 is in measure 1 and entry 1 in measure 2, both in part 0. Conditions set together
    // must all hold, as in the row with part 0 and measure 1. An origin filter with an empty name
    // lets all entries through.
    const Case cases[] = {
        {{}, {&entries[0], &entries[1]}},
        {{.flags = LogFilter::kMeasure, .measure = 2}, {&entries[1]}},
        {{.flags = LogFilter::kPart, .part = 1}, {}},
        {{.flags = LogFilter::kPart | LogFilter::kMeasure, .measure = 1}, {&entries[0]}},
        {{.flags = LogFilter::kOrigin, .origin = "Local"}, {}},
        {{.flags = LogFilter::kOrigin, .origin = "Davavorir"}, {&entries[0], &entries[1]}},
        {{.flags = LogFilter::kOrigin}, {&entries[0], &entries[1]}},
    };
    for (const auto& [filter, shown] : cases) {
        m_log.SetFilter(filter);
        EXPECT_EQ(m_log.CountShown(), shown.size()) << filter.flags;
        // Goes one past the last entry shown, where the filtered lookup must give null.
        for (std::size_t n = 0; n <= shown.size(); ++n)
            EXPECT_EQ(m_log.GetEntry(n, true), n < shown.size() ? shown[n] : nullptr) << filter.flags << " " << n;
        EXPECT_EQ(m_log.FormatLine(shown.size(), true), "No Entry");
        std::vector<std::string> lines;
        for (const LogEntry* entry : shown)
            lines.push_back(entry->FormatLine());
        EXPECT_EQ(m_log.DisplayLines(), lines) << filter.flags;
        // Without the filter flag the number counts over all entries, whatever the filter hides.
        EXPECT_EQ(m_log.GetEntry(1, false), &entries[1]);
    }
    EXPECT_EQ(m_log.Count(), 2U);
    EXPECT_EQ(m_log.FormatLine(1, false), entries[1].FormatLine());
    EXPECT_EQ(m_log.DumpEntry(1), entries[1].Dump());
    EXPECT_EQ(m_log.DumpEntry(2), "NULL");

    // An entry whose first path names no measure passes the measure filter.
    const EditCommand command = entries[0].command;
    m_log.Add(0, {"Local", "Davavorir", "None"}, command, {0, -1}, {}, false, false);
    m_log.SetFilter({.flags = LogFilter::kMeasure, .measure = 2});
    EXPECT_EQ(m_log.CountShown(), 2U);
    EXPECT_EQ(m_log.GetEntry(1, true), &entries[2]);
    // Clears the marks of the entries that the filter shows. Entry 0 in measure 1 is hidden, so
    // its staccato stays grey, while the bar line of measure 2 loses its mark.
    m_log.ClearMarks();
    EXPECT_TRUE(entries[0].marked);
    EXPECT_FALSE(entries[1].marked);
    EXPECT_EQ(m_score.Measure(2).GetBarra().GetShownColor(), kForeColor);
    EXPECT_EQ(m_score.Figure(1, 0).GetSigns().begin()->GetShownColor(), Color::Grey);
    m_log.SetFilter({});
}

TEST_F(Undoing, ANewFigureIsPlacedByItsArgumentsAndItsSecondPathNamesNoFigure)
{
    // The path names figure 0 while the argument names figure 3 as the one to follow. The entry
    // must show the 3, and no figure for its second place.
    EditCommand insertion = MakeCommand(Cmd::FirstNote + 3, {{kArgReference, 3}});
    insertion.Path1 = insertion.Path2 = Partitura::Select(m_score.Figure(1, 0)).path;
    EXPECT_TRUE(m_log.AddSymEntry(insertion));
    EditCommand elsewhere = insertion;
    // A part that does not exist is refused and nothing is logged. An unknown measure, tried
    // further down, is still logged, with -1 for both the measure and the figure.
    elsewhere.Path1.part = 9;
    EXPECT_FALSE(m_log.AddSymEntry(elsewhere)) << "a part that does not exist";
    ASSERT_EQ(m_log.Count(), 1U);
    const LogEntry& entry = m_log.GetEntries().front();
    EXPECT_EQ(entry.first.figure, 3);
    EXPECT_EQ(entry.second.measure, 1);
    EXPECT_EQ(entry.second.figure, -1);

    EditCommand nowhere = insertion;
    nowhere.Path1.measure = MeasureKey{40};
    ASSERT_TRUE(m_log.AddSymEntry(nowhere));
    EXPECT_EQ(std::pair(m_log.GetEntries().back().first.measure, m_log.GetEntries().back().first.figure),
              std::pair(-1, -1))
        << "no measure, no figure in it";
}

// As the measure looks up its figures, a path of a layer outside the twelve names a figure of the first.
TEST_F(Undoing, AnEntryFindsTheFigureOfALayerOutsideTheTwelveInTheFirst)
{
    EditCommand command = MakeCommand(Cmd::Staccato);
    command.Path1 = Partitura::Select(m_score.Figure(2, 1)).path;
    // Layer 2 is a valid layer without such a figure, so the entry has -1. Layers 0 and 13 lie
    // outside 1 to 12 and fall back to the first, where the figure is number 1.
    for (const int layer : {2, 0, 13}) {
        command.Path1.layer = static_cast<std::int16_t>(layer);
        ASSERT_TRUE(m_log.AddSymEntry(command));
        EXPECT_EQ(m_log.GetEntries().back().first.figure, layer == 2 ? -1 : 1) << layer;
    }
}

TEST_F(Undoing, AnEntryNamesTheMeasureByItsIdentifierRatherThanItsPlace)
{
    // The measure that came first is second now, and keeps its identifier.
    Battuta& measure = m_score.Measure(1);
    // The new measure takes the first place, so what was measure 1 is now reached as measure 2.
    // The entry must still give the old identifier, as a place may change again with the next
    // insertion.
    m_score.Part().GetMeasures().InsertBattuta(1, std::make_unique<Battuta>());
    ASSERT_EQ(measure.Position(), 2);
    ASSERT_TRUE(m_score.Apply(Cmd::Staccato, m_score.Figure(2, 0)));
    ASSERT_EQ(m_log.Count(), 1U);
    const LogEntry& entry = m_log.GetEntries().front();
    EXPECT_EQ(entry.first.measure, ToInt(measure.Key()));
    EXPECT_THAT(entry.FormatLine(), testing::HasSubstr(Format(" M/F: %d/0", ToInt(measure.Key()))));
}

TEST_F(Undoing, AnEntryKeepsTheNumberOriginsAndFlagsItIsAddedWith)
{
    int changes = 0;
    // The handler refers to a local variable, so it is taken away again before the test ends.
    m_log.SetChangeHandler([&changes] { ++changes; });
    m_log.ShowChanges("Changes List");
    const EditCommand command = MakeCommand(Cmd::Staccato);
    const std::string longOrigin(60, 'o');
    // The last two arguments are the remote flag and then the mark. With true and false the line
    // starts with O and D, for an entry that is unmarked and came from elsewhere.
    const LogEntry& entry = m_log.Add(7, {"*Desk", "Lectern 2", longOrigin}, command, {3, 1}, {-1, -1}, true, false);
    m_log.CloseChanges();
    m_log.SetChangeHandler({});
    ASSERT_EQ(m_log.Count(), 1U);
    EXPECT_EQ(&entry, &m_log.GetEntries().front());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(entry.command.CommandId, Cmd::Staccato);
    EXPECT_THAT(entry.FormatLine(), StartsWith(" -OD-I-- Insertion "));
    EXPECT_THAT(entry.FormatLine(), testing::EndsWith(" M/F: 3/1 M/F: -/-"));
    // Of sixty characters the first 49 are kept, in the entry as well as in its record.
    EXPECT_EQ(entry.origins[2], std::string(49, 'o'));

    const std::string record = entry.Serialize();
    // The record begins with the three origins, each with its length before it. The star at the
    // start of the first one is not written.
    const std::string origins =
        WriteCountedText("Desk") + WriteCountedText("Lectern 2") + WriteCountedText(std::string(49, 'o'));
    EXPECT_EQ(record.substr(0, origins.size()), origins);
    std::string values;
    // The number 7, the two places as measure and figure, and then 1 for remote and 0 for not
    // marked.
    for (const int value : {7, 3, 1, -1, -1, 1, 0})
        values += SerializeInt32(value);
    EXPECT_EQ(record.substr(origins.size(), values.size()), values);

    // The origin filter compares the second of the three origins, which is "Lectern 2" in this
    // entry.
    for (const auto& [origin, passes] : {std::pair{"Lectern 2", true}, {"Davavorir", false}}) {
        m_log.SetFilter({.flags = LogFilter::kOrigin, .origin = origin});
        EXPECT_EQ(m_log.CountShown(), passes ? 1U : 0U) << origin;
    }
    m_log.SetFilter({});
}

TEST_F(Undoing, TheChangesListIsShownEachChangeWhileItIsOpenAndKeepsTheChosenEntryUntilTheLogIsCleared)
{
    int shown = 0;
    m_log.SetChangeHandler([&shown] { ++shown; });
    // The selection is -1 while the list is closed. An open list counts from 0, and the chosen
    // entry stays chosen when others are added.
    EXPECT_EQ(m_log.GetSelected(), -1);
    ASSERT_TRUE(m_score.Apply(Cmd::Staccato, m_score.Figure(1, 0)));
    EXPECT_EQ(shown, 0) << "while the list is closed";

    m_log.ShowChanges("Changes List");
    ASSERT_TRUE(m_score.Apply(Cmd::Tenuto, m_score.Figure(1, 0)));
    EXPECT_EQ(shown, 1);
    m_log.SetSelected(1);
    ASSERT_TRUE(m_score.Apply(Cmd::FinalBar, m_score.Measure(2)));
    EXPECT_EQ(m_log.GetSelected(), 1) << "kept when an entry is added";
    EXPECT_EQ(shown, 2);
    // Building the display anew puts the selection back to the first entry.
    m_log.BuildDisplay(false);
    EXPECT_EQ(m_log.GetSelected(), 0);

    // Undo Last chooses the entry that it undoes, counted over all entries.
    ASSERT_TRUE(m_log.UndoLast());
    EXPECT_EQ(m_log.GetSelected(), 1) << "the final bar line is not undone by Undo Last";
    m_log.Clear();
    EXPECT_EQ(m_log.GetSelected(), 0);
    EXPECT_GE(shown, 4);

    m_log.CloseChanges();
    EXPECT_EQ(m_log.GetSelected(), -1);
    const int before = shown;
    ASSERT_TRUE(m_score.Apply(Cmd::Staccato, m_score.Figure(1, 1)));
    m_log.Clear();
    EXPECT_EQ(shown, before);
    EXPECT_EQ(m_log.GetSelected(), -1) << "a log cleared while the list is closed chooses nothing";
    m_log.SetChangeHandler({});
}

TEST_F(Undoing, AnEntryKeepsAtMostTwoHundredCharactersOfTheCommandsText)
{
    for (const std::size_t length : {200U, 201U, 300U}) {
        EditCommand command = MakeCommand(Cmd::Staccato);
        command.Text = std::string(length, 't');
        // Lengths of 200, 201 and 300 all give 200, so the limit itself is still allowed and
        // whatever lies beyond it is cut off.
        EXPECT_EQ(m_log.Add(0, {"Local", "Davavorir", "None"}, command, {}, {}, false, true).command.Text.size(), 200U)
            << length;
    }

    EditCommand cleared = m_log.GetEntries().front().command;
    cleared.ArgV[kArgKind] = 5;
    cleared.Path1.layer = 2;
    cleared.Path2.level = 4;
    cleared.Path3.part = 3;
    cleared.IsUndo = true;
    // Clearing empties the paths, the arguments, the text and the undo flag. The command code and
    // the way of selection stay, so the command can be used again as the same tool.
    cleared.Clear();
    EXPECT_EQ(cleared.Path2, SelectionPath{});
    EXPECT_EQ(cleared.Path3, SelectionPath{});
    EXPECT_EQ(cleared.CommandId, Cmd::Staccato);
    EXPECT_EQ(cleared.SelectionType, MakeCommand(Cmd::Staccato).SelectionType);
    EXPECT_EQ(cleared.ArgV, (std::array<std::int16_t, 15>{}));
    EXPECT_EQ(cleared.Path1, SelectionPath{});
    EXPECT_TRUE(cleared.Text.empty());
    EXPECT_FALSE(cleared.IsUndo);
}

TEST_F(Undoing, InspectingAndTracingAreLoggedAndOnlyTheTracedFigureIsMarked)
{
    Figura& inspected = m_score.Figure(2, 0);
    Figura& traced = m_score.Figure(2, 1);
    ASSERT_TRUE(m_score.Apply(Cmd::Inspect, inspected));
    ASSERT_TRUE(m_score.Apply(Cmd::TraceRules, traced));
    ASSERT_EQ(m_log.GetEntries().size(), 2U);
    for (const LogEntry& entry : m_log.GetEntries())
        EXPECT_THAT(entry.FormatLine(), StartsWith(" X--L--- Unknown Sconosciuto")) << entry.FormatLine();
    // Neither command changes the score and both are logged under the unknown name. The mark tells
    // them apart: the inspected figure keeps its colour, the traced one turns grey.
    EXPECT_EQ(inspected.GetShownColor(), kForeColor);
    EXPECT_EQ(traced.GetShownColor(), Color::Grey);
    EXPECT_FALSE(m_log.UndoLast());
}

TEST(ActionLogMarks, AreGreyForTheMastersOwnEditsAndColouredForOthers)
{
    struct Case {
        Cmd command;  // an insertion, a deletion, an action and one that the list does not know
        int number;
        bool remote;
        bool marked;
        Color colour;
    };
    // Three things decide the colour. An unmarked entry has the normal one. A marked local entry
    // is grey with number 0; with another number it depends on the command, sea green for an
    // insertion and yellow for an action or an unknown code. A marked remote insertion is blue and
    // a remote deletion red.
    for (const auto& [command, number, remote, marked, colour] : {
             Case{Cmd::Staccato, 0, false, true, Color::Grey},
             Case{Cmd::Delete, 0, false, true, Color::Grey},
             Case{Cmd::Staccato, 3, false, true, Color::SeaGreen},
             Case{Cmd::Commit, 3, false, true, Color::Yellow},
             Case{Cmd::Inspect, 3, false, true, Color::Yellow},
             Case{Cmd::Staccato, 0, true, true, Color::Blue},
             Case{Cmd::Delete, 0, true, true, Color::Red},
             Case{Cmd::Inspect, 5, true, false, kForeColor},
             Case{Cmd::Staccato, 0, false, false, kForeColor},
         })
        EXPECT_EQ(LogFile::MarkColour(MakeCommand(command), number, remote, marked), colour)
            << static_cast<int>(command) << " " << number << " " << remote;
}

TEST(ActionLogNames, ADeletionNamesTheSymbolByItsKindAndVariantAndAClefByItsPlace)
{
    struct Row {
        int kind;
        // The index of the one argument that refines the name, followed by its value. In the row
        // with kind 85, argument 11 and value 2, the second dot count gives "2 point".
        int argument;
        int value;
        const char* name;
    };
    // clang-format off
    const Row rows[] = {
        {10, 0, 0, "Symbol 2 Sharp"},
        {11, 0, 0, "Symbol 2 Flat"},
        {54, 0, 0, "Symbol Empty"},
        {70, 0, 0, "Symbol Tie"},
        {71, 0, 0, "Symbol Bracket"},
        {73, 11, 0, "Symbol Wedge Dec."},
        {73, 11, 1, "Symbol Wedge Inc."},
        {74, 9, 0, "Symbol Octave sign"},
        {74, 9, 1, "Symbol Octave sign"},
        {74, 9, 2, "Symbol Quindicesima sign"},
        {74, 9, 3, "Symbol Quindicesima sign"},
        {85, 11, 1, "Symbol 1 point"},
        {85, 11, 2, "Symbol 2 point"},
        {85, 11, 3, "Symbol 3 point"},
        {99, 14, 0, "Symbol Finger 0"},
        {99, 14, 5, "Symbol Finger 5"},
        {116, 11, 0, "Symbol Mordent Inf."},
        {116, 11, 1, "Symbol 2 Mordent Inf."},
        {117, 11, 0, "Symbol Mordent Sup."},
        {117, 11, 1, "Symbol 2 Mordent Sup."},
        {121, 11, 0, "Symbol Glissato"},
        {121, 11, 1, "Symbol Glissato Wave"},
        {124, 0, 0, "Symbol Arco giu"},
        {125, 0, 0, "Symbol Arco su"},
        {136, 14, 0, "Symbol String 0"},
        {136, 14, 7, "Symbol String 7"},
        {139, 0, 0, "Symbol Pedal Down"},
        {140, 0, 0, "Symbol Pedal Up"},
        {168, 0, 0, "Symbol Natural Up"},
        {169, 0, 0, "Symbol Natural Down"},
        {170, 0, 0, "Symbol Turn Slash"},
        {171, 0, 0, "Symbol Turn Up"},
        {57, 0, 0, "Symbol Whole note"}, {30, 0, 0, "Symbol"},
        // An arpeggio is undone by its kind, but not named by it, whichever its direction.
        {87, 9, 0, "Symbol"}, {87, 9, 1, "Symbol"}, {87, 9, 2, "Symbol"},
    };
    // clang-format on
    for (const auto& [kind, argument, value, name] : rows) {
        EditCommand deletion{.CommandId = Cmd::Delete};
        deletion.ArgV[kArgKind] = static_cast<std::int16_t>(kind);
        deletion.ArgV[argument] = static_cast<std::int16_t>(value);
        EXPECT_EQ(LogEntry{.command = deletion}.Describe().name, name) << kind << " " << value;
    }
    // With every other argument 0, the kinds that a deletion names, and no other: not the marks and texts that go with
    // their figure, nor a clef or an arpeggio.
    // clang-format off
    const std::map<int, std::string> named = {
        {10, "2 Sharp"}, {11, "2 Flat"}, {12, "Sharp"}, {13, "1/4 Sharp"}, {14, "3/4 Sharp"}, {15, "Flat"},
        {16, "1/4 Flat"}, {17, "3/4 Flat"}, {18, "Natural"}, {43, "Four measure rest"}, {44, "Two mesasure rest"},
        {45, "Whole rest"}, {46, "Half rest"}, {47, "Quarter rest"}, {48, "Eight rest"}, {49, "Sixteenth rest"},
        {50, "Thirty-second rest"}, {51, "Sixty-fourth rest"}, {52, "1/128 rest"}, {53, "Generic rest"},
        {54, "Empty"}, {56, "Double whole note"}, {57, "Whole note"}, {58, "Half note"}, {59, "Quarter note"},
        {60, "Eight note"}, {61, "Sixteenth note"}, {62, "Thirty-second note"}, {63, "Sixty-fourth note"},
        {64, "1/128 note"}, {70, "Tie"}, {71, "Bracket"}, {72, "Slur"}, {73, "Wedge Dec."}, {74, "Octave sign"},
        {76, "Wave"}, {77, "Arrow"}, {79, "Trill Wave"}, {81, "Pedal"}, {82, "Bend"}, {83, "Fermata"},
        {84, "Glasses"}, {86, "Prendi fiato"}, {91, "Staccato dot"}, {92, "Tenuto"}, {93, "Martellato"},
        {94, "Accent"}, {95, "Sforzato"}, {96, "Martellato dolce"}, {97, "Punto Allungato"},
        {98, "Espressione Generica"}, {99, "Finger 0"}, {102, "Metti SordinaOttoni"}, {103, "Metti SordinaArchi"},
        {104, "Metti SordinaTesto"}, {106, "Togli SordinaOttoni"}, {107, "Togli SordinaArchi"},
        {108, "Togli SordinaTesto"}, {110, "String Armonic"}, {111, "Brass Armonic"}, {113, "Trill"},
        {114, "Tremolo"}, {116, "Mordent Inf."}, {117, "Mordent Sup."}, {119, "BackTurn 1"}, {120, "Turn 1"},
        {121, "Glissato"}, {124, "Arco giu"}, {125, "Arco su"}, {126, "Arco"}, {128, "Pizzicato"},
        {131, "Arco punta"}, {132, "Arco tallone"}, {134, "Arco tastiera"}, {135, "Arco ponticello"},
        {136, "String 0"}, {139, "Pedal Down"}, {140, "Pedal Up"}, {168, "Natural Up"}, {169, "Natural Down"},
        {170, "Turn Slash"}, {171, "Turn Up"},
    };
    // clang-format on
    for (int kind = 0; kind <= 300; ++kind) {
        // Sets nothing but the kind, and runs through 0 to 300. Any kind missing from the table
        // must give the bare word, so a name added to the log without a row here makes the test
        // fail.
        EditCommand deletion{.CommandId = Cmd::Delete};
        deletion.ArgV[kArgKind] = static_cast<std::int16_t>(kind);
        const auto found = named.find(kind);
        EXPECT_EQ(LogEntry{.command = deletion}.Describe().name,
                  found == named.end() ? "Symbol" : "Symbol " + found->second)
            << kind;
    }
    // A fermata of any shape.
    EditCommand fermata{.CommandId = Cmd::Delete};
    fermata.ArgV[kArgKind] = 83;
    fermata.ArgV[kArgVariant] = 3;
    EXPECT_EQ(LogEntry{.command = fermata}.Describe().name, "Symbol Fermata");

    // A space takes its name from the code of the clef that it carries. Code 129 reads "OldC Clef"
    // here and "Old C Clef" when it is the command itself, and both spellings are compared
    // exactly.
    for (const auto& [clef, name] : {std::pair{0, "Empty"}, {123, "G Clef"}, {129, "OldC Clef"}, {139, "Empty clef"}}) {
        EditCommand space{.CommandId = Cmd::Space};
        space.ArgV[kArgSpaceCode] = static_cast<std::int16_t>(clef);
        EXPECT_EQ(LogEntry{.command = space}.Describe().name, name) << clef;
    }
}

TEST(ActionLogNames, EveryLoggedCodeHasItsNameAndCategoryAndAnyOtherIsUnknown)
{
    // clang-format off
    const std::pair<int, const char*> names[] = {
        {3, "Figure Column"}, {4, "Curly Bracket"}, {6, "Part"}, {8, "Part"}, {20, "New Part"}, {21, "Load Part"},
        {22, "Save as Part"}, {23, "Save Part"}, {27, "Close Part"}, {41, "Bar"}, {42, "Bar"}, {81, "Bar"},
        {54, "Slur"}, {55, "Tie"}, {56, "Wedge Inc."}, {57, "Wedge Dec."}, {58, "Arrow"}, {59, "Wave"},
        {60, "Bracket"}, {61, "Ending"}, {62, "Octave sign"}, {63, "Octave sign"}, {64, "Quindicesima sign"},
        {65, "Quindicesima sign"}, {67, "Trill Wave"}, {68, "Bend"}, {69, "Pedal"}, {71, "Part Name"},
        {78, "Notes->Beam"}, {79, "Beam->Notes"}, {80, "Debuilt Beams"}, {82, "Single Barline"},
        {83, "Double Barline"}, {84, "Left Repeat Barline"}, {85, "Right Repeat Barline"},
        {86, "Double Repeat Barline"}, {87, "Heavvy double Barline"}, {88, "Hidden Barline"},
        {90, "Repeat Double Measure Barline"}, {91, "NUGUALE??"}, {92, "Jump Text"},
        {93, "Refrain Reference Symbol"}, {96, "Bookmark"}, {97, "Scansione???"}, {98, "Tempo mark"},
        {99, "Double whole note"}, {100, "Whole note"}, {101, "Half note"}, {102, "Quarter note"},
        {103, "Eight note"}, {104, "Sixteenth note"}, {105, "Thirty-second note"}, {106, "Sixty-fourth note"},
        {107, "1/128 note"}, {108, "Four measure rest"}, {109, "Two mesasure rest"}, {110, "Whole rest"},
        {111, "Half rest"}, {112, "Quarter rest"}, {113, "Eight rest"}, {114, "Sixteenth rest"},
        {115, "Thirty-second rest"}, {116, "Sixty-fourth rest"}, {117, "1/128 rest"}, {118, "Generic rest"},
        {120, "Beat repeat"}, {121, "Measure repeat"}, {122, "Half measure repeat"}, {123, "G Clef"},
        {124, "G8vb Clef"}, {125, "G8va Clef"}, {126, "F Clef"}, {127, "F8vb Clef"}, {128, "F8va Clef"},
        {129, "Old C Clef"}, {130, "Baritone clef"}, {131, "Tenor clef"}, {132, "Tenor clef 8 VB"},
        {133, "Alto clef"}, {134, "Mezzo-soprano clef"}, {135, "Soprano clef"}, {136, "Percus Box clef"},
        {137, "Percus 2 Lines clef"}, {138, "Tab clef"}, {139, "Empty clef"}, {140, "Key = 0 Sharp"},
        {141, "Key = 1 Sharp"}, {142, "Key = 2 Sharp"}, {143, "Key = 3 Sharp"}, {144, "Key = 4 Sharp"},
        {145, "Key = 5 Sharp"}, {146, "Key = 6 Sharp"}, {147, "Key = 7 Sharp"}, {148, "Key = 1 Flat"},
        {149, "Key = 2 Flat"}, {150, "Key = 3 Flat"}, {151, "Key = 4 Flat"}, {152, "Key = 5 Flat"},
        {153, "Key = 6 Flat"}, {154, "Key = 7 Flat"}, {170, "Time"}, {174, "1 point"}, {175, "2 point"},
        {176, "3 point"}, {177, "Fermata"}, {178, "Fermata"}, {179, "Fermata"}, {180, "Glasses"}, {181, "Pedal Up"},
        {182, "Pedal Down"}, {184, "Dynamic = PPPPPP"}, {185, "Dynamic = PPPPP"}, {186, "Dynamic = PPPP"},
        {187, "Dynamic = PPP"}, {188, "Dynamic = PP"}, {189, "Dynamic = P"}, {190, "Dynamic = FFFFFF"},
        {191, "Dynamic = FFFFF"}, {192, "Dynamic = FFFF"}, {193, "Dynamic = FFF"}, {194, "Dynamic = FF"},
        {195, "Dynamic = F"}, {196, "Dynamic = MP"}, {197, "Dynamic = MF"}, {198, "Dynamic = SP"},
        {199, "Dynamic = SF"}, {200, "Dynamic = FZ"}, {201, "Dynamic = SFZ"}, {202, "Dynamic = FP"},
        {203, "Dynamic = RF"}, {204, "Dynamic = FFP"}, {205, "Dynamic = FFPP"}, {206, "Dynamic = FPP"},
        {207, "Dynamic = RFZ"}, {208, "Dynamic = SFF"}, {209, "Dynamic = SFFF"}, {210, "Dynamic = SFFP"},
        {211, "Dynamic = SFFZ"}, {212, "Dynamic = SFP"}, {213, "Dynamic = SFPP"}, {214, "Generic Text"},
        {215, "Mark"}, {222, "String 0"}, {223, "String 1"}, {224, "String 2"}, {225, "String 3"}, {226, "String 4"},
        {227, "String 5"}, {228, "String 6"}, {229, "String 7"}, {230, "Sharp"}, {231, "1/4 Sharp"},
        {232, "3/4 Sharp"}, {233, "Flat"}, {234, "1/4 Flat"}, {235, "3/4 Flat"}, {236, "Natural"},
        {237, "Natural Up"}, {238, "Natural Down"}, {239, "2 Sharp"}, {240, "2 Flat"}, {241, "Tremolo"},
        {242, "Trill"}, {243, "Glissato"}, {244, "Glissato Wave"}, {245, "Turn 1"}, {246, "Turn 2"},
        {247, "Turn Slash"}, {248, "Turn Up"}, {249, "BackTurn 1"}, {250, "BackTurn 2"}, {251, "Mordent Sup."},
        {252, "2 Mordent Sup."}, {253, "Mordent Inf."}, {254, "2 Mordent Inf."}, {255, "Little Note"},
        {256, "Normal Note"}, {257, "Grace Note"}, {258, "Suddivisione"}, {259, "Finger 0"}, {260, "Finger 1"},
        {261, "Finger 2"}, {262, "Finger 3"}, {263, "Finger 4"}, {264, "Finger 5"}, {265, "Tenuto"},
        {266, "Punto Allungato"}, {267, "Sforzato"}, {268, "Accent"}, {269, "Martellato"}, {270, "Martellato dolce"},
        {271, "Staccato dot"}, {272, "Espressione Generica"}, {273, "Togli SordinaOttoni"},
        {274, "Togli SordinaArchi"}, {275, "Togli SordinaTesto"}, {276, "Metti SordinaOttoni"},
        {277, "Metti SordinaArchi"}, {278, "Metti SordinaTesto"}, {279, "String Armonic"}, {280, "Brass Armonic"},
        {281, "Arco"}, {282, "Pizzicato"}, {283, "Timpano"}, {284, "Prendi fiato"}, {285, "Arpeggio"},
        {288, "Arco punta"}, {289, "Arco tallone"}, {290, "Arco tastiera"}, {291, "Arco ponticello"},
        {292, "Arco su"}, {293, "Arco giu"}, {294, "Arco corona"},
    };
    // clang-format on
    const auto category = [](int code) {
        // A listed code is an insertion unless it is one of the few deletions or actions named
        // here, so a new code of another category has to be added to one of these two lists.
        const auto isOneOf = [code](std::initializer_list<int> codes) { return std::ranges::count(codes, code) > 0; };
        return isOneOf({3, 8, 42, 81})             ? LogCategory::Deletion
               : isOneOf({20, 21, 22, 23, 27, 80}) ? LogCategory::Action
                                                   : LogCategory::Insertion;
    };
    for (const auto& [code, name] : names) {
        const LogEntry::Description found = LogEntry{.command = {.CommandId = static_cast<Cmd>(code)}}.Describe();
        EXPECT_EQ(std::pair(found.name, found.category), std::pair(std::string(name), category(code))) << code;
    }
    // Codes between and around the listed ones, from just before the first to just after the last,
    // which must all be unknown.
    for (const int code : {1, 2, 5, 155, 183, 286, 295}) {
        const LogEntry::Description found = LogEntry{.command = {.CommandId = static_cast<Cmd>(code)}}.Describe();
        EXPECT_EQ(std::pair(found.name, found.category), std::pair(std::string("Sconosciuto"), LogCategory::Unknown))
            << code;
    }
}

TEST(ActionLogNames, AnEntrysDumpListsEveryFieldOfItsCommandAndItsClass)
{
    LogEntry entry{.command = {.CommandId = Cmd::Sharp}};
    entry.command.Text = "sharp";
    entry.command.IsUndo = true;
    entry.command.ArgV[3] = 7;
    // The eleven elements of a path as it prints when nothing was set. The dump gives the first
    // and the second path; the third does not appear in it.
    const std::string path = " : \n  - Level : 0\n  - Array : 0 0 0 0 0 0 0 0 0 0 0\n";
    EXPECT_EQ(entry.Dump(),
              " CommandId : 230\n SelectionType : 0\n SelObjType : 0\n Path 1" + path + " Path 2" + path +
                  " ArgV : 0 0 0 7 0 0 0 0 0 0 0 0 0 0 0\n Text : sharp\n IsUndo : TRUE\n CategoryId : 2 2 2");
}

TEST(ActionLogNames, ACommandIsWrittenFieldByFieldWithoutItsUndoFlagOrClass)
{
    EditCommand command{Cmd::Staccato, SelectionType::Symbol, SelObjType::NoteOrChord};
    command.Path1 = {.part = 1,
                     .container = PathContainer::Measures,
                     .measure = MeasureKey{3},
                     .layer = 2,
                     .figure = {4, 5, 6},
                     .symbol = 91,
                     .staffPosition = -2,
                     .accidentalSlot = 1,
                     .accidentalCount = 2,
                     .level = 5};
    command.Path3.level = 4;
    command.ArgV[0] = 7;
    command.ArgV[14] = -1;
    command.Text = "ab";
    command.IsUndo = true;
    // Writes the low byte first: 271 is 0x010F and gives 0F 01. A 32-bit value is its low half
    // followed by its high half, and a negative one keeps its sign bits.
    const auto int16 = [](int value) { return std::string{static_cast<char>(value), static_cast<char>(value >> 8)}; };
    const auto int32 = [&](int value) { return int16(value) + int16(value >> 16); };
    // Three 32-bit values for the command, the selection and its object, then the first path as
    // its level and eleven 16-bit elements.
    std::string expected = int32(271) + int32(6) + int32(5) + int16(5);
    for (const int element : {1, 1, 3, 2, 4, 5, 6, 91, -2, 1, 2})
        expected += int16(element);
    // The second path is all zero, the third has just its level 4. Fifteen arguments follow: 7,
    // thirteen zeros in 26 bytes, and -1. The text comes last with its length before it, and the
    // undo flag, though set, leaves no trace.
    expected += int16(0) + std::string(22, '\0') + int16(4) + std::string(22, '\0') + int16(7) + std::string(26, '\0') +
                int16(-1) + int32(2) + "ab";
    EXPECT_EQ(command.Write(), expected);
}

TEST(ActionLogNames, AStatusLineGivesTheNameAColumnOfItsOwnAndBothPlaces)
{
    struct Case {
        Cmd command;
        LogEntry::Place first;
        LogEntry::Place second;
        bool marked;
        bool remote;
        std::string line;
    };
    // In these rows X stands for a marked entry and O for an unmarked one, D for remote and L for
    // local, then I, A or C for an insertion, an action or a deletion. A place of -1 is shown as a
    // dash.
    const Case cases[] = {
        {Cmd::Delete,
         {12, 3},
         {5, 2},
         false,
         true,
         " -OD---C Delete Symbol                         M/F: 12/3     M/F: 5/2"},
        {Cmd::Commit,
         {-1, -1},
         {7, -1},
         true,
         false,
         " X--L-A- Action Save Part                      M/F: -/-     M/F: 7/-"},
        {Cmd::Inspect,
         {0, -1},
         {-1, -1},
         true,
         true,
         " X-D---- Unknown Sconosciuto                    M/F: 0/- M/F: -/-"},
        // The longest name is shown whole.
        {Cmd::RepeatSignBar,
         {1, 0},
         {-1, -1},
         true,
         false,
         " X--LI-- Insertion Repeat Double Measure Barline  M/F: 1/0 M/F: -/-"},
    };
    for (const Case& one : cases) {
        const LogEntry entry{.command = {.CommandId = one.command},
                             .first = one.first,
                             .second = one.second,
                             .marked = one.marked,
                             .remote = one.remote};
        EXPECT_EQ(entry.FormatLine(), one.line);
    }
}

TEST(ActionLogNames, AClefAtAPlaceThatNamesNoClefStaysAnUnnamedInsertion)
{
    // The space that carries a clef within a measure names the clef by its place; a place of no clef names nothing.
    for (const auto& [clef, line] : {std::pair<int, std::string>{123, " X--LI-- Insertion G Clef "},
                                     {0, " X--LI-- Insertion Empty "},
                                     {140, " X--LI-- Insertion " + std::string(30, ' ') + " M/F"}}) {
        LogEntry entry{.command = {.CommandId = Cmd::Space}};
        entry.command.ArgV[kArgSpaceCode] = static_cast<std::int16_t>(clef);
        EXPECT_EQ(entry.Describe().category, LogCategory::Insertion) << clef;
        EXPECT_THAT(entry.FormatLine(), StartsWith(line)) << clef;
    }
    const LogEntry unlisted{.command = {.CommandId = Cmd::Inspect}};
    EXPECT_EQ(unlisted.Describe(), (LogEntry::Description{"Sconosciuto", LogCategory::Unknown}));
    EXPECT_THAT(unlisted.FormatLine(), StartsWith(" X--L--- Unknown Sconosciuto"));
}

TEST_F(Undoing, TheLogFileHasARecordForEachEntryAndIsLeftEmptyByAnEmptyLog)
{
    const Path path = GetTempDir() / "song.acl";
    ASSERT_TRUE(WriteFile(path, "old"));
    // With an empty log the call gives false and a message, but the file has been created by then,
    // so its old content is gone.
    EXPECT_FALSE(m_log.WriteACL(path, "song.vds", "", 1, {}, nullptr));
    EXPECT_EQ(ReadFile(path), "");

    ASSERT_TRUE(m_score.Apply(Cmd::Staccato, m_score.Figure(2, 0)));
    const std::string command = m_log.GetEntries().front().command.Write();
    // Three 32-bit values make 12 bytes, three paths of 24 make 72, fifteen arguments make 30 and
    // the length of the text 4, which is 118 for a command without text. The first four bytes are
    // 271, the staccato, with the low byte first.
    EXPECT_EQ(command.size(), 118U);
    EXPECT_EQ(command.substr(0, 4), std::string("\x0F\x01\0\0", 4));
    ASSERT_TRUE(m_log.WriteACL(path, "song.vds", "", 1, {}, nullptr));
    const std::string file = ReadFile(path).value_or("");
    // The header word has 16 characters, written as 0x10 in four bytes before it, so word and
    // length take up the first 20 bytes. The size is given to the string explicitly, because it
    // contains zeros.
    EXPECT_EQ(file.substr(0, 20), std::string("\x10\0\0\0START-ACL-HEADER", 20));
    EXPECT_TRUE(file.ends_with('S' + m_log.GetEntries().front().Serialize()));
    // The path leads below a plain file, where no other file can be created.
    EXPECT_FALSE(m_log.WriteACL(path / "no folder", "song.vds", "", 1, {}, nullptr));
    m_log.Clear();
    EXPECT_FALSE(m_log.WriteACL(path / "no folder", "song.vds", "", 1, {}, nullptr))
        << "made before the log is looked at";
    EXPECT_THAT(m_score.prompts.messages, ElementsAre("LogList vuota !\n", "Errore nella creazione del file\n",
                                                      "Errore nella creazione del file\n"));
}

TEST_F(Undoing, TheRecordsSavedBeforeTheLogOutliveItsClearingUntilANewScoreIsStarted)
{
    const Path saved = GetTempDir() / "TEMP.ACL";
    ASSERT_TRUE(WriteFile(saved, "F"));
    ASSERT_TRUE(m_score.Apply(Cmd::Staccato, m_score.Figure(2, 0)));
    // As when a score or a MIDI file is loaded.
    Partitura::ClearLog();
    EXPECT_EQ(m_log.Count(), 0U);
    EXPECT_TRUE(FileExists(saved));
    m_score.editor.SetCommand(MakeCommand(Cmd::NewScore));
    ASSERT_TRUE(m_score.editor.DoCommandImmediate());
    EXPECT_FALSE(FileExists(saved));
}

TEST_F(Undoing, TheLogFileHoldsItsHeaderThenTheRecordsSavedBeforeThenEachEntryInOrder)
{
    ASSERT_TRUE(m_score.Apply(Cmd::Staccato, m_score.Figure(2, 0)));
    ASSERT_TRUE(m_score.Apply(Cmd::FinalBar, m_score.Measure(2)));
    const std::vector<LogEntry>& entries = m_log.GetEntries();
    const std::string records = 'S' + entries[0].Serialize() + 'S' + entries[1].Serialize();
    EXPECT_EQ(m_log.SerializeAll(), records);
    // The file name, the folder and the number stand between two marker words. The number 258 is
    // 0x0102, written as 02 01 00 00.
    const std::string header = WriteCountedText("START-ACL-HEADER") + WriteCountedText("song.vds") +
                               WriteCountedText("scores") + std::string("\x02\x01\0\0", 4) +
                               WriteCountedText("END-ACL-HEADER");

    const Path saved = GetTempDir() / "TEMP.ACL";
    const std::string before = "F" + std::string(600, 'r');  // more than one block
    ASSERT_TRUE(WriteFile(saved, before));
    const Path path = GetTempDir() / "song.acl";
    // The saved records are copied unchanged between the header and the entries of the log, so the
    // file keeps the order in which the edits were made.
    ASSERT_TRUE(m_log.WriteACL(path, "song.vds", "scores", 258, {}, nullptr));
    EXPECT_EQ(ReadFile(path), header + before + records);

    RemoveTempLog();
    EXPECT_FALSE(FileExists(saved));
    ASSERT_TRUE(m_log.WriteACL(path, "song.vds", "scores", 258, {}, nullptr));
    EXPECT_EQ(ReadFile(path), header + records);
}

/// A user who edits at random, clicking as the views do, with the commands that the log can take back: notes between
/// figures and into chords, in either voice, signs with glissandos and tremolos, spanners with ties, and deletions.
class UndoableEdits {
public:
    // The seed fixes the whole course of edits, so a run that fails can be repeated with the same
    // one.
    UndoableEdits(TestScore& score, unsigned seed) : m_score(score), m_random(seed) {}

    void Step()
    {
        m_score.editor.GotoMeasure(Pick(1, 3));
        // Out of a hundred values 35 insert a figure, 30 attach a sign, 15 draw a spanner and the
        // remaining 20 delete something.
        const int die = Pick(0, 99);
        if (die < 35)
            InsertFigure();
        else if (die < 65)
            AttachSign();
        else if (die < 80)
            DrawSpanner();
        else
            Click(MakeCommand(Cmd::Delete), SelectionType::Symbol, Pick(0, 1) ? SelObjType::Symbol : SelObjType::Figure,
                  true);
    }

private:
    // The generator gives the same numbers everywhere, but how the distribution maps them is left
    // to each standard library, so a seed may lead to other edits with another one.
    int Pick(int first, int last) { return std::uniform_int_distribution(first, last)(m_random); }
    Cmd Pick(Cmd first, Cmd last) { return first + Pick(0, last - first); }

    GPoint PickPoint(bool onFigure)
    {
        // Gathers one random point for each measure that has a width, and one for each figure,
        // chord and head. A click meant for a figure can thus still land on an empty spot, as a
        // user's may. Each point uses up random numbers, so the further course depends on what the
        // score holds.
        std::vector<GPoint> points;
        for (const Spartito& part : CurPartitura().parts) {
            for (const Battuta& measure : part.GetMeasures()) {
                const GRect rect = measure.GetRect();
                if (rect.right > rect.left)
                    points.push_back({Pick(rect.left, rect.right), Pick(rect.bottom, rect.top)});
                for (Figura* figure : measure.GetNested()) {
                    figure->ForSelfAndMembers([&](const Figura& one) {
                        points.push_back(one.GetPos() + GPoint{0, onFigure ? 0 : Pick(-4, 4) * kStaffStep});
                    });
                }
            }
        }
        // Without the check for an empty list the range would run from 0 to -1, which the
        // distribution does not allow.
        return points.empty() ? GPoint{} : points[Pick(0, static_cast<int>(points.size()) - 1)];
    }

    void Click(EditCommand command, SelectionType type, SelObjType level, bool onFigure)
    {
        command.SelectionType = type;
        command.SelObjType = level;
        m_score.editor.SetCommand(std::move(command));
        m_score.editor.DoCommand(PickPoint(onFigure));
        // A spanner waits for its second end after the first click. The second click aims at a
        // figure, and may hit the same one again.
        if (m_score.editor.AwaitsSecondClick())
            m_score.editor.DoCommand(PickPoint(true));
    }

    void InsertFigure()
    {
        // Three times out of four the figure is a note from a half to a sixteenth, otherwise any
        // code from the first note to the space. Only notes are put into chords, so for the other
        // figures that argument stays 0. The first layer is chosen four times out of five.
        const Cmd id = Pick(0, 3) > 0 ? Cmd::FirstNote + Pick(2, 5) : Pick(Cmd::FirstNote, Cmd::Space);
        const int into = id <= Cmd::LastNote ? Pick(0, 2) : 0;
        Click(MakeCommand(id, {{kArgLayer, Pick(0, 4) > 0 ? 1 : 2}, {kArgInto, into}}), SelectionType::Insertion,
              SelObjType::Measure, into != 0);
    }

    void AttachSign()
    {
        // clang-format off
        static constexpr std::pair<int, int> kSigns[] = {
            {174, 182}, {222, 245}, {247, 249}, {251, 254}, {259, 282}, {284, 284}, {288, 293},
        };
        // clang-format on
        const auto [first, last] = kSigns[Pick(0, std::ssize(kSigns) - 1)];
        // The range is drawn first and the code within it second, so codes in short ranges come up
        // more often. The single code 284 has a chance of 1 in 7, each of the 24 codes from 222 to
        // 245 one of 1 in 168.
        Click(MakeCommand(Cmd{Pick(first, last)}, {{kArgSide, Pick(0, 2)}}), SelectionType::Symbol,
              Pick(0, 1) ? SelObjType::SingleNote : SelObjType::Figure, true);
    }

    void DrawSpanner()
    {
        // The draws are nested so that the four families come out even: 1/4 for the first, 1/3 of
        // the remaining 3/4 for the second, and half of the remaining 1/2 for each of the last
        // two.
        const Cmd id = Pick(0, 3) == 0   ? Pick(Cmd::Slur, Cmd::Tie)
                       : Pick(0, 2) == 0 ? Pick(Cmd::Crescendo, Cmd::Tuplet)
                       : Pick(0, 1)      ? Pick(Cmd::Octave8va, Cmd::Octave15mb)
                                         : Pick(Cmd::TrillLine, Cmd::PedalLine);
        // The value 3 is there for the tuplet, which needs its number of notes.
        Click(MakeCommand(id, {{kArgValue, 3}}), SelectionType::TwoClicks, SelObjType::Figure, true);
    }

    TestScore& m_score;
    std::mt19937 m_random;
};

class UndoingAtRandom : public Undoing, public testing::WithParamInterface<unsigned> {
protected:
    /// The entries logged since `first`.
    std::string LoggedSince(std::size_t first) const
    {
        std::string lines;
        for (std::size_t entry = first; entry < m_log.Count(); ++entry)
            lines += m_log.GetEntries()[entry].FormatLine() + "\n";
        return lines;
    }

    bool CanUndoAllSince(std::size_t first) const
    {
        // An edit that changed the score but logged nothing also gives false, since there would be
        // no entry by which to take it back.
        return m_log.Count() > first &&
               std::all_of(m_log.GetEntries().begin() + static_cast<std::ptrdiff_t>(first), m_log.GetEntries().end(),
                           [](const LogEntry& entry) { return entry.GetClass().Kind != CommandClass::Change::Other; });
    }
};

TEST_P(UndoingAtRandom, TakesEveryEditBackAndForthWithoutLosingANote)
{
    // Long enough for beams to come and go under notes whose stems the edits before had set.
    constexpr int kSteps = 400;
    m_score.Write("C4/8 D4 E4 F4 G4+B4/4 r | C5/2 D5/16 E5 F5 G5 r/4 | E4/1");
    m_log.Clear();
    UndoableEdits user(m_score, GetParam());
    struct Edit {
        std::string before;
        std::string after;
        std::size_t firstEntry;
    };
    std::vector<Edit> edits;
    for (int step = 0; step < kSteps; ++step) {
        // Taking the text also redraws the score, so the random clicks of the next step aim at
        // positions that are up to date.
        const std::string before = ScoreText(m_score);
        const std::size_t logged = m_log.Count();
        user.Step();
        std::string after = ScoreText(m_score);
        // What the layout took back at once leaves nothing to undo.
        const bool undone = std::all_of(m_log.GetEntries().begin() + static_cast<std::ptrdiff_t>(logged),
                                        m_log.GetEntries().end(), [](const LogEntry& entry) { return entry.done; });
        // With no new entry the condition holds as well, so a click that met nothing is passed
        // over together with an ornament that the layout removed at once.
        if (after == before && undone)
            continue;
        // An edit that the log cannot take back is where taking back stops.
        if (!CanUndoAllSince(logged))
            edits.clear();
        else
            edits.push_back({before, std::move(after), logged});
    }
    // Refusals met while editing at random are expected; from here on any message is a failure.
    m_score.prompts.messages.clear();
    // The list starts again after each edit that cannot be undone, so this makes sure that enough
    // edits are left at the end for the run to mean something.
    ASSERT_GE(edits.size(), 20U);

    // Undo Last, edit by edit from the last; then each undoing is undone in turn, which does every edit again.
    std::vector<std::size_t> undoneFrom(edits.size());
    for (std::size_t edit = edits.size(); edit-- > 0;) {
        undoneFrom[edit] = m_log.Count();
        // The lists of entries are put together only when the check fails, so they cost nothing in
        // a run that passes.
        ASSERT_TRUE(m_log.UndoLast()) << edit << testing::PrintToString(m_score.prompts.messages) << "edit:\n"
                                      << LoggedSince(edits[edit].firstEntry) << "undone by:\n"
                                      << LoggedSince(undoneFrom[edit]);
        ASSERT_EQ(ScoreText(m_score), edits[edit].before) << "edit:\n"
                                                          << LoggedSince(edits[edit].firstEntry) << "undone by:\n"
                                                          << LoggedSince(undoneFrom[edit]);
    }
    const std::size_t undoneTo = m_log.Count();
    for (std::size_t edit = 0; edit < edits.size(); ++edit) {
        // The undoing of an edit ends where that of the edit before it began, because that one was
        // undone next. The first edit was undone last, so its range ends at the count taken after
        // the loop.
        const std::size_t end = edit == 0 ? undoneTo : undoneFrom[edit - 1];
        for (std::size_t entry = end; entry-- > undoneFrom[edit];) {
            // An entry may have been settled together with a newer one of the same undoing, and
            // would be refused a second time.
            if (!m_log.GetEntries()[entry].done) {
                ASSERT_TRUE(m_log.UndoEntry(entry)) << m_log.GetEntries()[entry].FormatLine();
            }
        }
        // Compares after each edit and not just at the end, so a failure names the first edit that
        // was not repeated exactly.
        ASSERT_EQ(ScoreText(m_score), edits[edit].after) << edit;
    }
    EXPECT_THAT(m_score.prompts.messages, IsEmpty());
}

// Each seed is a test of its own, with a fresh score and log from the fixture.
INSTANTIATE_TEST_SUITE_P(Seeds, UndoingAtRandom, testing::Values(1U, 2U, 3U, 7U, 12U, 53U, 56U, 60U));

}  // namespace
}  // namespace partora
