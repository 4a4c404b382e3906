/*
 * Feeds an editor random commands, one for each Step. Step turns to a measure and draws a kind of
 * edit; the chosen method builds a command, and usually hands it to Click, which arms the editor
 * and aims at a point from PickPoint. Rectangle selection, joining parts and writing lyrics take
 * their own way. Every choice draws from the one seeded generator, so adding, removing or
 * reordering a draw changes all that follows for the same seed.
 */
#include "support/score/random_editor.h"

namespace partora {

bool RandomEditor::Step()
{
    m_editor.GotoMeasure(Pick(1, 3));
    // The limits are cumulative, so each share is the distance from the limit before: 45 in 100
    // insert a figure, 15 attach a sign, 12 draw a spanner, and only 98 and 99 change a part.
    // Insertions lead, so that later edits find something to work on.
    const int die = Pick(0, 99);
    return die < 45   ? InsertFigure()
           : die < 60 ? AttachSign()
           : die < 72 ? DrawSpanner()
           : die < 76 ? Beam()
           : die < 88 ? Click(MakeCommand(Cmd::Delete), SelectionType::Symbol, SelObjType::Symbol)
           : die < 91 ? Sing()
           : die < 98 ? ChangeMeasure()
                      : ChangePart();
}

GPoint RandomEditor::PickPoint(bool onFigure)
{
    // Each viewed measure adds one point anywhere in its rectangle and one for each nested figure,
    // and all points are equally likely, so full measures are hit more often. Off the figure, a
    // point moves up or down by at most four staff steps but keeps its x.
    std::vector<GPoint> points;
    for (const Spartito* part : CurPartitura().GetViewedParts()) {
        for (const System& system : part->Systems()) {
            for (const Battuta* measure : system.GetMeasures()) {
                const GRect rect = measure->GetRect();
                points.push_back({Pick(rect.left, rect.right), Pick(rect.bottom, rect.top)});
                for (const Figura* figure : measure->GetNested())
                    points.push_back(figure->GetPos() + GPoint{0, onFigure ? 0 : Pick(-4, 4) * kStaffStep});
            }
        }
    }
    // With no measure in view there is nothing to index, and Pick(0, -1) would be an invalid
    // range.
    return points.empty() ? GPoint{} : points[Pick(0, static_cast<int>(points.size()) - 1)];
}

bool RandomEditor::Click(EditCommand command, SelectionType type, SelObjType level)
{
    command.SelectionType = type;
    command.SelObjType = level;
    m_editor.SetCommand(std::move(command));
    // Only an insertion may aim beside a figure; other selections aim at its exact position,
    // though the free point of each measure can still be drawn.
    const bool done = m_editor.DoCommand(PickPoint(type != SelectionType::Insertion));
    // When a second click is awaited, its result alone is answered and that of the first is
    // dropped.
    return m_editor.AwaitsSecondClick() ? m_editor.DoCommand(PickPoint(true)) : done;
}

bool RandomEditor::InsertFigure()
{
    // Three times in four this is a quarter or an eighth, the values 3 and 4 counted from the
    // breve; otherwise it is any command of the whole range.
    const Cmd id = Pick(0, 3) > 0 ? Cmd::FirstNote + Pick(3, 4) : Pick(Cmd::FirstNote, Cmd::RepeatHalfMeasure);
    const EditCommand command = MakeCommand(
        id, {{kArgLayer, Pick(0, 3) > 0 ? 1 : Pick(2, 4)}, {kArgInto, Pick(0, 2)}, {kArgSmall, Pick(0, 15) == 0}}, "2");
    return Click(command, SelectionType::Insertion, SelObjType::Measure);
}

bool RandomEditor::AttachSign()
{
    const Cmd id = Pick(0, 3) == 0 ? Pick(Cmd::OneDot, Cmd::Annotation) : Pick(Cmd::FirstString, Cmd::DownBow);
    return Click(MakeCommand(id, {{kArgSide, Pick(0, 2)}, {kArgValue, Pick(0, 2)}}, "dolce"), SelectionType::Symbol,
                 Pick(0, 1) ? SelObjType::SingleNote : SelObjType::Figure);
}

bool RandomEditor::DrawSpanner()
{
    const Cmd id = Pick(0, 1) ? Pick(Cmd::Slur, Cmd::Tie) : Pick(Cmd::Slur, Cmd::PedalLine);
    // The refrain change gets the character '1', not the number, as its value.
    return Click(MakeCommand(id, {{kArgValue, id == Cmd::RefrainChange ? '1' : 3}, {kArgTupletLine, 1}}),
                 id == Cmd::Tie ? SelectionType::Symbol : SelectionType::TwoClicks, SelObjType::Figure);
}

bool RandomEditor::Beam()
{
    if (Pick(0, 3) == 0)
        return Click(MakeCommand(Cmd::Unbeam), SelectionType::Symbol, SelObjType::Group);
    // Beaming selects by rectangle, so it arms the editor itself instead of passing through Click,
    // which sends points.
    EditCommand command = MakeCommand(Cmd::Beam, {{0, 1}, {3, Pick(0, 4)}});
    command.SelectionType = SelectionType::Rectangle;
    m_editor.SetCommand(command);
    return m_editor.DoCommandRectSel(GRect::FromExtents(PickPoint(true), {40, 40, 6, Pick(20, 90)}));
}

bool RandomEditor::Sing()
{
    if (Pick(0, 4) == 0)
        return Click(MakeCommand(Cmd::DeleteLyric), SelectionType::Symbol, SelObjType::Part);
    static constexpr std::string_view kSyllables[] = {"Sing", "ing", "all", "day", "long", "and", "night", "la"};
    // The space stands twice, so two joints in five end a word plainly; the others try hyphens,
    // extenders and elisions.
    static constexpr std::string_view kJoints[] = {" ", " ", "-", "_ ", "~"};
    std::string text;
    for (int count = Pick(1, 14); count > 0; --count)
        text += std::string(kSyllables[Pick(0, 7)]) + std::string(kJoints[Pick(0, 4)]);
    // The text goes straight to the lyrics of a random part without an edit command. The score
    // must have at least one part, or the range is empty.
    Spartito& part = *CurPartitura().parts.GetAt(Pick(0, CurPartitura().parts.GetCount() - 1));
    // Words that do not fit the notes leave the part with none, which is a change.
    return part.GetLyrics().LinkLyricText(text, part) || part.GetLyrics().IsEmpty();
}

bool RandomEditor::ChangeMeasure()
{
    const auto click = [&](EditCommand command) {
        return Click(std::move(command), SelectionType::Symbol, SelObjType::MeasureByX);
    };
    switch (Pick(0, 9)) {
    case 0: return click(MakeCommand(Cmd::DeleteMeasureColumn));
    case 1: return click(MakeCommand(Pick(Cmd::FirstClef, Cmd::LastKey)));
    case 2: return click(MakeCommand(Cmd::TimeSignature, {}, std::to_string(Pick(2, 6)) + "/4"));
    case 3: return click(MakeCommand(Pick(Cmd::SingleBar, Cmd::InvisibleBar)));
    case 4: return click(MakeCommand(Pick(Cmd::UnbeamMeasure, Cmd::ClearMeasure)));
    case 5:
        return click(
            MakeCommand(Pick(Cmd::MeasureCount, Cmd::TempoMark), {{kArgValue, Pick(0, 3)}}, Pick(0, 1) ? "2" : "Fine"));
    case 6: return click(MakeCommand(Cmd::DeleteFigureColumn));
    default:
        // Draws 7 to 9 come here. From six measures on no command is given and the step answers
        // false, which bounds the growth of the score.
        return CurPartitura().parts.GetNumBattute() < 6 && click(MakeCommand(Cmd::AddMeasureColumn, {{1, Pick(0, 1)}}));
    }
}

bool RandomEditor::ChangePart()
{
    // At four parts, splitting staves is refused and the default case joins parts instead of
    // adding one. Both numbers for the join are drawn from 0 to 3 and may be equal.
    const bool roomy = CurPartitura().parts.GetCount() < 4;
    switch (Pick(0, 4)) {
    case 0: return Click(MakeCommand(Pick(Cmd::AddBrace, Cmd::AddBracket)), SelectionType::TwoClicks, SelObjType::Part);
    case 1: return Click(MakeCommand(Cmd::MovePart), SelectionType::TwoClicks, SelObjType::Part);
    case 2: return roomy && Click(MakeCommand(Cmd::DisjoinStaves), SelectionType::Symbol, SelObjType::Part);
    default: break;
    }
    if (roomy)
        return Click(MakeCommand(Cmd::AddPart, {{1, Pick(1, 2)}}, "Viola"), SelectionType::Symbol, SelObjType::Part);
    EditCommand join = MakeCommand(Cmd::JoinParts, {{0, Pick(0, 3)}, {1, Pick(0, 3)}, {2, -1}});
    join.SelectionType = SelectionType::Immediate;
    m_editor.SetCommand(join);
    return m_editor.DoCommandImmediate();
}

}  // namespace partora
