/// What the figures of a voice write their sound through. The MIDI library, which is built after the symbols,
/// provides it; these bodies write nothing.
#pragma once

namespace partora {

class Nota;
class Accordo;
class Pausa;

class FigureMidiWriter {
public:
    virtual ~FigureMidiWriter() = default;

    virtual void WriteNota(Nota& /*note*/) {}
    virtual void WriteAccordo(Accordo& /*chord*/) {}
    virtual void WritePausa(const Pausa& /*rest*/) {}
};

}  // namespace partora
