#include "base/text.h"
#include "symbols/abbellimento.h"
#include "symbols/accordo.h"
#include "symbols/dita_corde.h"
#include "symbols/figure_text.h"
#include "symbols/value_signs.h"
#include "textformat/keywords.h"
#include "textformat/symbol_text.h"

namespace partora::vds {
namespace {

template <class Sign = Indicazione>
const Sign* Get(const Figura& figure, SignSlot slot)
{
    return static_cast<const Sign*>(figure.GetSign(slot));
}

const char* SideOf(const Indicazione* sign)
{
    return NameOf(kSides, !sign || sign->IsAbove());
}

std::string FormatOrnament(const Abbellimento& ornament)
{
    const Kind kind = ornament.GetKind();
    const bool mordent = kind == Kind::MInferiore || kind == Kind::MSuperiore;
    std::string text = Format(" ORN(%s", NameOf(kOrnaments, {kind, mordent && ornament.GetNumber() != 0}));
    if (kind == Kind::Trillo || kind == Kind::Tremolo)
        text += Format(",%d", ornament.GetNumber());
    text += Format(",%s", SideOf(&ornament));
    if (ornament.GetAlterazione(true) || ornament.GetAlterazione(false)) {
        for (const Alterazione* accidental : {ornament.GetAlterazione(true), ornament.GetAlterazione(false)})
            text += Format(",%s", accidental ? NameOf(kAccidentals, accidental->GetKind()) : "");
    }
    return text + ") ";
}

std::string FormatArticulations(const Nota& note)
{
    std::string text;
    for (const Indicazione* sign : note.GetSigns(SignSlot::Articulation)) {
        const std::string name = sign->GetKind() == Kind::EspGenerica
                                     ? Quote(static_cast<const EspGenerica*>(sign)->GetBareName())
                                     : NameOf(kArticulations, {sign->GetKind()});
        text += Format(" EX(%s,%s) ", name, SideOf(sign));
    }
    return text.empty() ? text : " BE " + text + " EE ";
}

std::string FormatTechnique(const Figura& figure)
{
    const Indicazione* instrument = Get(figure, SignSlot::Instrument);
    const Kind kind = instrument ? instrument->GetKind() : Kind::None;
    if (kind == Kind::PedalDown || kind == Kind::PedalUp)
        return Format("%s %s\n", NameOf(kPedals, kind), SideOf(instrument));

    std::string string;
    if (const auto* number = Get<Corda>(figure, SignSlot::StringNumber))
        string = Format(" STN(%d,%s)\n", number->GetNumber(), SideOf(number));
    if (kind == Kind::Pizzicato)
        return Format(" PIZ,%s %s", SideOf(instrument), string);

    std::string bowing;
    for (const auto& alternatives : kBowings) {
        for (const auto& [bow, keyword] : alternatives) {
            if (const Indicazione* sign = figure.FindSign(bow))
                bowing += Format(" %s,%s\n", keyword, SideOf(sign));
        }
    }
    if (kind != Kind::Arco && bowing.empty() && string.empty())
        return {};
    return Format(" ARC(%s,%s) %s%s", SideOf(instrument), NameOf(kTruths, kind == Kind::Arco), bowing, string);
}

std::string FormatChordDiagram(const DitaCorde& diagram)
{
    const ChordShape& shape = diagram.GetShape();
    return Format("\t\t\t BS \t\t\tTABL NSTR %zu CHNAM %s FRETS %s FINGS %s BARRE %s HEAD %d %s ES ",
                  shape.frets.size(), Quote(shape.name), Quote(shape.frets), Quote(shape.fingers), Quote(shape.barre),
                  shape.position, SideOf(&diagram));
}

}  // namespace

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
        text += Format(" %s ", NameOf(kAccidentals, accidental->GetKind()));
    if (!text.empty())
        text = " BA " + text + " EA ";
    if (const auto* finger = Get<Diteggiato>(note, SignSlot::Fingering))
        text += Format(" FIN(%d,%s) ", finger->GetFinger(), SideOf(finger));
    return text;
}

std::string FormatNoteSigns(const Nota& note)
{
    std::string text;
    if (const auto* ornament = Get<Abbellimento>(note, SignSlot::Ornament))
        text += FormatOrnament(*ornament);
    if (const auto* strokes = Get<Suddivisione>(note, SignSlot::StemStrokes);
        strokes && note.GetKind() != Kind::Accordo)
        text += Format(" TSTEM(%d) ", strokes->GetStrokes());
    text += FormatArticulations(note);
    if (const auto* mute = Get(note, SignSlot::Mute))
        text += Format(" MUT(%s,%s) ", NameOf(kMutes, mute->GetKind()), SideOf(mute));
    if (const auto* harmonic = Get(note, SignSlot::Harmonic))
        text += Format(" %s %s ", NameOf(kHarmonics, harmonic->GetKind()), SideOf(harmonic));
    return text;
}

std::string FormatFigureSigns(const Figura& figure)
{
    std::string text = FormatTechnique(figure);
    if (!text.empty())
        text = " BS " + text + " ES ";
    if (const auto* fermata = Get(figure, SignSlot::Fermata))
        text += Format(" FER %s ", SideOf(fermata));
    // A chord takes the dots of its first note, which the reader gives to every note.
    const Figura& dotted =
        figure.GetKind() == Kind::Accordo ? static_cast<const Accordo&>(figure).GetFirstNota() : figure;
    if (dotted.GetDots() > 0)
        text += Format(" PVAL %d ", dotted.GetDots());
    if (const auto* dynamic = Get<TDinamico>(figure, SignSlot::Dynamic))
        text += Format(" TDIN(%s,%s) ", kDynamics[dynamic->GetDinamica()], SideOf(dynamic));
    text += FormatTags(figure);
    if (const auto* diagram = Get<DitaCorde>(figure, SignSlot::ChordDiagram))
        text += FormatChordDiagram(*diagram);
    return text;
}

std::string FormatTags(const Figura& figure)
{
    std::string text;
    for (const auto& [kind, keyword] : kTags) {
        if (const auto* tag = static_cast<const FigureText*>(figure.FindSign(kind)))
            text += Format(" %s(%s,%s) ", keyword, Quote(tag->GetText()), SideOf(tag));
    }
    if (const auto* glasses = Get(figure, SignSlot::Glasses))
        text += Format(" GLA %s\n", SideOf(glasses));
    return text;
}

}  // namespace partora::vds
