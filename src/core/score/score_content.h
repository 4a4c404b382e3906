/// The music of the open score, which all its windows share. A loader builds one aside and moves it into place whole.
#pragma once

#include "base/service.h"
#include "core/score/lista_spartiti.h"
#include "core/score/parentesi.h"

#include <array>
#include <cstdint>

namespace partora {

struct Label {
    char letter;
    /// The identifier of the measure that carries it, the number that the score files give the measure.
    int measure;
};

constexpr int kDynamicLevels = 10;
/// The playing volumes of a new score, from "PPPP" to "FFFF".
constexpr std::array<int, kDynamicLevels> kInitialDynamicVolumes{10, 20, 30, 40, 50, 60, 70, 80, 90, 100};

struct ScoreContent {
    ListaSpartiti parts;
    ListaParentesi brackets;
    PageSetup setup;
    /// From "PPPP" to "FFFF".
    std::array<int, kDynamicLevels> dynamicVolumes = kInitialDynamicVolumes;
    PerView<ViewRange> range;
    /// The key that the MIDI file last shown for import names, or "MIDI key not coded"; the import weighs the key
    /// the user chose against it.
    std::string midiKeyText;
    /// A byte of the score record that a reader sets to 1 when the file it reads holds a symbolic score.
    std::uint8_t marker = 0;
    /// The letters of the labels that the user added, in that order.
    std::vector<char> addedLabels;

    /// Null while the current view shows the full score.
    Spartito* GetViewedPart() const { return parts.GetAt(CurView().CurPartView - 1); }
    /// The one part of a part view, or all that are not hidden.
    std::vector<Spartito*> GetViewedParts() const;
    PageSetup& GetViewedSetup() { return GetViewedPart() ? GetViewedPart()->setup : setup; }
    /// 100 for a level that does not exist; setting one changes nothing.
    int GetDynamicVolume(int level) const { return level >= 0 && level < kDynamicLevels ? dynamicVolumes[level] : 100; }
    void SetDynamicVolume(int level, int volume)
    {
        if (level >= 0 && level < kDynamicLevels)
            dynamicVolumes[level] = volume;
    }
    /// Those of the part that the view shows, none when there is no such part; in the full score those of every part.
    int CountViewStaves() const;
    /// The rehearsal letters, one for each letter, in the order in which they were added: those that the score was
    /// read with, in the order of the measures (those of the first part, then those that only later parts have),
    /// then those that the user added since.
    std::vector<Label> GetLabels() const;
    /// The letter was put over a measure, after all that were there: it comes last among the labels.
    void NoteLabelAdded(char letter);

    /// With the measures and meters of the first part, and a brace if it has several staves.
    Spartito& AddNewSpartito(int index, int staves, const std::string& name);
    /// A square bracket or a brace from `first` to `last`; it is numbered `value` when that is above all numbers so
    /// far, else with the next free one.
    Parentesi& AddQuadra(Spartito& first, Spartito& last, int value)
    {
        return brackets.Add(Kind::ParQuadra, first, last, value);
    }
    Parentesi& AddGraffa(Spartito& first, Spartito& last, int value)
    {
        return brackets.Add(Kind::ParGraffa, first, last, value);
    }
    /// With its brackets.
    void RemovePart(const Spartito& part);
    /// After a measure was added at `position` or deleted from there, in the part at `part` (from 1), or as a column
    /// of every part for 0: the open views of that part, or of the full score, go on starting with the measures that
    /// they did. A measure added before the first one starts the current view.
    void KeepViewsOnTheirMeasures(int part, MeasurePosition position, bool added);
    /// Gives what files leave out: a first part, a first measure, the lengths of stems.
    void CompleteAfterLoading();
};

inline ScoreContent& CurPartitura()
{
    return Use<ScoreContent>();
}

/// The part list of the open score and its look-ups, which answer null past either end. `GetSpartitoAt` counts
/// from 0 in score order, `GetSpartito` looks a part up by its number.
inline ListaSpartiti& GetListaSpartiti()
{
    return CurPartitura().parts;
}
inline Spartito* GetFirstSpartito()
{
    return GetListaSpartiti().GetFirst();
}
inline Spartito* GetNextSpartito(const Spartito* part)
{
    return GetListaSpartiti().GetNext(part);
}
inline Spartito* GetPrevSpartito(const Spartito* part)
{
    return GetListaSpartiti().GetPrev(part);
}
inline Spartito* GetSpartitoAt(int index)
{
    return GetListaSpartiti().GetAt(index);
}
inline Spartito* GetSpartito(int number)
{
    return GetListaSpartiti().GetSpartito(number);
}

/// The page that the current view shows, from 1. A part view has a view slot, and so pages, of its own.
inline int GetCurrentPage()
{
    return CurPartitura().range->page;
}

}  // namespace partora
