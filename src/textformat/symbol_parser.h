/// The statements within a part: measures, figures with their signs, spanners. Each throws `SyntaxError` at a fault.
#pragma once

#include "core/score/battuta.h"
#include "core/score/figure_address.h"
#include "symbols/int_esteso.h"
#include "textformat/score_lexer.h"

namespace partora::vds {

/// What a measure that leaves it out takes over from the one read before.
struct Carried {
    /// A header that names no clef takes this one, and the next such header a clef of normal size.
    Kind clef = Kind::CViolino;
    bool clefSmall = false;
    Justification printMain;
    Justification printPart;
};

struct ParsedMeasure {
    std::unique_ptr<Battuta> measure;
    MeasureKey key;
};

struct ParsedSpanner {
    std::unique_ptr<IntEsteso> spanner;  ///< null for a kind that makes none
    int id = 0;
    FigureAddress start;
    FigureAddress end;
};

/// Reports that an object of the score could not be made, and throws `ParseStopped`.
[[noreturn]] void StopForMemory(const char* className, const char* method);

/// From "BM" to "EM", and from "BI" to "EI".
ParsedMeasure ParseMeasure(ScoreLexer& in, int staves, Carried& carried);
ParsedSpanner ParseSpanner(ScoreLexer& in);
FigureAddress ParseAddress(ScoreLexer& in);

/// What follows "LAYER" and its number.
void ParseLayer(ScoreLexer& in, Battuta& measure, Layer& layer);

/// The signs of one head, those of a note or chord as a whole, those of any figure, and the last three of these.
void ParseHeadSigns(ScoreLexer& in, Nota& note);
void ParseNoteSigns(ScoreLexer& in, Nota& note);
void ParseFigureSigns(ScoreLexer& in, Figura& figure);
void ParseTags(ScoreLexer& in, Figura& figure);

}  // namespace partora::vds
