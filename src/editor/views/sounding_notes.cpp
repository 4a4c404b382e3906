#include "editor/views/sounding_notes.h"

#include "editor/views/view_manager.h"
#include "symbols/int_esteso.h"

namespace partora {
namespace {

/// The figure at the other end of a tie that starts at this one, or with `forward` false ends at it.
Figura* FollowTie(const DrawObject& symbol, bool forward)
{
    const auto* figure = dynamic_cast<const Figura*>(&symbol);
    if (!figure)
        return nullptr;
    for (const IntEsteso* tie : figure->GetSpanners()) {
        Figura* other = forward ? tie->GetEndFigure() : tie->GetStartFigure();
        if (tie->GetKind() == Kind::LegaturaValore && other != figure)
            return other;
    }
    return nullptr;
}

}  // namespace

void SoundingNotes::Follow(const PlaybackEvent& event)
{
    if (event.type == PlaybackEvent::Type::AllStop)
        return Clear();
    // A chain of ties starts with its first note and stops with its last.
    const bool starts = event.type == PlaybackEvent::Type::NoteStarts;
    for (DrawObject* symbol = event.symbol.Get(); symbol; symbol = FollowTie(*symbol, starts))
        Mark(*symbol, starts);
}

void SoundingNotes::Clear()
{
    for (const Handle<DrawObject>& symbol : std::exchange(m_symbols, {})) {
        if (symbol)
            symbol->SetTint(std::nullopt);
    }
}

void SoundingNotes::Mark(DrawObject& symbol, bool sounding)
{
    std::erase(m_symbols, &symbol);
    if (sounding)
        m_symbols.emplace_back(&symbol);
    symbol.SetTint(sounding ? std::optional(kHighlightColor) : std::nullopt);
    if (const auto* figure = dynamic_cast<const Figura*>(&symbol); figure && CurWindow().Shows(figure->GetBattuta()))
        symbol.Draw();
}

}  // namespace partora
