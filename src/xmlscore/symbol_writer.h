/// Writes the elements of measures, figures, signs and spanners. Each function appends to `out`; those that answer a
/// number answer what their last element added to it, as the count of its characters.
#pragma once

#include "xmlscore/score_file.h"

namespace partora::xml {

/// Appends the text, answering the count of its characters.
inline int Put(std::string& out, std::string_view text)
{
    out += text;
    return static_cast<int>(text.size());
}

/// Each bracket between parts: what the last one answers, 0 when there is none.
int SaveXML(std::string& out, const ListaParentesi& brackets);
/// Every measure of a part, in order: what the last one answers, 0 when there is none.
int SaveXML(std::string& out, const ListaBattute& measures, const LinkTranslation& translate);
/// Ends with "</measure>".
int SaveXML(std::string& out, const Battuta& measure, const LinkTranslation& translate);
/// A staff's clef and key.
int SaveXML(std::string& out, const Intestazione& header);
/// With the visibility that the first staff's header keeps for it.
int SaveXML(std::string& out, const Meter& meter, TimeDisplay display);
void WriteLayer(std::string& out, const Layer& layer, const LinkTranslation& translate);
/// A figure with all that it carries; a beamed group with its members.
void WriteXML(std::string& out, const Figura& figure, const LinkTranslation& translate);
/// A note's attributes after its duration, and its signs.
void WriteXMLBody(std::string& out, const Nota& note, const LinkTranslation& translate);
void SaveXML(std::string& out, const Accordo& chord, const LinkTranslation& translate);
/// Nothing when the figure keeps the spacing of the layout in every view.
void SaveUserSpacing(std::string& out, const Figura& figure);
void WriteXML(std::string& out, const Indicazione& sign);
/// The TYPE of an accidental, also where an ornament names one.
const char* GetXMLType(const Alterazione& accidental);
void WriteXML(std::string& out, const IntEsteso& spanner);

/// Nothing, when both ends cannot be found where the spanner says they stand.
bool WriteHorizontal(std::string& out, const IntEsteso& spanner, const char* type);

/// The attributes of the user offsets that are not 0, each followed by a blank.
std::string XMLOffsets(const DrawObject& symbol);
/// The same for the end of a spanner.
std::string XMLEndOffsets(const IntEsteso& spanner);

}  // namespace partora::xml
