/// How files name a figure of a part: the ends of spanners and of syllables.
#pragma once

#include <array>

namespace partora {

class Battuta;
class Figura;
class Spartito;

struct FigureAddress {
    int measure = 0;  ///< its key
    int layer = 0;    ///< from 1
    /// Sequence numbers: in the layer, within that group or chord, within a chord of that group. 0 ends the path.
    std::array<int, 3> figure{};

    static FigureAddress Of(const Figura& figure);

    /// These answer null when there is no such thing.
    Battuta* FindMeasure(const Spartito& part) const;
    Figura* FindFigure(const Battuta& measure) const;
    Figura* FindFigure(const Spartito& part) const;
};

}  // namespace partora
