/// The spanners made of straight lines and repeated glyphs: hairpins, octave and pedal lines, waves, arrows, bends and
/// refrain changes.
#pragma once

#include "symbols/int_esteso.h"

namespace partora {

class LineSpanner : public IntEsteso {
public:
    static constexpr int kDiminuendo = 0;
    static constexpr int kCrescendo = 1;

    /// `variant` is the opening of a hairpin, the type of an octave line (8va, 8vb, 15ma, 15mb), or the character of
    /// a refrain change.
    explicit LineSpanner(Kind kind, int variant = 0) : IntEsteso(kind), m_variant(variant) {}

    int GetVariant() const { return m_variant; }
    void SetVariant(int variant) { m_variant = variant; }

    int GetSegmHeight(int width) const override;
    /// A bend takes the side of a tuplet bracket; the other lines keep theirs.
    void AutoUpDown() override;
    /// Once drawn, a hairpin keeps the room of its opening and of what its sign has below it, rather than the room
    /// that it was laid out with.
    void Draw() override;
    void FillLogEntry(EditCommand& entry) const override;

private:
    void DrawSegm(const Segm& segment) const override;

    Glyph GetOctaveGlyph() const;
    void DrawHairpin(const Segm& segment) const;
    void DrawOctaveLine(const Segm& segment) const;
    void DrawPedalLine(const Segm& segment) const;
    void DrawRefrainChange(const Segm& segment) const;
    void DrawBend(const Segm& segment) const;

    int m_variant;
};

}  // namespace partora
