/// One coordinate of a cubic curve, given by its four control values.
#pragma once

namespace partora {

struct Bezier {
    double start = 0;
    double control1 = 0;
    double control2 = 0;
    double end = 0;

    /// `t` runs from 0 at the start to 1 at the end.
    constexpr double Evaluate(double t) const
    {
        const double u = 1 - t;
        return u * u * u * start + 3 * t * u * u * control1 + 3 * t * t * u * control2 + t * t * t * end;
    }
};

}  // namespace partora
