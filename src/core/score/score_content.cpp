/*
 * Works out which parts, staves and labels a view shows, and keeps parts, brackets and view ranges
 * in step when the score changes. The current view's part number, 0 for the full score, decides
 * between the whole list and one part.
 */
#include "core/score/score_content.h"

#include "core/score/score_services.h"

#include <algorithm>

namespace partora {

std::vector<Spartito*> ScoreContent::GetViewedParts() const
{
    std::vector<Spartito*> viewed;
    for (Spartito& part : parts) {
        // With no such part, `GetViewedPart` is null and matches nothing, so the list stays empty.
        if (CurView().CurPartView == 0 ? part.shown : &part == GetViewedPart())
            viewed.push_back(&part);
    }
    return viewed;
}

int ScoreContent::CountViewStaves() const
{
    if (CurView().CurPartView != 0)
        return GetViewedPart() ? GetViewedPart()->GetNumPentagrammi() : 0;
    int staves = 0;
    // Hidden parts count here too, unlike in `GetViewedParts`.
    for (const Spartito& part : parts)
        staves += part.GetNumPentagrammi();
    return staves;
}

std::vector<Label> ScoreContent::GetLabels() const
{
    std::vector<Label> labels;
    for (const Spartito& part : parts) {
        for (const Battuta& measure : part.GetMeasures()) {
            const std::string text = measure.GetSignText(MeasureSlot::Label);
            // Only the first character counts, and the first measure found with a letter keeps it.
            if (!text.empty() && std::ranges::count(labels, text.front(), &Label::letter) == 0)
                labels.push_back({text.front(), ToInt(measure.Key())});
        }
    }
    const auto addedAt = [this](const Label& label) -> std::ptrdiff_t {
        const auto added = std::ranges::find(addedLabels, label.letter);
        return added == addedLabels.end() ? -1 : added - addedLabels.begin();
    };
    // Letters not in `addedLabels` get -1 and so come first, the stable sort keeping their measure
    // order. With A, B and C found and only A added, the result is B, C, A.
    std::ranges::stable_sort(labels, {}, addedAt);
    return labels;
}

void ScoreContent::NoteLabelAdded(char letter)
{
    // A letter added again moves to the end instead of keeping its old place.
    std::erase(addedLabels, letter);
    addedLabels.push_back(letter);
}

Spartito& ScoreContent::AddNewSpartito(int index, int staves, const std::string& name)
{
    auto part = std::make_unique<Spartito>(staves, name);
    if (const Spartito* model = parts.GetFirst()) {
        // The new part's own measures make way for one per measure of the first part, under the
        // same keys.
        part->GetMeasures().DeleteAllBattute();
        for (const Battuta& theirs : model->GetMeasures()) {
            Battuta& measure =
                part->GetMeasures().Append(std::make_unique<Battuta>(part->GetNumPentagrammi()), theirs.Key());
            for (int staff = 0; staff < measure.GetNumPentagrammi(); ++staff)
                measure.GetIntestazione(staff).SetMeter(theirs.GetMeter());
            measure.ChangeBarra(theirs.GetBarra());
            measure.TakeMissingSigns(theirs, {MeasureSlot::TempoMark, MeasureSlot::Label});
        }
    }
    // Must precede the insertion, since the move leaves `part` null.
    if (part->GetNumPentagrammi() > 1)
        brackets.Add(Kind::ParGraffa, *part, *part);
    return parts.InsertPart(index, std::move(part));
}

void ScoreContent::RemovePart(const Spartito& part)
{
    brackets.DeleteForPart(part);
    parts.Take(&part);
}

void ScoreContent::CompleteAfterLoading()
{
    // Comes first so that the loop below completes the new part as well.
    if (parts.IsEmpty())
        AddNewSpartito(0, 1, "");
    for (Spartito& part : parts) {
        if (part.GetNumBattute() == 0)
            part.GetMeasures().AddBattuta(1);
        for (Battuta& measure : part.GetMeasures()) {
            std::ranges::for_each(measure.GetLayers(), &Layer::SpreadTuplets);
            measure.RefreshStems();
        }
    }
    parts.RebuildAllSpannerTables();
}

void ScoreContent::KeepViewsOnTheirMeasures(int part, MeasurePosition position, bool added)
{
    for (const OpenView& view : Use<ScoreViews>().GetOpenViews()) {
        if (view.part != part || view.slot < 0 || view.slot >= kViewSlots)
            continue;
        ViewRange& shown = range.slots[view.slot];
        if (added)
            shown.MeasureAdded(position);
        else
            shown.MeasureDeleted(position);
        // Set after the shift, so that the current view opens on the new first measure while other
        // views stay where they were.
        if (added && position == 1 && view.slot == CurView().CurViewIndex)
            shown.first = 1;
    }
}

}  // namespace partora
