/*
 * Checks how a beamed group takes in, sizes, places and finds its figures, and how a list of
 * figures numbers, walks and searches them when groups and chords nest inside it. Groups are
 * filled by hand where only their contents matter and come from a written score where positions
 * depend on a redraw. Figures change hands as unique_ptr, so the tests note a raw pointer or
 * reference before the move and compare with it later. Selection goes through paths of sequence
 * numbers, one for each level of nesting, and a flag that says what kind of thing may be hit.
 */
#include "support/score/test_score.h"
#include "symbols/accordo.h"
#include "symbols/chiave.h"
#include "symbols/gruppo_note.h"
#include "symbols/pausa.h"
#include "symbols/spazio.h"
#include "symbols/value_signs.h"

#include <gmock/gmock.h>

namespace partora {
namespace {

/// Group 3 of a layer: an eighth 4, a rest 5, a chord 6 of the notes 7 and 8, and an eighth 9, 20 units apart; the
/// first eighth carries a fermata.
struct NumberedGroup {
    GruppoNote group;
    // These pointers do not own anything; they stay valid as long as the group holds the figures.
    Figura* members[4];
    Figura* chordNote;
    Indicazione* fermata;

    NumberedGroup()
    {
        group.SetSeqNumber(3);
        auto chord = std::make_unique<Accordo>(Kind::NCroma);
        // The chord gets its notes while it is still held here, before it is moved into the array.
        chord->AddNota(std::make_unique<Nota>(Kind::NCroma, 2))->SetSeqNumber(7);
        chordNote = chord->AddNota(std::make_unique<Nota>(Kind::NCroma, 4));
        chordNote->SetSeqNumber(8);
        std::unique_ptr<Figura> figures[] = {std::make_unique<Nota>(Kind::NCroma), std::make_unique<PCroma>(),
                                             std::move(chord), std::make_unique<Nota>(Kind::NCroma)};
        for (int index = 0; index < 4; ++index) {
            // Taken before the move below, which leaves the array element empty.
            members[index] = figures[index].get();
            // Gives 4, 5, 6 and 9: the numbers 7 and 8 are already used by the notes inside the
            // chord.
            members[index]->SetSeqNumber(index == 0 ? 4 : index == 3 ? 9 : 4 + index);
            // The members stand at x = 10, 30, 50 and 70, which the points and bands of the tests
            // below rely on.
            members[index]->SetPos({10 + 20 * index, 0});
            group.InsertFigura(index, std::move(figures[index]));
        }
        group.SetPos({10, 0});
        fermata = members[0]->Attach(std::make_unique<Corona>(FermataType::Medium));
    }
};

// One number gives a path at the top level of the layer, and each further one goes a level deeper:
// {3, 5} writes figure[0] = 3 and figure[1] = 5 at kLayerTopLevel + 1. The list must not be longer
// than the path's array. PathTo({0}) serves as a path that names nothing yet.
SelectionPath PathTo(std::initializer_list<std::int16_t> figures)
{
    SelectionPath path;
    std::ranges::copy(figures, path.figure.begin());
    path.level = static_cast<std::int16_t>(kLayerTopLevel + std::ssize(figures) - 1);
    return path;
}

std::vector<Kind> GetKinds(const GruppoNote& group)
{
    std::vector<Kind> kinds;
    std::ranges::transform(group.GetMembers(), std::back_inserter(kinds), &Figura::GetKind);
    return kinds;
}

TEST(BeamedGroup, KeepsItsStemAtLeastTenUnitsLongOrFiveForCueNotes)
{
    struct Case {
        bool small;
        int asked;
        int kept;
    };
    // The sign is the direction and survives the lengthening, so -3 becomes -10. Zero counts as up
    // and becomes 10, and lengths beyond the minimum, such as 27, stay as asked.
    for (const auto& [small, asked, kept] : {Case{false, 3, 10},
                                             {false, -3, -10},
                                             {false, 0, 10},
                                             {false, 27, 27},
                                             {false, -12, -12},
                                             {true, 3, 5},
                                             {true, -3, -5},
                                             {true, 0, 5}}) {
        GruppoNote group;
        // The size comes first because it decides which minimum SetStemLength applies.
        group.SetSmall(small);
        group.SetStemLength(asked);
        EXPECT_EQ(group.GetStemLength(), kept) << small << " " << asked;
    }
    GruppoNote group;
    EXPECT_EQ(group.GetStemLength(), 10);
    group.SetStemDir(GroupStems::Down);
    EXPECT_EQ(group.GetStemDir(), GroupStems::Down);
    // Setting a plain direction also sets the plain length of 20 with its sign, replacing the 10
    // that the group had.
    EXPECT_EQ(group.GetStemLength(), -20);
    group.SetStemDir(GroupStems::Staff12);
    EXPECT_EQ(group.GetStemDir(), GroupStems::Staff12);
    EXPECT_EQ(group.GetStemLength(), -20) << "across staves only the direction changes";
    group.SetStemUp();
    EXPECT_EQ(group.GetStemDir(), GroupStems::Up);
    EXPECT_EQ(group.GetStemLength(), 20);
    group.SetSmall(true);
    group.SetStemDown();
    // The plain length of a small group is half that of a normal one.
    EXPECT_EQ(group.GetStemLength(), -10);
}

TEST(BeamedGroup, TakesShortNotesOfOneSizeWithWhatMayStandBetweenThemAfterTheFirst)
{
    GruppoNote group;
    std::unique_ptr<Figura> rest = std::make_unique<PCroma>();
    // True does not mean that the figure was taken. The caller has to look at the pointer to learn
    // who owns it.
    EXPECT_TRUE(group.AddFigura(rest)) << "passed over";
    EXPECT_TRUE(rest) << "it stays with the caller";
    EXPECT_TRUE(group.GetMembers().IsEmpty());

    // The answer and the change of owner are recorded apart, because a rest offered to an empty
    // group is answered with true and yet left behind.
    struct Offer {
        std::unique_ptr<Figura> figure;
        bool answer;
        bool taken;
    };
    auto small = std::make_unique<Nota>(Kind::NSemicroma);
    small->SetSmall(true);
    // The first eighth opens the group and fixes its size, so the small sixteenth is refused
    // although its value is short enough. The quarter, the rest of PDueBattute and the key
    // signature are refused for what they are.
    Offer offers[] = {
        {std::make_unique<Nota>(Kind::NCroma), true, true},
        {std::make_unique<Nota>(Kind::NSemiminima), false, false},
        {std::move(small), false, false},
        {std::make_unique<PCroma>(), true, true},
        {std::make_unique<PDueBattute>(), false, false},
        {std::make_unique<Spazio>(), true, true},
        {std::make_unique<Chiave>(Kind::CBasso), true, true},
        {std::make_unique<Accordo>(Kind::NFusa), true, true},
        {std::make_unique<ArmaturaChiave>(2), false, false},
    };
    for (Offer& offer : offers) {
        // Read before the offer, since AddFigura empties the pointer when it takes the figure.
        const Kind kind = offer.figure->GetKind();
        EXPECT_EQ(group.AddFigura(offer.figure), offer.answer) << ToInt(kind);
        EXPECT_EQ(offer.figure == nullptr, offer.taken) << ToInt(kind);
    }
    EXPECT_THAT(GetKinds(group),
                testing::ElementsAre(Kind::NCroma, Kind::PCroma, Kind::Spazio, Kind::CBasso, Kind::Accordo));
    EXPECT_EQ(group.GetMembers().GetLast()->GetContainer(), &group);
}

TEST(BeamedGroup, LetsRestsInAndOutAndGivesItsLastNoteBackWithAStemAndFlagsOfItsOwn)
{
    TestScore score;
    GruppoNote group;
    for (const int step : {2, 4}) {
        std::unique_ptr<Figura> note = std::make_unique<Nota>(Kind::NCroma, step);
        ASSERT_TRUE(group.AddFigura(note));
    }
    Figura& first = *group.GetMembers().GetFirst();
    std::unique_ptr<Figura> rest = std::make_unique<PSemicroma>();
    // Remembers the rest by address, because the pointer is emptied when the group takes it.
    const Figura* restAddress = rest.get();
    std::unique_ptr<Figura> clef = std::make_unique<Chiave>(Kind::CBasso);
    // A clef may enter through AddFigura but not through here, and a refused figure stays with its
    // caller.
    EXPECT_FALSE(group.InsertRestAfter(first, clef));
    EXPECT_TRUE(clef);
    std::unique_ptr<Figura> outsider = std::make_unique<Nota>(Kind::NCroma);
    // The refusal is due to the unknown neighbour alone: the same rest is accepted in the next
    // call.
    EXPECT_FALSE(group.InsertRestAfter(*outsider, rest));
    EXPECT_TRUE(group.InsertRestAfter(first, rest));
    EXPECT_THAT(GetKinds(group), testing::ElementsAre(Kind::NCroma, Kind::PSemicroma, Kind::NCroma));

    EXPECT_EQ(group.RemoveRest(first), nullptr) << "a note is no rest";
    std::unique_ptr<Figura> back = group.RemoveRest(*restAddress);
    EXPECT_EQ(back.get(), restAddress);
    // On leaving, the rest is cut loose from the group, so that it does not point back to a holder
    // it no longer has.
    EXPECT_EQ(back->GetContainer(), nullptr);

    std::unique_ptr<Figura> replaced = group.ReplaceFigura(first, std::make_unique<Nota>(Kind::NSemicroma, 3));
    // The old note comes back alive to the caller, so the reference to it is still good here.
    EXPECT_EQ(replaced.get(), &first);
    EXPECT_EQ(group.GetFirstNota()->GetValue(), Kind::NSemicroma);
    EXPECT_EQ(group.GetFirstNota()->GetContainer(), &group);

    std::unique_ptr<Figura> last = group.RemoveLastFigura();
    ASSERT_TRUE(last);
    auto& note = static_cast<Nota&>(*last);
    EXPECT_EQ(note.GetStaffStep(), 4);
    // Inside the group the beam stands for the flags; a note on its own needs a flag and a stem
    // again.
    EXPECT_TRUE(note.GetFlag());
    EXPECT_NE(note.GetStemLength(), 0);
    // Takes out the sixteenth that was put in by the replacement, which leaves the group empty;
    // the next call then answers null.
    EXPECT_TRUE(group.RemoveLastFigura());
    EXPECT_EQ(group.RemoveLastFigura(), nullptr);
}

TEST(BeamedGroup, GivesItsSingleNotesThePlainStemOfADirectionButLeavesItsChords)
{
    GruppoNote group;
    std::unique_ptr<Figura> figures[] = {std::make_unique<Nota>(Kind::NCroma), std::make_unique<Accordo>(Kind::NCroma),
                                         std::make_unique<Nota>(Kind::NSemicroma)};
    for (std::unique_ptr<Figura>& figure : figures) {
        // The chord gets a note before it is offered, so that the status check at the end has one
        // to look at.
        if (figure->GetKind() == Kind::Accordo)
            static_cast<Accordo&>(*figure).AddNota(std::make_unique<Nota>(Kind::NCroma));
        ASSERT_TRUE(group.AddFigura(figure));
    }
    auto& chord = static_cast<Nota&>(*group.GetMembers().GetAt(1));
    // A length that no plain stem has, so that any change made by the group would show.
    chord.SetStemLength(17);
    group.SetNotesStemDown();
    EXPECT_EQ(group.GetFirstNota()->GetStemLength(), -20);
    EXPECT_EQ(group.GetLastNota()->GetStemLength(), -20);
    EXPECT_EQ(chord.GetStemLength(), 17);
    group.SetNotesStemUp();
    EXPECT_EQ(group.GetLastNota()->GetStemLength(), 20);
    EXPECT_EQ(chord.GetStemLength(), 17);

    group.SetGroupStatus(FigureStatus::Graced);
    EXPECT_EQ(group.GetStatus(), FigureStatus::Graced);
    EXPECT_EQ(group.GetLastNota()->GetStatus(), FigureStatus::Graced);
    // Unlike the stem direction, the status goes through the chord down to its own notes.
    EXPECT_EQ(chord.GetMembers().GetFirst()->GetStatus(), FigureStatus::Graced);
}

// What the rules ask of a group: steps from the middle line, and 23 more for each staff down when it has two.
TEST(BeamedGroup, AnswersTheRulesWhereItsMembersLieAndTakesNoCommandOfAFigure)
{
    // A space is given a staff step too, to show that it has no part in the result.
    struct Member {
        int step;
        int staff;
        bool space;
    };
    struct Case {
        std::vector<Member> members;
        int staves;
        float mean;
        float middle;
        float delta;
    };
    // With step 4 as the middle line, steps 2, 6 and 9 lie at -2, 2 and 5: the mean is 5 / 3, the
    // middle (-2 + 5) / 2 = 1.5 and the delta -2 + 5 = 3. The space at 40 is left out. On two
    // staves, step 6 gives 2 and step 2 one staff down gives -2 - 23 = -25, so mean and middle are
    // -11.5 and the delta is -23.
    for (const Case& test : {Case{{{2, 0, false}, {40, 0, true}, {6, 0, false}, {9, 0, false}}, 1, 5.0F / 3, 1.5F, 3},
                             Case{{{6, 0, false}, {2, 1, false}}, 2, -11.5F, -11.5F, -23}}) {
        GruppoNote group;
        for (const Member& member : test.members) {
            std::unique_ptr<Figura> figure;
            if (member.space)
                figure = std::make_unique<Spazio>();
            else
                figure = std::make_unique<Nota>(Kind::NCroma, member.step);
            figure->SetStaffStep(member.step);
            figure->SetStaff(member.staff);
            ASSERT_TRUE(group.AddFigura(figure));
        }
        const int notes = static_cast<int>(group.GetNotes().size());
        EXPECT_EQ(group.CountStaves(), test.staves);
        EXPECT_FLOAT_EQ(group.GetMean(), test.mean);
        EXPECT_FLOAT_EQ(group.GetMiddle(), test.middle);
        EXPECT_FLOAT_EQ(group.GetDelta(), test.delta);
        // The delta is divided by one more than the number of notes: 3 / 4 in the first case and
        // -23 / 3 in the second.
        EXPECT_FLOAT_EQ(group.GetBeamDistance(), test.delta / static_cast<float>(notes + 1));
    }

    GruppoNote group;
    // Refused means that the group knows the command and declines it, Unknown that it is none of
    // its range. The range has a gap: 179 and 184 are refused, but 180 and 183 between them are
    // unknown.
    for (const int code : {174, 176, 179, 184, 200, 213}) {
        EditCommand command = MakeCommand(static_cast<Cmd>(code));
        EXPECT_EQ(group.SymCommand(command), CommandResult::Refused) << code;
    }
    for (const int code : {0, 173, 180, 183, 214, 230}) {
        EditCommand command = MakeCommand(static_cast<Cmd>(code));
        EXPECT_EQ(group.SymCommand(command), CommandResult::Unknown) << code;
    }
}

TEST(BeamedGroup, PlacesAMemberOfNoStaffOnTheFirst)
{
    TestScore score(2);
    score.Write("C5/8 D5 r/4 r/2");
    // The two written eighths arrive as one group at the head of the layer. The kind is asserted
    // right after the cast, before anything relies on it.
    auto& group = static_cast<GruppoNote&>(*score.Measure(1).GetLayer(0).GetFigures().GetFirst());
    ASSERT_EQ(group.GetKind(), Kind::GruppoNote);
    Figura& second = *group.GetMembers().GetLast();
    // A staff of -1 stands for none; the redraw has to fall back to the first staff to place the
    // note.
    second.SetStaff(-1);
    score.editor.Redraw();
    const int first = score.Measure(1).GetIntestazione(0).GetPos().y;
    // If both staves stood at one height, the last check would pass for either of them.
    ASSERT_NE(first, score.Measure(1).GetIntestazione(1).GetPos().y);
    // Taking away the note's own steps leaves the height of the staff that it was placed on.
    EXPECT_EQ(second.GetPos().y - second.GetStaffStep() * kStaffStep, first);
}

TEST(BeamedGroup, PlacesASpaceItsShareOfTheWayToTheNextMember)
{
    TestScore score;
    score.Write("C5/8 D5 r/4 r/2");
    auto& group = static_cast<GruppoNote&>(*score.Measure(1).GetLayer(0).GetFigures().GetFirst());
    ASSERT_EQ(group.GetKind(), Kind::GruppoNote);
    // Goes between the two eighths, as index 1 counts from 0.
    const Figura& space = group.InsertFigura(1, std::make_unique<Spazio>(30));
    score.editor.Redraw();
    const Figura& before = *group.GetMembers().GetFirst();
    const Figura& after = *group.GetMembers().GetLast();
    const int x = group.GetPos().x;
    EXPECT_EQ(before.GetPos().x, x);
    // The 30 given to the space is a percentage: it stands at 30 / 100 of the spacing of the
    // member before it.
    EXPECT_EQ(space.GetPos().x, x + SpacingToUnits(before.GetSpacing() * 30 / 100));
    // The next member is not pulled along by that share; it stands after the full spacing of both
    // figures before it.
    EXPECT_EQ(after.GetPos().x, x + SpacingToUnits(before.GetSpacing() + space.GetSpacing()));
}

// A path names the group by its number at the top of the layer, and a member by its own one level deeper.
TEST(BeamedGroup, APathLeadsToTheGroupOrToOneOfItsMembers)
{
    TestScore score;
    NumberedGroup numbered;
    const DrawObject* group = &numbered.group;
    struct Case {
        SelectionPath path;
        int flag;
        const DrawObject* found;
    };
    // Flag 7 asks for the group alone, so a path that leads on to member 9 finds nothing with it.
    // With flag 0 a member is found even by its number alone, as {9} shows.
    for (const auto& [path, flag, found] : {
             Case{PathTo({3}), 7, group},
             Case{PathTo({3}), 0, group},
             Case{PathTo({3}), 4, group},
             Case{PathTo({3, 5}), 0, numbered.members[1]},
             Case{PathTo({3, 5}), 4, numbered.members[1]},
             Case{PathTo({3, 9}), 7, nullptr},
             Case{PathTo({9}), 0, numbered.members[3]},
             Case{PathTo({2}), 7, nullptr},
         }) {
        // Set to null for each case, so that a hit cannot be left over from the one before.
        DrawObject* hit = nullptr;
        EXPECT_EQ(numbered.group.SelectByKind(path, flag, hit), found ? 1 : 0) << path.level << " " << flag;
        EXPECT_EQ(hit, found) << path.level << " " << path.figure[1] << " " << flag;
    }

    SelectionPath located;
    // FindPath fills in the levels below the group: a member at figure[1], and a note of a chord
    // one further, at figure[2] beneath the chord's own number.
    EXPECT_TRUE(numbered.group.FindPath(located, *numbered.members[1]));
    EXPECT_EQ(located.figure[1], 5);
    EXPECT_TRUE(numbered.group.FindPath(located, *numbered.chordNote));
    EXPECT_EQ(located.figure[1], 6);
    EXPECT_EQ(located.figure[2], 8);
    const Nota outsider(Kind::NCroma);
    EXPECT_FALSE(numbered.group.FindPath(located, outsider));
    // Asked as any figure, the group still answers for its members, and a figure that holds none finds nothing.
    const Figura& asFigure = numbered.group;
    // Called through the base type, this passes only if the call is dispatched to the group's own
    // version.
    EXPECT_TRUE(asFigure.FindPath(located, *numbered.members[1]));
    EXPECT_EQ(located.figure[1], 5);
    SelectionPath untouched = PathTo({3});
    // Even when asked for itself, a single note answers false, and the path keeps its level and
    // its empty second number.
    EXPECT_FALSE(static_cast<const Figura&>(outsider).FindPath(untouched, outsider));
    EXPECT_EQ(untouched.figure[1], 0);
    EXPECT_EQ(untouched.level, PathTo({3}).level);

    // A sign of a member goes; a member is not one of the signs.
    EXPECT_FALSE(numbered.group.DeleteSym(*numbered.members[3]));
    // The group passes the request on to the member that carries the sign. The fermata pointer
    // must not be used after this.
    EXPECT_TRUE(numbered.group.DeleteSym(*numbered.fermata));
    EXPECT_EQ(numbered.members[0]->GetSign(SignSlot::Fermata), nullptr);
    EXPECT_EQ(numbered.group.GetMembers().GetCount(), 4);
}

// A click writes the group's number and, one level deeper, that of the member it hit; only a group click takes the
// group itself, and outside the group's box only a click for anything reaches a member's signs.
TEST(BeamedGroup, AClickNamesTheGroupAndTheMemberItHit)
{
    TestScore score;
    NumberedGroup numbered;
    // The group needs its box before a click can be tested against it.
    numbered.group.Layout(LayoutPass::OutsideSlurs);
    // Moved by hand after the layout, so that this position is the one in force when the clicks
    // are tried.
    numbered.fermata->SetPos({10, 40});
    const GPoint inBox = numbered.members[3]->GetPos();
    // These two conditions give the cases their meaning: one point lies inside the box and the
    // other outside it.
    ASSERT_TRUE(GRect::FromExtents(numbered.group.GetPos(), numbered.group.GetBaseExtents()).Contains(inBox));
    ASSERT_FALSE(GRect::FromExtents(numbered.group.GetPos(), numbered.group.GetBaseExtents()).Contains({10, 40}));
    struct Case {
        GPoint point;
        int flag;
        const DrawObject* found;
        SelectionPath path;
    };
    // A sign is named by the path of the member that carries it plus its own kind as the symbol.
    SelectionPath atFermata = PathTo({3, 4});
    atFermata.symbol = static_cast<std::int16_t>(Kind::Corona);
    // The point in the box gives the group for flag 7, the member for flag 4 and nothing for flag
    // 1. The point of the fermata, outside the box, is reached with flag 0 but not with 4 or 7.
    for (const auto& [point, flag, found, path] : {
             Case{inBox, 7, &numbered.group, PathTo({3})},
             Case{{10, 40}, 7, nullptr, PathTo({0})},
             Case{inBox, 4, numbered.members[3], PathTo({3, 9})},
             Case{numbered.members[1]->GetPos(), 0, numbered.members[1], PathTo({3, 5})},
             Case{numbered.members[0]->GetPos(), 6, numbered.members[0], PathTo({3, 4})},
             Case{{10, 40}, 0, numbered.fermata, atFermata},
             Case{{10, 40}, 4, nullptr, PathTo({0})},
             Case{{300, 300}, 0, nullptr, PathTo({0})},
             Case{inBox, 1, nullptr, PathTo({0})},
         }) {
        SelectionPath written = PathTo({0});
        DrawObject* hit = nullptr;
        EXPECT_EQ(numbered.group.SelectAt(point, flag, hit, written), found ? 1 : 0) << point.x << " " << flag;
        EXPECT_EQ(hit, found) << point.x << " " << flag;
        // The path is compared only after a hit; what a miss leaves in it is not part of the
        // check.
        if (found) {
            EXPECT_EQ(written, path) << point.x << " " << flag;
        }
    }
}

// Across, the group reaches from its first member to its last; up and down, as far as any member does.
TEST(BeamedGroup, ReachesAcrossFromItsFirstToItsLastMemberAndUpAndDownAsFarAsAny)
{
    TestScore score;
    GruppoNote group;
    group.SetPos({10, 0});
    // A bare figure whose reaches are set directly, so the group's box can be worked out without
    // glyph metrics.
    struct Sized : Figura {
        explicit Sized(const Extents& extents) : Figura(0.125) { SetBaseExtents(extents); }
    };
    // In the order up, down, left, right. The second member reaches 40 to the right, to 30 - 10 +
    // 40 = 60 from the group, and must not widen it.
    const Extents wide[] = {{3, 3, 4, 3}, {12, 2, 4, 40}, {3, 9, 4, 3}};
    for (int index = 0; index < 3; ++index) {
        auto member = std::make_unique<Sized>(wide[index]);
        member->SetPos({10 + 20 * index, 0});
        group.InsertFigura(index, std::move(member));
    }
    group.Layout(LayoutPass::OutsideSlurs);
    const Extents& box = group.GetBaseExtents();
    // Up 12 comes from the second member and down 9 from the third. Left is the 4 of the first,
    // and right is the place of the last, 50 - 10 = 40, plus its 3.
    EXPECT_EQ(std::tuple(box.up, box.down, box.left, box.right), std::tuple(12, 9, 4, 43));
    EXPECT_EQ(group.GetExtents().right, 43) << "without notes, as its box";
}

// A band over some of its members takes the group, and leaves the first and the last of them in the paths.
TEST(BeamedGroup, ABandOverSomeOfItsMembersNamesTheFirstAndTheLastOfThem)
{
    TestScore score;
    NumberedGroup numbered;
    SelectionPath first = PathTo({0});
    SelectionPath last = PathTo({0});
    // The band runs from x = 26 to 53 and so covers the rest at 30 and the chord at 50, but
    // neither of the eighths at 10 and 70.
    EXPECT_EQ(numbered.group.IsInRect(GRect{{26, 3}, {53, -3}}, 0, first, last), 1);
    EXPECT_EQ(first, PathTo({3, 5}));
    EXPECT_EQ(last, PathTo({3, 6}));

    // A first path that already names a figure is kept; the group fills it in only while it is
    // empty, but it moves the last path on to 9.
    SelectionPath earlier = PathTo({1});
    last = PathTo({0});
    EXPECT_EQ(numbered.group.IsInRect(GRect{{46, 3}, {200, -3}}, 0, earlier, last), 1);
    EXPECT_EQ(earlier, PathTo({1})) << "a figure before the group was the first";
    EXPECT_EQ(last, PathTo({3, 9}));

    first = last = PathTo({0});
    // Beyond the last member at 70 nothing is hit, and both paths stay as they came, so a search
    // over several figures can share them.
    EXPECT_EQ(numbered.group.IsInRect(GRect{{100, 3}, {200, -3}}, 0, first, last), 0);
    EXPECT_EQ(first, PathTo({0}));
    EXPECT_EQ(last, PathTo({0}));
}

TEST(FigureList, IsWalkedInDepthOrderWithTheGroupThatHoldsEachFigureAnswered)
{
    ListaFigure layer;
    // Returns the address that the figure keeps inside the list, read before the pointer is given
    // away.
    const auto append = [&](std::unique_ptr<Figura> figure) {
        Figura* added = figure.get();
        layer.InsertEnd(std::move(figure));
        return added;
    };
    EXPECT_EQ(layer.GetFirstNested(), nullptr) << "an empty list";
    Figura* note = append(std::make_unique<Nota>(Kind::NSemiminima));
    auto beamed = std::make_unique<GruppoNote>();
    std::vector<Figura*> members;
    for (const int step : {2, 4}) {
        std::unique_ptr<Figura> eighth = std::make_unique<Nota>(Kind::NCroma, step);
        members.push_back(eighth.get());
        ASSERT_TRUE(beamed->AddFigura(eighth));
    }
    Figura* group = append(std::move(beamed));
    auto made = std::make_unique<Accordo>(Kind::NSemiminima);
    ASSERT_TRUE(made->AddNota(std::make_unique<Nota>(Kind::NSemiminima, 2)));
    ASSERT_TRUE(made->AddNota(std::make_unique<Nota>(Kind::NSemiminima, 4)));
    Figura* chord = append(std::move(made));
    Figura* rest = append(std::make_unique<Pausa>(Kind::PSemiminima));

    struct Step {
        Figura* figure;
        Figura* group;
    };
    // The group itself is not a step of the walk; it shows only as the holder of its members. The
    // chord is one step, and its notes are none.
    const Step walk[] = {{note, nullptr}, {members[0], group}, {members[1], group}, {chord, nullptr}, {rest, nullptr}};
    EXPECT_EQ(layer.GetFirstNested(), walk[0].figure);
    EXPECT_EQ(layer.GetWalkGroup(), walk[0].group);
    // The walk's position is kept in the list, so GetWalkGroup speaks of the figure returned last
    // and has to be asked before the next step.
    for (std::size_t at = 1; at < std::size(walk); ++at) {
        EXPECT_EQ(layer.GetNextNested(), walk[at].figure) << at;
        EXPECT_EQ(layer.GetWalkGroup(), walk[at].group) << at;
    }
    EXPECT_EQ(layer.GetNextNested(), nullptr) << "at the end";
    EXPECT_EQ(layer.GetNextNested(), nullptr) << "and stays there";
    EXPECT_EQ(layer.GetWalkGroup(), nullptr);

    // A walk that starts on a group goes into it, and one that meets an empty group ends there.
    ListaFigure grouped;
    // Take removes the group from the layer without destroying it, so the pointers to it and to
    // its members stay good.
    std::unique_ptr<Figura> first = layer.Take(group);
    grouped.InsertEnd(std::move(first));
    grouped.InsertEnd(std::make_unique<GruppoNote>());
    grouped.InsertEnd(std::make_unique<Pausa>(Kind::PSemiminima));
    EXPECT_EQ(grouped.GetFirstNested(), members[0]);
    EXPECT_EQ(grouped.GetWalkGroup(), group);
    EXPECT_EQ(grouped.GetNextNested(), members[1]);
    // The rest behind the empty group is not reached, although it is in the list.
    EXPECT_EQ(grouped.GetNextNested(), nullptr) << "a group without members ends the walk";
}

// Takes the figure and hands the same one back, so that numbering fits into the middle of an
// expression.
std::unique_ptr<Figura> Numbered(std::unique_ptr<Figura> figure, int number)
{
    figure->SetSeqNumber(number);
    return figure;
}

TEST(FigureList, HandsOutEachNumberOnceAndKeepsOrRenewsTheNumberThatAFigureComesWith)
{
    ListaFigure list;
    // Number 0 stands for a figure that has none yet.
    const auto quarter = [](int number = 0) { return Numbered(std::make_unique<Nota>(Kind::NSemiminima), number); };
    // Runs one of the three ways of inserting below and returns the figure by the address it had
    // before the move.
    const auto insert = [](auto method, std::unique_ptr<Figura> figure) {
        Figura* inserted = figure.get();
        method(std::move(figure));
        return inserted;
    };
    const auto atEnd = [&](std::unique_ptr<Figura> figure) { list.InsertEnd(std::move(figure)); };
    const auto atTop = [&](std::unique_ptr<Figura> figure) { list.InsertTop(std::move(figure)); };
    const auto plain = [&](std::unique_ptr<Figura> figure) { list.AppendPlain(std::move(figure)); };

    std::vector<Figura*> appended;
    for (int i = 0; i < 3; ++i)
        appended.push_back(insert(atEnd, quarter()));
    EXPECT_EQ(appended[2]->GetSeqNumber(), 3);
    // Frees number 2, which the list does not hand out again: the next figure gets 4.
    list.Remove(appended[1]);
    Figura* fourth = insert(atEnd, quarter());
    EXPECT_EQ(fourth->GetSeqNumber(), 4) << "a number is not given again";

    Figura* seventh = insert(atTop, quarter(7));
    EXPECT_EQ(list.GetFirst(), seventh);
    EXPECT_EQ(seventh->GetSeqNumber(), 7);
    EXPECT_EQ(list.GetNextNum(), 5) << "a figure that comes with a number leaves the next one";
    // Without a number of its own, the figure takes 5 from the counter, also at the top.
    EXPECT_EQ(insert(atTop, quarter())->GetSeqNumber(), 5);
    EXPECT_EQ(insert(atEnd, quarter(7))->GetSeqNumber(), 6) << "appended, it is numbered whatever it had";
    // AppendPlain leaves the number as it is, unlike InsertEnd just before, which turned a 7 into
    // a 6.
    EXPECT_EQ(insert(plain, quarter(9))->GetSeqNumber(), 9);
    EXPECT_EQ(list.GetLast()->GetSeqNumber(), 9);
    // Only numbers given by the list move its counter: the 9 was brought along, so after 6 the
    // next is 7.
    EXPECT_EQ(list.GetNextNum(), 7);

    auto after = quarter();
    Figura* afterFourth = after.get();
    EXPECT_EQ(list.InsertAfterNumbered(*fourth, std::move(after)), afterFourth);
    EXPECT_EQ(list.GetNext(fourth), afterFourth);
    EXPECT_EQ(afterFourth->GetSeqNumber(), 7);
    EXPECT_EQ(list.InsertAfterNumbered(*fourth, quarter(12))->GetSeqNumber(), 12);
    const int count = list.GetCount();
    const Nota stranger(Kind::NSemiminima);
    // The refused figure used up a number: 7 went to the one after the fourth, 12 was brought
    // along, 8 went to this one, and so 9 is next.
    EXPECT_EQ(list.InsertAfterNumbered(stranger, quarter()), nullptr);
    EXPECT_EQ(list.GetCount(), count) << "nothing inserted after a figure that is not there";
    EXPECT_EQ(list.GetNextNum(), 9) << "but the figure was numbered all the same";

    auto replacement = quarter(20);
    Figura* replacing = replacement.get();
    const int at = list.IndexOf(fourth);
    // The new figure takes over the place but keeps its own number, and the old one goes back to
    // the caller.
    const std::unique_ptr<Figura> old = list.Replace(fourth, std::move(replacement));
    EXPECT_EQ(old.get(), fourth);
    EXPECT_EQ(list.IndexOf(replacing), at);
    EXPECT_EQ(replacing->GetSeqNumber(), 20);
}

TEST(FigureList, FindsFollowsAndContainsItsFiguresAtTheTopInDepthOrderAndAmongTheNotesOfItsChords)
{
    // Note 1, group 2 of notes 3 and 4, chord 5 of notes 7 and 8, rest 6.
    ListaFigure list;
    // AppendPlain returns the new count, so one less is the index of the figure just added.
    Figura& note = *list.GetAt(list.AppendPlain(Numbered(std::make_unique<Nota>(Kind::NSemiminima), 1)) - 1);
    auto beamed = Numbered(std::make_unique<GruppoNote>(), 2);
    std::vector<Figura*> members;
    for (const int number : {3, 4}) {
        std::unique_ptr<Figura> eighth = Numbered(std::make_unique<Nota>(Kind::NCroma, number), number);
        members.push_back(eighth.get());
        ASSERT_TRUE(static_cast<GruppoNote&>(*beamed).AddFigura(eighth));
    }
    const Figura& group = *list.GetAt(list.AppendPlain(std::move(beamed)) - 1);
    auto made = std::make_unique<Accordo>(Kind::NSemiminima);
    for (const int number : {7, 8}) {
        auto chordNote = std::make_unique<Nota>(Kind::NSemiminima, number);
        chordNote->SetSeqNumber(number);
        ASSERT_TRUE(made->AddNota(std::move(chordNote)));
    }
    // Refers to the chord itself and not to the pointer, so it stays valid when the list takes the
    // chord over.
    Accordo& chord = *made;
    chord.SetSeqNumber(5);
    list.AppendPlain(std::move(made));
    Figura& rest = *list.GetAt(list.AppendPlain(Numbered(std::make_unique<Pausa>(Kind::PSemiminima), 6)) - 1);
    // One figure on the second staff, so that the range of staves below has two ends.
    rest.SetStaff(1);
    Nota& lower = chord.GetFirstNota();
    Nota& upper = chord.GetLastNota();

    // Three searches of growing depth: the top of the list alone, the walk that opens groups, and
    // the walk that also looks into chords.
    struct Found {
        int number;
        const Figura* top;
        const Figura* nested;
        const Figura* all;
    };
    // The group's number 2 is found only at the top, since the two walks step over the group to
    // its members. 65536 + 6 finds the rest 6, because only the low 16 bits of the number count.
    for (const auto& [number, top, nested, all] :
         {Found{1, &note, &note, &note}, Found{2, &group, nullptr, nullptr}, Found{3, nullptr, members[0], members[0]},
          Found{5, &chord, &chord, &chord}, Found{8, nullptr, nullptr, &upper}, Found{9, nullptr, nullptr, nullptr},
          Found{65536 + 6, &rest, &rest, &rest}}) {
        EXPECT_EQ(list.FindFiguraNum(number), top) << number;
        EXPECT_EQ(list.FindFiguraNested(number), nested) << number;
        EXPECT_EQ(list.FindFiguraAll(number), all) << number;
    }
    lower.SetSeqNumber(5);
    EXPECT_EQ(list.FindFiguraAll(5), &lower) << "the chord's note before the chord that shares its number";
    EXPECT_EQ(list.FindFiguraNested(5), &chord);

    const Nota stranger(Kind::NSemiminima);
    // One figure from each level, as Contains has to look into groups and chords too.
    for (const Figura* figure : std::initializer_list<const Figura*>{&note, &group, members[1], &upper, &rest})
        EXPECT_TRUE(list.Contains(*figure)) << figure->GetSeqNumber();
    EXPECT_FALSE(list.Contains(stranger));

    struct Following {
        const Figura* figure;
        const Figura* next;
    };
    // The figure after a chord's note is the one after the chord, not the next note of the chord.
    // A figure that is not in the list is followed by nothing.
    for (const auto& [figure, next] :
         {Following{&note, members[0]}, Following{members[0], members[1]}, Following{members[1], &chord},
          Following{&lower, &rest}, Following{&rest, nullptr}, Following{&stranger, nullptr}})
        EXPECT_EQ(list.GetFollowing(*figure), next) << figure->GetSeqNumber();

    EXPECT_EQ(list.GetStaffRange(), (std::pair{0, 1}));
    // The first staff lies above the last here, so a loop from one to the other does not run at
    // all.
    EXPECT_EQ(ListaFigure().GetStaffRange(), (std::pair{4, -1})) << "an empty list";

    // After a chord's note a beamed group is given as the group; before an empty group nothing follows.
    ListaFigure chordFirst;
    chordFirst.AppendPlain(list.Take(&chord));
    const Figura& groupAfter = *chordFirst.GetAt(chordFirst.AppendPlain(list.Take(&group)) - 1);
    chordFirst.AppendPlain(std::make_unique<GruppoNote>());
    EXPECT_EQ(chordFirst.GetFollowing(upper), &groupAfter);
    // Starting from the chord itself, the walk goes on into the group, whereas starting from its
    // note, just above, it gives the group as a whole.
    EXPECT_EQ(chordFirst.GetFollowing(chord), members[0]);
    EXPECT_EQ(chordFirst.GetFollowing(*members[1]), nullptr) << "an empty group next";
}

TEST(BeamedGroup, ResizesEachOfItsChordsAsTheChordResizesItself)
{
    GruppoNote group;
    std::unique_ptr<Figura> first = std::make_unique<Nota>(Kind::NCroma);
    ASSERT_TRUE(group.AddFigura(first));
    auto made = std::make_unique<Accordo>(Kind::NCroma);
    ASSERT_TRUE(made->AddNota(std::make_unique<Nota>(Kind::NCroma, 2)));
    ASSERT_TRUE(made->AddNota(std::make_unique<Nota>(Kind::NCroma, 4)));
    made->SetStemDown();
    // Keeps hold of the chord, which is about to be given away through a pointer of the base type.
    Accordo& chord = *made;
    std::unique_ptr<Figura> offered = std::move(made);
    ASSERT_TRUE(group.AddFigura(offered));

    group.SetSmall(true);
    EXPECT_TRUE(group.IsSmall());
    EXPECT_TRUE(chord.IsSmall());
    EXPECT_EQ(chord.GetStemLength(), -Nota::kSmallStem) << "the plain stem of its new size, on the side it had";
    // The mark serves as a probe: resizing a chord clears it, as the end of the test shows, so it
    // tells whether the second call touched the chord.
    chord.ForSelfAndMembers([](Figura& note) { static_cast<Nota&>(note).SetAcciaccatura(true); });
    group.SetSmall(true);
    EXPECT_TRUE(chord.IsAcciaccatura()) << "a chord of that size already is left alone";

    chord.SetStatus(FigureStatus::Graced);
    // A real change of size rebuilds the chord: plain stem on the same side, mark gone and status
    // back to normal.
    group.SetSmall(false);
    EXPECT_FALSE(chord.IsSmall());
    EXPECT_EQ(chord.GetStemLength(), -Nota::kPlainStem);
    chord.ForSelfAndMembers([](Figura& note) { EXPECT_FALSE(static_cast<Nota&>(note).IsAcciaccatura()); });
    EXPECT_EQ(chord.GetStatus(), FigureStatus::Normal) << "made normal as a chord is on its own, it plays again";
}

// The layer counts a group as the figures that it holds.
TEST(BeamedGroup, CountsForTheFiguresThatItHolds)
{
    TestScore score;
    GruppoNote group;
    EXPECT_EQ(group.GetFigureCount(), 1) << "as any figure, until it takes one";
    std::unique_ptr<Figura> passed = std::make_unique<PCroma>();
    ASSERT_TRUE(group.AddFigura(passed));
    EXPECT_EQ(group.GetFigureCount(), 1) << "a rest before any note is passed over";
    std::unique_ptr<Figura> offered[] = {std::make_unique<Nota>(Kind::NCroma, 2), std::make_unique<PCroma>(),
                                         std::make_unique<Nota>(Kind::NCroma, 4)};
    for (std::unique_ptr<Figura>& figure : offered)
        ASSERT_TRUE(group.AddFigura(figure));
    // Rests count as well as notes, so the two eighths and the rest between them make 3.
    EXPECT_EQ(group.GetFigureCount(), 3);
    // The returned note is kept by no one and destroyed at once; only the count matters here.
    ASSERT_TRUE(group.RemoveLastFigura());
    EXPECT_EQ(group.GetFigureCount(), 2);
    std::unique_ptr<Figura> rest = std::make_unique<PSemicroma>();
    ASSERT_TRUE(group.InsertRestAfter(*group.GetMembers().GetFirst(), rest));
    EXPECT_EQ(group.GetFigureCount(), 3);
}

// Cleared of its signs, a group points its stems up at the plain length and has no beam, but keeps its members.
TEST(BeamedGroup, ReturnsToItsEmptyStateWithItsMembers)
{
    TestScore score;
    score.Write("C5/8 D5 E5 F5 r/2");
    auto& group = static_cast<GruppoNote&>(*score.Measure(1).GetLayer(0).GetFigures().GetFirst());
    ASSERT_EQ(group.GetKind(), Kind::GruppoNote);
    // Moves the group away from its cleared state first, so that the values below can only come
    // from the clearing.
    group.SetStemDir(GroupStems::Down);
    group.SetStemLength(-30);
    score.editor.Redraw();
    // The redraw must have laid a beam, or its absence after the clearing would prove nothing.
    ASSERT_NE(group.GetBeamLine().anchor, GPoint{});
    const int members = group.GetMembers().GetCount();
    ASSERT_GT(members, 1);
    group.ClearAttached();
    EXPECT_EQ(group.GetKind(), Kind::GruppoNote);
    EXPECT_EQ(group.GetStemDir(), GroupStems::Up);
    EXPECT_EQ(group.GetStemLength(), kPlainGroupStem);
    EXPECT_EQ(group.GetBeamLine().anchor, GPoint{});
    EXPECT_EQ(group.GetBeamLine().slope, 0);
    EXPECT_EQ(group.GetMembers().GetCount(), members);
    EXPECT_EQ(group.GetFigureCount(), members);
}

TEST(BeamedGroup, HasAMeanHeightOfNoneWithoutNotes)
{
    GruppoNote group;
    auto rest = std::make_unique<PCroma>();
    rest->SetStaffStep(8);
    // InsertFigura is used because AddFigura would pass over a rest offered to an empty group. The
    // rest's step of 8 must not count: with no notes the mean is 0, and there is no division by
    // their number.
    group.InsertFigura(0, std::move(rest));
    EXPECT_EQ(group.GetMean(), 0);
}

}  // namespace
}  // namespace partora
