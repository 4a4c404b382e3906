/// How the symbols of a measure write themselves on paper: each glyph of the printer's music fonts at its reference
/// point, each line and beam as a PostScript command of its own, in drawing units. The symbols know nothing of it;
/// figures are told apart through their `Accept`, signs by their kind.
#pragma once

#include "print/gprint.h"

#include <span>

namespace partora {

class Battuta;
class Barra;
class AlterazComposta;
class Arpeggio;
class DitaCorde;
class Figura;
class GruppoNote;
class Indicazione;
class IntEsteso;
class Layer;
class ParGraffa;
class ParQuadra;
class Legatura;
class ListaParentesi;
class ListaSillabe;
struct Segm;
class Spartito;
struct Sillaba;
class Suddivisione;
class Intestazione;
class Tempo;
class Corona;
class FigureText;
class Metronomo;
class Movimento;
class Nota;
class PuntoValore;
class Scansione;
class TDinamico;
class Text;

/// Its headers, bar line, figures with all that is attached to them, and its own signs.
void Print(GPrint& printer, Battuta& measure);
/// Each top-level figure of the layer, in its order.
void PrintAll(GPrint& printer, const Layer& layer);
/// Its tempo mark, texts, counts and scansion, and its number where it begins a line.
void PrintSigns(GPrint& printer, const Battuta& measure);
void Print(GPrint& printer, Intestazione& header);
void Print(GPrint& printer, const Tempo& time);
/// `staves` are the heights of the bottom lines of the staves that its dots or repeat sign stand on.
void Print(GPrint& printer, const Barra& bar, std::span<const int> staves);
void Print(GPrint& printer, const Figura& figure);
/// A note as a chord prints it: its ledger lines, head and stem, then its accidentals, dots and fingering, and its
/// flags when it has its own. A hidden note leaves only its stem.
void PrintStem(GPrint& printer, const Nota& note);
void Print(GPrint& printer, const Indicazione& sign);
/// The accidentals of a note, in the order in which they were added.
void Print(GPrint& printer, const AlterazComposta& accidentals);
/// A row of dots a unit below its place.
void Print(GPrint& printer, const PuntoValore& dots);
void Print(GPrint& printer, const Corona& fermata);
void Print(GPrint& printer, const TDinamico& dynamic);
/// A generic text centred on its place, an annotation from it, or a timpani tuning in its box.
void Print(GPrint& printer, const FigureText& text);
/// A text or number of a measure at its place, in the procedure of its font; nothing while it has no place.
void Print(GPrint& printer, const Text& text);
/// The same from its place moved by `point`, the reference of the glyph it hangs from; a text of the text font is
/// written smaller there.
void PrintAt(GPrint& printer, const Text& text, GPoint point);
void Print(GPrint& printer, const Scansione& scansion);
void Print(GPrint& printer, const Metronomo& metronome);
/// Its words, then its metronome mark.
void Print(GPrint& printer, const Movimento& mark);
/// Its waves from the foot up, with its arrow at the top or the foot.
void Print(GPrint& printer, const Arpeggio& arpeggio);
/// The strokes across a stem that shorten its note into a tremolo.
void Print(GPrint& printer, const Suddivisione& strokes);
/// A fretboard with the chord's name above it.
void Print(GPrint& printer, const DitaCorde& diagram);
/// Each of its segments on the page of the current view.
void Print(GPrint& printer, IntEsteso& spanner);
/// One system's segment of a slur or a tie.
void PrintSegm(GPrint& printer, const Legatura& slur, const Segm& segment);
/// One system's segment of any spanner, drawn as its kind draws it.
void PrintSegm(GPrint& printer, IntEsteso& spanner, const Segm& segment);
/// The lyrics of the part on the systems of the page: laid out, then printed.
void PrintLyrics(GPrint& printer, const Spartito& part);
/// The syllables as their last layout placed them: first every tie under a "+" that joins two words, then the words
/// with their hyphens and extender lines.
void Print(GPrint& printer, const ListaSillabe& lyrics);
/// A syllable's text, whole, where its last layout placed it; answers its width. The placeholder "$" writes nothing.
int PrintText(GPrint& printer, const Sillaba& syllable);
/// Of a text that joins words with "+", mode 'T' writes the words and mode 'S' the ties under each "+"; any other
/// mode writes nothing. Answers the width of the whole text.
int PrintElided(GPrint& printer, const Sillaba& syllable, char mode);
/// Goes on with the words after a "+" from `point`, along the syllable's base line; the first tie rises from the
/// point's own height.
void PrintElidedRest(GPrint& printer, const Sillaba& syllable, std::string_view rest, GPoint point, char mode);
/// The words of a held syllable joined by "+", each one "+" after the one before; answers the width of the text.
int PrintElidedWords(GPrint& printer, const Sillaba& syllable);
/// The text and the hyphens or extender line of an extended syllable, `limit` short of where its last piece ends.
/// One that skips its notes with "@" writes nothing at all.
void PrintExtension(GPrint& printer, const Sillaba& syllable, int limit);
/// At the place and height that its last layout gave it.
void Print(GPrint& printer, const ParQuadra& bracket);
void Print(GPrint& printer, const ParGraffa& brace);
/// Lays out each bracket in that system of the page, and prints it.
void Print(GPrint& printer, ListaParentesi& brackets, std::size_t system);
/// Those of each of the page's first `systems` systems in turn.
void PrintBrackets(GPrint& printer, ListaParentesi& brackets, std::size_t systems);
/// The beams alone; its figures print themselves.
void PrintBeams(GPrint& printer, const GruppoNote& group);

}  // namespace partora
