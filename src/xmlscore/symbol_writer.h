/// Writes the elements of measures, figures, signs and spanners. Each function appends to `out`.
#pragma once

#include "xmlscore/score_file.h"

namespace partora::xml {

/// Every measure of a part, in order.
void SaveXML(std::string& out, const ListaBattute& measures, const LinkTranslation& translate);
void SaveXML(std::string& out, const Battuta& measure, const LinkTranslation& translate);
void WriteLayer(std::string& out, const Layer& layer, const LinkTranslation& translate);
void WriteXML(std::string& out, const Indicazione& sign);
void WriteXML(std::string& out, const IntEsteso& spanner);

/// The attributes of the offsets that are not 0, each followed by a blank.
std::string FormatOffsets(const PerLayout<Displacement>& offsets, const char* suffix = "");

}  // namespace partora::xml
