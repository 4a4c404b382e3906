/*
 * Writes the signs of notes and figures as the words that the score text's parser reads back. The
 * Format functions for whole notes and figures fetch signs by slot or kind and fix their order,
 * while WriteVDS turns a single sign into its text and calls the helper for the more complex ones.
 * Strings, bowing and instrument marks are the exception, since they share one frame and are
 * gathered from the figure together. An absent sign gives empty text, so results can be joined
 * without further tests.
 */
#include "base/text.h"
#include "symbols/abbellimento.h"
#include "symbols/accordo.h"
#include "symbols/dita_corde.h"
#include "symbols/figure_text.h"
#include "symbols/value_signs.h"
#include "textformat/keywords.h"
#include "textformat/score_text.h"
#include "textformat/symbol_text.h"

#include <iterator>

namespace partora::vds {
namespace {

// The cast is not checked at run time, so the class asked for must be the one that the slot holds.
// An empty slot gives null.
template <class Sign = Indicazione>
const Sign* Get(const Figura& figure, SignSlot slot)
{
    return static_cast<const Sign*>(figure.GetSign(slot));
}

const char* SideOf(const Indicazione* sign)
{
    // No sign counts as above, so that a frame written for string numbers or bowing signs alone
    // still has the side that its reader expects.
    return NameOf(kSides, !sign || sign->IsAbove());
}

std::string FormatOrnament(const Abbellimento& ornament)
{
    const Kind kind = ornament.GetKind();
    // Only mordents have a doubled form in the table. For other kinds the flag must stay false, or
    // the lookup would miss their word.
    const bool mordent = kind == Kind::MInferiore || kind == Kind::MSuperiore;
    std::string text = Format("ORN(%s", NameOf(kOrnaments, {kind, mordent && ornament.GetNumber() != 0}));
    if (kind == Kind::Trillo || kind == Kind::Tremolo)
        text += Format(",%d", ornament.GetNumber());
    text += Format(",%s", SideOf(&ornament));
    // If either accidental is there, both commas are written, the upper place first. With only a
    // lower one the upper place stays empty, and the reader can still tell which of the two it is.
    if (ornament.GetAlterazione(true) || ornament.GetAlterazione(false)) {
        for (const Alterazione* accidental : {ornament.GetAlterazione(true), ornament.GetAlterazione(false)})
            text += Format(",%s", accidental ? WriteVDS(*accidental) : "");
    }
    return text + ") ";
}

std::string FormatArticulation(const Indicazione& sign)
{
    // A symbol declared by the rules is written by its quoted name, which the reader looks up
    // again. Other kinds are looked up with the second place of the table's pair left at zero, as
    // the word for that articulation alone.
    const std::string name = sign.GetKind() == Kind::EspGenerica
                                 ? Quote(static_cast<const EspGenerica&>(sign).GetBareName())
                                 : NameOf(kArticulations, {sign.GetKind()});
    return Format("EX(%s,%s) ", name, SideOf(&sign));
}

std::string FormatArticulations(const Nota& note)
{
    std::string text;
    for (const Indicazione* sign : note.GetSigns(SignSlot::Articulation))
        text += " " + WriteVDS(*sign);
    // The frame is left out when there is nothing in it, since the reader demands an "EX" after
    // "BE".
    return text.empty() ? text : " BE " + text + " EE ";
}

/// Arco, pizzicato, pedal mark or timpani retuning, with the string number and the bowing signs, which share its
/// frame.
std::string FormatTechnique(const Figura& figure)
{
    const Indicazione* instrument = Get(figure, SignSlot::Instrument);
    const Kind kind = instrument ? instrument->GetKind() : Kind::None;
    // Pedal marks have no comma before the side, unlike pizzicato below, and the parser reads them
    // so.
    if (kind == Kind::PedalDown || kind == Kind::PedalUp)
        return Format("%s %s\n", NameOf(kPedals, kind), SideOf(instrument));
    if (kind == Kind::Timpano) {
        // The change of tuning takes its words, its side and its arrow after the word, which alone makes no sign.
        const auto& timpano = static_cast<const Timpano&>(*instrument);
        return Format("%s %s,%s,%d", kTimpaniWord, Quote(timpano.GetText()), SideOf(instrument), timpano.GetArrow());
    }

    std::string string;
    if (const auto* number = Get(figure, SignSlot::StringNumber))
        string = " " + WriteVDS(*number);
    if (kind == Kind::Pizzicato)
        return Format(" PIZ,%s %s", SideOf(instrument), string);

    std::string bowing;
    for (const auto& alternatives : kBowings) {
        for (const auto& [bow, keyword] : alternatives) {
            if (const Indicazione* sign = figure.FindSign(bow))
                bowing += " " + WriteVDS(*sign);
        }
    }
    // Without this test a figure that has none of these signs would get an "ARC", which reads back
    // as an Arco sign.
    if (kind != Kind::Arco && bowing.empty() && string.empty())
        return {};
    // String numbers and bowing signs need "ARC" even where the figure has no Arco. A figure with
    // only string 3 gets the side for above, the word for false, and then STN(3,...); the false
    // keeps the arco itself from being shown.
    return Format(" ARC(%s,%s) %s%s", SideOf(instrument),
                  NameOf(kTruths, kind == Kind::Arco && static_cast<const Arco*>(instrument)->IsArcoShown()), bowing,
                  string);
}

std::string FormatFrame(const std::string& content)
{
    // An empty frame could not be read back, because the parser wants a technique after "BS".
    return content.empty() ? content : " BS " + content + " ES ";
}

std::string FormatChordDiagram(const DitaCorde& diagram)
{
    // The parser asks for these keywords one by one in this order, so each is written even when
    // its text is empty.
    const ChordShape& shape = diagram.GetShape();
    return FormatFrame(Format("\t\t\tTABL NSTR %d CHNAM %s FRETS %s FINGS %s BARRE %s HEAD %d %s",
                              diagram.CountStrings(), Quote(shape.name), Quote(shape.frets), Quote(shape.fingers),
                              Quote(shape.barre), shape.position, SideOf(&diagram)));
}

/// Its arrow too, which the file would otherwise lose.
std::string FormatArpeggio(const Arpeggio& arpeggio)
{
    const ArpeggioDirection arrow = arpeggio.GetDirection();
    return Format("ARP %d ", arpeggio.GetLength()) +
           (arrow == ArpeggioDirection::None ? "" : NameOf(kArpeggioArrows, arrow) + std::string(" "));
}

std::string FormatBowing(const Indicazione& sign)
{
    // The table is searched by kind, as the keyword is not stored in the sign. A kind that is not
    // in it gives empty text.
    for (const auto& alternatives : kBowings) {
        for (const auto& [bow, keyword] : alternatives) {
            if (bow == sign.GetKind())
                return Format("%s,%s\n", keyword, SideOf(&sign));
        }
    }
    return {};
}

}  // namespace

// The text is made to fit between two quotation marks on one line. An inner quotation mark becomes
// an apostrophe, and line breaks and null characters become spaces, so a"b is written as "a'b".
// The length stays the same, but reading does not bring the replaced characters back.
std::string Quote(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text)
        quoted += c == '"' ? '\'' : c == '\n' || c == '\r' || c == '\0' ? ' ' : c;
    return quoted + "\"";
}

std::string FormatHeadSigns(const Nota& note)
{
    std::string text;
    for (const Indicazione* accidental : note.GetSigns(SignSlot::Accidental))
        text += " " + WriteVDS(*accidental) + " ";
    // The frame goes round the accidentals only; the fingering must follow it, where
    // ParseHeadSigns looks for it.
    if (!text.empty())
        text = " BA " + text + " EA ";
    if (const auto* finger = Get(note, SignSlot::Fingering))
        text += " " + WriteVDS(*finger);
    return text;
}

// The order is that of ParseNoteSigns: ornament, strokes, articulations, mute, harmonic. A sign
// written out of turn would not be recognised there.
std::string FormatNoteSigns(const Nota& note)
{
    std::string text;
    if (const auto* ornament = Get(note, SignSlot::Ornament))
        text += " " + WriteVDS(*ornament);
    // A chord's strokes too, which its reader takes in the same place and which would otherwise be lost.
    if (const auto* strokes = Get(note, SignSlot::StemStrokes))
        text += " " + WriteVDS(*strokes);
    text += FormatArticulations(note);
    for (const SignSlot slot : {SignSlot::Mute, SignSlot::Harmonic}) {
        if (const auto* sign = Get(note, slot))
            text += " " + WriteVDS(*sign);
    }
    return text;
}

std::string FormatFigureSigns(const Figura& figure)
{
    // The technique is asked of the figure, not of its instrument sign, because a string number or
    // a bowing sign may stand without one.
    std::string text = FormatFrame(FormatTechnique(figure));
    if (const auto* fermata = Get(figure, SignSlot::Fermata))
        text += " " + WriteVDS(*fermata);
    // A chord takes the dots of its first note, which the reader gives to every note.
    const Figura& dotted =
        figure.GetKind() == Kind::Accordo ? static_cast<const Accordo&>(figure).GetFirstNota() : figure;
    // A count of zero is treated like no dots at all, so no "PVAL 0" is written.
    if (const auto* dots = Get<PuntoValore>(dotted, SignSlot::Dots); dots && dots->GetCount() > 0)
        text += " " + WriteVDS(*dots);
    if (const auto* dynamic = Get(figure, SignSlot::Dynamic))
        text += " " + WriteVDS(*dynamic);
    text += FormatTags(figure);
    // The diagram brings its own "BS" frame and must stay last, where ParseFigureSigns looks for a
    // second frame.
    if (const auto* diagram = Get(figure, SignSlot::ChordDiagram))
        text += "\t\t\t" + WriteVDS(*diagram);
    return text;
}

std::string FormatTags(const Figura& figure)
{
    std::string text;
    // Going through the table, not through the figure's signs, gives the tags in the order in
    // which ParseTags tests for them.
    for (const auto& [kind, keyword] : kTags) {
        if (const auto* tag = figure.FindSign(kind))
            text += " " + WriteVDS(*tag);
    }
    if (const auto* glasses = Get(figure, SignSlot::Glasses))
        text += " " + WriteVDS(*glasses);
    return text;
}

}  // namespace partora::vds

namespace partora {

std::string WriteVDS(const Indicazione& sign)
{
    using namespace vds;
    const Kind kind = sign.GetKind();
    const char* side = SideOf(&sign);
    // Tags are recognised by kind before the slot is looked at. The lookup gives an empty word for
    // a kind that is no tag, and only a match makes the cast to FigureText valid.
    if (const char* tag = NameOf(kTags, kind); *tag)
        return Format("%s(%s,%s) ", tag, Quote(static_cast<const FigureText&>(sign).GetText()), side);
    // The slot decides which class each cast below assumes, so a sign class put into another slot
    // needs its case changed too.
    switch (sign.GetSlot()) {
    case SignSlot::Accidental: return NameOf(kAccidentals, kind);
    case SignSlot::Fingering: return Format("FIN(%d,%s) ", static_cast<const Diteggiato&>(sign).GetFinger(), side);
    case SignSlot::Ornament: return FormatOrnament(static_cast<const Abbellimento&>(sign));
    case SignSlot::StemStrokes: return Format("TSTEM(%d) ", static_cast<const Suddivisione&>(sign).GetStrokes());
    case SignSlot::Articulation: return FormatArticulation(sign);
    // A mute or harmonic made from a code that names none is no sign of the format.
    case SignSlot::Mute: return kind == Kind::None ? "" : Format("MUT(%s,%s) ", NameOf(kMutes, kind), side);
    case SignSlot::Harmonic: return kind == Kind::None ? "" : Format("%s %s ", NameOf(kHarmonics, kind), side);
    case SignSlot::Fermata: return Format("FER %s ", side);
    case SignSlot::Dots: return Format("PVAL %d ", static_cast<const PuntoValore&>(sign).GetCount());
    case SignSlot::Dynamic: {
        // A mark that names none of the dynamics shows nothing, and no word of the format would read back as it.
        const int dynamic = static_cast<const TDinamico&>(sign).GetDinamica();
        if (dynamic < 0 || dynamic >= std::ssize(kDynamics))
            return "";
        return Format("TDIN(%s,%s) ", kDynamics[dynamic], side);
    }
    case SignSlot::Glasses: return Format("GLA %s\n", side);
    case SignSlot::Arpeggio: return FormatArpeggio(static_cast<const Arpeggio&>(sign));
    case SignSlot::Breath: return "BR";
    case SignSlot::StringNumber: return Format("STN(%d,%s)\n", static_cast<const Corda&>(sign).GetNumber(), side);
    case SignSlot::BowDirection:
    case SignSlot::BowPart:
    case SignSlot::BowPosition: return FormatBowing(sign);
    // An instrument sign is written with the string number and bowing signs of its figure, as they
    // share its frame. Without an owner these cannot be found, and the text is empty.
    case SignSlot::Instrument: return sign.GetOwner() ? FormatFrame(FormatTechnique(*sign.GetOwner())) : "";
    case SignSlot::ChordDiagram: return FormatChordDiagram(static_cast<const DitaCorde&>(sign));
    default: return {};
    }
}

}  // namespace partora
