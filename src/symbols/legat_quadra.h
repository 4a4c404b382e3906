/// A tuplet bracket, which also says how much shorter or longer its figures are played.
#pragma once

#include "symbols/int_esteso.h"

namespace partora {

class LegatQuadra : public IntEsteso {
public:
    /// Without a number until it is given one, and with its line.
    explicit LegatQuadra(int number = 0, bool withLine = true)
        : IntEsteso(Kind::LegatQuadra), m_number(std::max(number, 0)), m_noLine(!withLine)
    {
    }

    int GetTupleNumber() const { return m_number; }
    /// A negative number is no tuplet's and leaves the one that it has.
    void SetTupleNumber(int number)
    {
        if (number >= 0)
            m_number = number;
    }
    /// The no-line flag: when set, only the number is drawn, and the bracket takes no room from its figures.
    bool GetTupleLine() const { return m_noLine; }
    void SetTupleLine(bool noLine) { m_noLine = noLine; }

    float ScaleDuration(float duration, float denominator, float numerator) const;

    int GetSegmHeight(int width) const override;
    void AutoUpDown() override { SetUpDown(GetDirectionInputs().ChooseBracketSide()); }
    void UpdateFigExtents() override;
    void FillLogEntry(EditCommand& entry) const override;

private:
    void DrawSegm(const Segm& segment) const override;

    int m_number;
    bool m_noLine;
};

}  // namespace partora
