/// One coordinate of a cubic curve, given by its four control values.
#pragma once

#include "core/kind.h"

namespace partora {

/// What a curve answers for a parameter outside 0 to 1.
constexpr double kOffTheCurve = -99999;

constexpr bool IsOnTheCurve(double t)
{
    return t >= 0 && t <= 1;
}

struct Bezier {
    double start = 0;
    double control1 = 0;
    double control2 = 0;
    double end = 0;

    /// A curve is drawn by the symbols that own it and is never itself an object of the score.
    static constexpr Kind GetKind() { return Kind::None; }

    /// How far the curve stands from its start; `t` runs from 0 at the start to 1 at the end.
    constexpr double Evaluate(double t) const
    {
        if (!IsOnTheCurve(t))
            return kOffTheCurve;
        const double u = 1 - t;
        return 3 * t * u * u * (control1 - start) + 3 * t * t * u * (control2 - start) + t * t * t * (end - start);
    }
};

}  // namespace partora
