/// Writes the results of an analysis into the open score.
#pragma once

#include "analysis/tree/an_score.h"

#include <optional>

namespace partora {
class Figura;
class Partitura;
class IntEsteso;
class Spartito;
}  // namespace partora

namespace partora::analysis {

/// Appends an empty part of one staff, with the measures, bar lines, meters and keys of the first part.
Spartito& NewSpartitoLike(Kind clef, const std::string& name = {});
void SetKeyOfAllMeasures(Spartito& part, AnKeySignature key);
/// Has the measures that were written into beamed and justified.
void RefreshPart(Spartito& part);

/// A tie from the first figure to the second among the part's spanners, by default on the side away from the first
/// one's stem; null when the part refuses it.
IntEsteso* AddTie(Figura& first, Figura& second, Spartito& part, std::optional<bool> above = std::nullopt);

/// Appends the voices to the first two layers, under the part's clef and meters. The keys of `target` stay, and
/// decide which accidentals are written.
void WriteToSpartito(const an_part& part, Spartito& target);
/// Writes each part into the score's part at the same place, which is made if need be, and has the score shown anew
/// after each.
void WriteBack(const an_score& analysis, Partitura& score);

}  // namespace partora::analysis
