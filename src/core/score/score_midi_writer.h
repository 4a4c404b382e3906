/// What the score model writes its sound through. The MIDI library, which is built after the model, provides it:
/// the lists of parts and measures walk themselves and hand each part, measure and voice to it. These bodies write
/// nothing.
#pragma once

#include "symbols/figure_midi_writer.h"

namespace partora {

class ListaSpartiti;
class Spartito;
class Battuta;
class Layer;

class ScoreMidiWriter : public FigureMidiWriter {
public:
    /// The whole song of the parts that the writer was set up with.
    virtual void WriteSong(const ListaSpartiti& /*parts*/) {}
    /// The track being written, from that part's measures.
    virtual void WritePart(const Spartito& /*part*/) {}
    /// One measure of the track being written.
    virtual void WriteMeasure(const Battuta& /*measure*/) {}
    /// One voice of the measure being written, figure by figure.
    virtual void WriteLayer(const Layer& /*layer*/) {}
};

}  // namespace partora
