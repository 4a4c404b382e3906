/// The figures that are shown in the highlight colour because playback sounds them.
#pragma once

#include "core/graphics/draw_object.h"
#include "midi/playback/sequencer.h"

namespace partora {

/// Draws in the current view. A figure may be deleted while it sounds.
class SoundingNotes {
public:
    void Follow(const PlaybackEvent& event);
    /// Gives them their colour back without drawing them: they show it when the window is next drawn.
    void Clear();

private:
    void Mark(DrawObject& symbol, bool sounding);

    std::vector<Handle<DrawObject>> m_symbols;
};

}  // namespace partora
