/*
 * Takes down a part's syllables with their start and end figures replaced by measure key, layer
 * index and sequence number, and looks those figures up again to restore them. Restoring first
 * resolves each address into a local list and only then replaces the part's own lyrics, so a
 * failed lookup leaves them as they were. Equality compares the addresses in place of the figures.
 */
#include "editor/logs/lyrics_record.h"

namespace partora {
namespace {

std::optional<FigureAddress> GetAddress(const Handle<Figura>& figure)
{
    if (!figure || !figure->GetBattuta())
        return std::nullopt;
    return FigureAddress{figure->GetBattuta()->Key(), figure->GetLayerIndex(), figure->GetSeqNumber()};
}

}  // namespace

LyricsRecord::LyricsRecord(const Spartito& part)
{
    for (const Sillaba& syllable : part.GetLyrics().GetSyllables()) {
        Stored stored{syllable, GetAddress(syllable.start), GetAddress(syllable.end)};
        stored.syllable.start = nullptr;
        stored.syllable.end = nullptr;
        m_syllables.push_back(std::move(stored));
    }
}

bool LyricsRecord::Stored::operator==(const Stored& other) const
{
    // A field takes part in equality only if it is listed here; the figures count through their
    // addresses.
    const auto fields = [](const Stored& one) {
        const Sillaba& s = one.syllable;
        return std::tie(s.text, s.line, s.span, s.hyphenated, s.elided, s.opening, s.closes, s.separator,
                        s.separatorCount, one.start, one.end);
    };
    return fields(*this) == fields(other);
}

bool LyricsRecord::RestoreInto(Spartito& part) const
{
    const auto find = [&](const std::optional<FigureAddress>& address) -> Figura* {
        const Battuta* measure = address ? part.GetMeasures().FindBattuta(address->measure) : nullptr;
        const Layer* layer = measure ? measure->GetLayers().GetAt(address->layer) : nullptr;
        return layer ? layer->FindFiguraAll(address->number) : nullptr;
    };
    std::vector<Sillaba> restored;
    for (const Stored& stored : m_syllables) {
        Sillaba& syllable = restored.emplace_back(stored.syllable);
        syllable.start = find(stored.start);
        syllable.end = find(stored.end);
        // An end that had no address resolves to null and passes; one that had an address but
        // finds no figure fails.
        if (static_cast<bool>(syllable.start) != stored.start.has_value() ||
            static_cast<bool>(syllable.end) != stored.end.has_value())
            return false;
    }
    ListaSillabe& lyrics = part.GetLyrics();
    lyrics.DeleteAll();
    for (Sillaba& syllable : restored)
        lyrics.Add(std::move(syllable));
    // Covers the whole part, not just the measures whose syllables differ.
    std::ranges::for_each(part.GetMeasures(), &Battuta::InvalidateJustification);
    return true;
}

}  // namespace partora
