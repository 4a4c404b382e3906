/*
 * Changes whole parts and ranges of measures of the current score and tells the package about it.
 * The range commands settle their parts and their end through shared helpers, then walk either by
 * column, with the measures of all chosen parts at one position, or part by part. Joining,
 * splitting, merging and disjoining append a new part at the end and move music into it; joining
 * and disjoining then delete their sources. Places count from 1, as the package expects, while
 * indices into the list of parts count from 0, so a part's place is also the index just below it.
 */
#include "core/score/score_operations.h"

#include "base/prompts.h"
#include "base/text.h"
#include "core/score/justification.h"
#include "core/score/partitura.h"

#include <optional>

namespace partora {
namespace {

int GetPlace(const Spartito& part)
{
    return CurPartitura().parts.IndexOf(&part) + 1;
}

// A part view wins over the part that the range names. Only when both are 0 does the list hold
// every part of the score.
std::vector<Spartito*> GetParts(const MeasureRange& range)
{
    const int place = CurView().CurPartView != 0 ? CurView().CurPartView : range.part;
    std::vector<Spartito*> parts;
    for (Spartito& part : CurPartitura().parts) {
        if (place == 0 || place == GetPlace(part))
            parts.push_back(&part);
    }
    return parts;
}

// An end of 0 means the last measure of the score, and a larger end is cut back to it. With 40
// measures, both 0 and 99 give 40.
MeasurePosition GetLast(const MeasureRange& range)
{
    return range.last == 0 ? CurPartitura().parts.GetNumBattute()
                           : std::min(range.last, CurPartitura().parts.GetNumBattute());
}

/// Under a progress box that names the measure after the one done. It counts every column of the range, also
/// those beyond the longest part, where no part has a measure to change.
void ForEachColumn(const MeasureRange& range, const char* title,
                   const std::function<void(const std::vector<Battuta*>&)>& change)
{
    const std::vector<Spartito*> parts = GetParts(range);
    const MeasurePosition last = range.last == 0 ? CurPartitura().parts.GetNumBattute() : range.last;
    Progress progress(title, "Measure 0", last - range.first + 1);
    for (MeasurePosition position = range.first; position <= last; ++position) {
        // A part that has no measure at this position is left out, so a column can be shorter than
        // the list of parts. An empty column is counted but not passed on.
        std::vector<Battuta*> column;
        for (const Spartito* part : parts) {
            if (Battuta* measure = part->GetMeasures().At(position))
                column.push_back(measure);
        }
        if (!column.empty())
            change(column);
        progress.Update(position - range.first + 1, Format("Measure %d", position + 1));
    }
    Use<ScorePackage>().NotifyModified();
}

/// Under a progress box that counts the measures of one part, or the parts when there are several. The single
/// measure of one part is done at once.
void ForEachMeasure(const MeasureRange& range, const char* title, const std::function<void(Battuta&)>& change)
{
    const std::vector<Spartito*> parts = GetParts(range);
    // Asked for all parts, it counts them, even when the score has only one.
    const bool byPart = CurView().CurPartView == 0 && range.part == 0;
    // Without a value no box is shown, so the updates below have to check for it first, except by
    // part, where it has been filled.
    std::optional<Progress> progress;
    if (byPart || !range.single)
        progress.emplace(title, byPart ? "Part 0" : "Measure 0",
                         byPart ? static_cast<int>(parts.size()) : GetLast(range) - range.first + 1);
    for (std::size_t done = 0; done < parts.size(); ++done) {
        for (MeasurePosition position = range.first; position <= GetLast(range); ++position) {
            if (Battuta* measure = parts[done]->GetMeasures().At(position))
                change(*measure);
            // Updates come only at positions that are multiples of ten. A range from 5 to 25 is
            // told 6 done at measure 10 and 16 done at measure 20.
            if (progress && !byPart && position % 10 == 0)
                progress->Update(position - range.first + 1, Format("Measure %d", position));
        }
        if (byPart)
            progress->Update(static_cast<int>(done + 1), Format("Part %zu", done + 1));
    }
    Use<ScorePackage>().NotifyModified();
}

/// It takes the tempo marks and labels that it lacks from the first part, and the next free number.
Spartito& InsertPastedPart(int index, std::unique_ptr<Spartito> read)
{
    // The signs are taken before the part goes in. With index 0 it would be the first part itself
    // afterwards, and would look for the missing marks in its own measures.
    read->SetNumero(0);
    for (Battuta& measure : read->GetMeasures()) {
        if (const Battuta* top = CurPartitura().parts.GetFirst()->GetMeasures().At(measure.Position()))
            measure.TakeMissingSigns(*top, {MeasureSlot::TempoMark, MeasureSlot::Label});
    }
    Spartito& part = CurPartitura().parts.InsertPart(index, std::move(read));
    // A part of several staves gets its own brace, with the part as both the upper and the lower
    // end. MovePart knows it by these equal ends.
    if (part.GetNumPentagrammi() > 1)
        CurPartitura().brackets.Add(Kind::ParGraffa, part, part);
    CurPartitura().CompleteAfterLoading();
    Use<ScorePackage>().NotifyPartInserted(GetPlace(part), "new part");
    return part;
}

Spartito& AppendPart(int staves, const std::string& name)
{
    return AddPart(CurPartitura().parts.GetCount(), staves, name);
}

// Answers whether any measure has music in a layer whose index is `first` or higher. Layers that
// exist but are empty do not count.
bool UsesLayersFrom(const Spartito& part, int first)
{
    return std::ranges::any_of(part.GetMeasures(), [&](const Battuta& measure) {
        return std::ranges::any_of(measure.GetLayers(),
                                   [&](const Layer& layer) { return layer.GetIndex() >= first && !layer.IsEmpty(); });
    });
}

/// As far as both go.
bool HaveSameMeters(const Spartito& first, const Spartito& second)
{
    return std::ranges::all_of(first.GetMeasures(), [&](const Battuta& measure) {
        const Battuta* other = second.GetMeasures().At(measure.Position());
        return !other || other->GetMeter().HasValuesOf(measure.GetMeter());
    });
}

// Tells the user why an operation is refused and gives the false that the caller returns.
bool Decline(const char* text)
{
    InfoBoxTitled(text, "Information");
    return false;
}

}  // namespace

// Works by column, because measures at the same position in several parts have to be justified
// together.
void Justify(const MeasureRange& range, JustificationType type, double value)
{
    ForEachColumn(range, "Justifying...", [&](const auto& column) { JustifyColumn(column, type, value); });
}

void TransposeRange(const MeasureRange& range, const Transposition& how)
{
    // A measure that refuses the transposition ends the work on its part only: the measures before
    // it stay transposed, those after it stay as they were, and the next part is still tried. A
    // position that the part lacks is passed over.
    for (const Spartito* part : GetParts(range)) {
        for (MeasurePosition position = range.first; position <= GetLast(range); ++position) {
            if (Battuta* measure = part->GetMeasures().At(position); measure && !measure->Transpose(how))
                break;
        }
    }
    Use<ScorePackage>().NotifyModified();
}

void AutoBeam(const MeasureRange& range, bool beam)
{
    ForEachMeasure(range, "Beaming...", beam ? &Battuta::UpdateLayers : &Battuta::DissolveGroups);
}

void AutoStems(const MeasureRange& range)
{
    ForEachMeasure(range, "Deciding Up/Down...", &Battuta::ApplyRuskaStems);
}

Spartito& AddPart(int index, int staves, const std::string& name)
{
    Spartito& part = CurPartitura().AddNewSpartito(index, staves, name);
    Use<ScorePackage>().NotifyPartInserted(GetPlace(part), "new part");
    return part;
}

void DeletePart(const Spartito& part)
{
    // The place has to be read before the removal, since afterwards the part is no longer in the
    // list to be found.
    const int place = GetPlace(part);
    CurPartitura().RemovePart(part);
    Use<ScorePackage>().NotifyPartRemoved(place);
}

/// Each part that the clipboard holds goes in after the one before it.
Spartito* PastePart(int index)
{
    auto [read, further, clean] = Use<ScoreFiles>().ReadClipboard();
    if (!read)
        return nullptr;
    Spartito& first = InsertPastedPart(index, std::move(read));
    // With index 2 and two further parts, the three go in at 2, 3 and 4, which keeps the order of
    // the file.
    for (std::unique_ptr<Spartito>& next : further)
        InsertPastedPart(++index, std::move(next));
    return clean ? &first : nullptr;
}

void MovePart(Spartito& part, const Spartito& above)
{
    ScoreContent& score = CurPartitura();
    const int from = GetPlace(part);
    if (&part == &above)
        return;

    // A bracket that ends at the part lets go of it; the part's own brace goes along.
    std::vector<const Parentesi*> emptied;
    for (Parentesi& bracket : score.brackets) {
        // Skips the braces of single parts and the brackets that do not end at this part. A
        // bracket that merely spans it keeps both its ends.
        if (bracket.upper == bracket.lower || (bracket.upper != &part && bracket.lower != &part))
            continue;
        (bracket.upper == &part ? bracket.upper : bracket.lower) =
            score.parts.GetAt(bracket.upper == &part ? from : from - 2);
        // A bracket that shrank to one part, or lost an end because there is no neighbour, has
        // nothing left to hold. It is only noted here, since removing it now would disturb the
        // list being walked.
        if (bracket.upper == bracket.lower || !bracket.upper || !bracket.lower)
            emptied.push_back(&bracket);
    }
    for (const Parentesi* bracket : emptied)
        score.brackets.RemoveBracket(bracket).reset();

    std::unique_ptr<Spartito> taken = score.parts.Take(&part);
    // The place of `above` is asked for only after the part was taken out, since that may have
    // shifted it. Moving A below C in A B C D leaves B C D, where C has place 2; index 2 then
    // gives B C A D.
    score.parts.InsertPart(GetPlace(above), std::move(taken));
    Use<ScorePackage>().NotifyPartMoved(from, GetPlace(part));
}

void HidePart(Spartito& part)
{
    part.shown = false;
    CurPartitura().parts.ArrangeShownParts();
    Use<ScorePackage>().NotifyPartShown(GetPlace(part), false);
}

void ShowAllParts()
{
    // The parts are arranged once, after every flag is set.
    for (Spartito& part : CurPartitura().parts) {
        part.shown = true;
        Use<ScorePackage>().NotifyPartShown(GetPlace(part), true);
    }
    CurPartitura().parts.ArrangeShownParts();
}

bool JoinParts(const std::vector<Spartito*>& parts)
{
    // A part may appear only once in the list, because it is deleted as soon as its music has
    // moved. It must have one staff and keep to the layers that one staff offers, or its music
    // would not fit into the staff it becomes.
    const auto fits = [&](const Spartito* part) {
        return std::ranges::count(parts, part) == 1 && part->GetNumPentagrammi() == 1 &&
               !UsesLayersFrom(*part, kLayersPerStaff);
    };
    if (parts.empty() || std::ssize(parts) > kMostStaves || !std::ranges::all_of(parts, fits))
        return false;
    // The new part can hold the words of only one source: TakeFrom drops those of a second. All
    // refusals come before the new part is added, so they leave the score unchanged.
    if (std::ranges::count_if(parts, [](const Spartito* part) { return !part->GetLyrics().IsEmpty(); }) > 1)
        return Decline("Impossible to join\nseveral parts have lyrics");
    if (!std::ranges::all_of(parts, [&](const Spartito* part) { return HaveSameMeters(*parts.front(), *part); }))
        return Decline("Impossible to join\nthe time signatures differ");

    Spartito& joined = AppendPart(static_cast<int>(parts.size()), parts.front()->GetNome());
    joined.midi = parts.front()->midi;
    // The first part in the list becomes the top staff. Name and MIDI settings were read before
    // this loop, which deletes the first part in its first round.
    for (int staff = 0; staff < std::ssize(parts); ++staff) {
        joined.SetStaffLines(staff, parts[staff]->GetStaff(0).GetLines());
        joined.TakeIntoStaff(*parts[staff], staff);
        DeletePart(*parts[staff]);
    }
    return true;
}

bool CanMerge(const Spartito& first, const Spartito& second)
{
    // Each part may use only its layers 0 and 1, which leaves room for those of the other. The
    // headers are compared pair by pair, and parts with different numbers of measures are not
    // equal.
    return first.GetNumPentagrammi() == 1 && second.GetNumPentagrammi() == 1 && !UsesLayersFrom(first, 2) &&
           !UsesLayersFrom(second, 2) &&
           std::ranges::equal(first.GetMeasures(), second.GetMeasures(), &Battuta::SameHeader);
}

bool MergeParts(const Spartito& first, const Spartito& second)
{
    // The copies are made by way of the clipboard, which may hold the only one of a part that was cut.
    ScoreFiles& files = Use<ScoreFiles>();
    const std::unique_ptr<Spartito> kept = CurSession().partOnClipboard ? files.ReadClipboard().part : nullptr;
    // The second part is written and read back first, because writing the first part replaces the
    // clipboard file. This copy never enters the score; it only gives up its layers below.
    const std::unique_ptr<Spartito> further =
        CanMerge(first, second) && files.WriteClipboard(second) ? files.ReadClipboard().part : nullptr;
    Spartito* merged = further && files.WriteClipboard(first) ? PastePart(CurPartitura().parts.GetCount()) : nullptr;
    // The former clipboard part is put back before the result is looked at, so this happens after
    // a failed merge too. The flag stays set only if there was such a part and writing it worked.
    CurSession().partOnClipboard = kept && files.WriteClipboard(*kept);
    if (!merged)
        return false;
    merged->TakeLayersAsFurther(*further);
    return true;
}

bool SplitPartByLayer(Spartito& part)
{
    if (!part.HasSeveralLayers())
        return Decline("Impossible to split\nonly one layer is present");
    // The choice covers the layers of all staves. An empty answer means that the user cancelled,
    // and nothing has been changed yet.
    const std::vector<int> layers = Use<ScoreDialogs>().ChooseLayers(kLayersPerStaff * part.GetNumPentagrammi());
    if (layers.empty())
        return false;
    AppendPart(part.GetNumPentagrammi(), "").TakeLayerFrom(part, layers);
    Use<ActionLog>().Clear();
    return true;
}

bool DisjoinStaves(Spartito& part)
{
    if (part.GetNumPentagrammi() < 2)
        return Decline("Impossible to disjoin\nonly one staff is present");
    // A layer that crosses staves could not be given to a single one of the new parts.
    if (!part.LayersOnOneStaff())
        return Decline("Impossible to disjoin\nlayers through staves");

    for (int staff = 0; staff < part.GetNumPentagrammi(); ++staff) {
        Spartito& single = AppendPart(1, part.GetNome());
        single.midi = part.midi;
        single.SetStaffLines(0, part.GetStaff(staff).GetLines());
        single.TakeStaffFrom(part, staff);
    }
    // The source goes only after its last staff was taken, since each round still reads its name,
    // MIDI settings and staff lines. The caller's reference must not be used after a true answer.
    DeletePart(part);
    return true;
}

}  // namespace partora
