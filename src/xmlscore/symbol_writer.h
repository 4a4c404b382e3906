/// Writes the elements of measures, figures, signs and spanners. Each function appends to `out`.
#pragma once

#include "xmlscore/score_file.h"

namespace partora::xml {

void WriteMeasure(std::string& out, const Battuta& measure, const LinkTranslation& translate);
void WriteLayer(std::string& out, const Layer& layer, const LinkTranslation& translate);
void WriteSign(std::string& out, const Indicazione& sign);
void WriteSpanner(std::string& out, const IntEsteso& spanner);

/// The attributes of the offsets that are not 0, each followed by a blank.
std::string FormatOffsets(const PerLayout<Displacement>& offsets, const char* suffix = "");

}  // namespace partora::xml
