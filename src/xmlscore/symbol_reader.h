/// Makes measures, figures, signs and spanners from their elements. A value that the format does not have is reported
/// or replaced by a default, and reading goes on.
#pragma once

#include "core/score/battuta.h"
#include "xmlscore/element.h"

namespace partora::xml {

/// Throws `XmlStop` for a layer that no measure can have.
std::unique_ptr<Battuta> ReadMeasure(Element element, int staves);
void ReadLayer(Element element, Battuta& measure);

/// Signs that the formatting rules are to place once their figures stand in the measure.
using UnplacedSigns = std::vector<Handle<Indicazione>>;
/// Does nothing for an element that is no sign, or no sign of such a figure.
void ReadSign(Element element, Figura& owner, UnplacedSigns& unplaced);

/// Without its ends. Null for a type that the format does not have.
std::unique_ptr<IntEsteso> ReadSpanner(Element element);

std::optional<Kind> ClefFromType(const std::string& type);
int KeyFromType(const std::string& type);

}  // namespace partora::xml
