/*
 * Turns one sign or spanner into XML text and appends it to the caller's string. A sign goes
 * through FormatSign, which sorts it by slot first and by kind after, and leaves the kinds that it
 * has no case for to FormatPlainSign. A spanner gets its type name from GetSpannerName, and
 * WriteHorizontal then writes it with the addresses of both its ends. Names come from tables
 * through NameOf, where an empty string stands for a missing entry, so the code tests the first
 * character wherever it has a fallback. A plain sign or a spanner without a name, or a spanner
 * with an end that cannot be located, adds nothing.
 */
#include "base/text.h"
#include "base/xml/xml_element.h"
#include "core/edit_command.h"
#include "symbols/abbellimento.h"
#include "symbols/dita_corde.h"
#include "symbols/figure_text.h"
#include "symbols/legat_quadra.h"
#include "symbols/legatura.h"
#include "xmlscore/names.h"
#include "xmlscore/symbol_writer.h"

#include <iterator>
#include <optional>
#include <span>

namespace partora::xml {
namespace {

// An attribute's name is put together from the layout's prefix, the axis and the suffix. Each
// attribute ends with a blank, so callers can put "/>" or a further attribute straight after the
// result, which is empty when no offset is set.
std::string FormatOffsets(const PerLayout<Displacement>& offsets, const char* suffix)
{
    std::string text;
    for (const auto& [slot, prefix] : kLayouts) {
        for (const auto& [axis, offset] : {std::pair("DX", offsets[slot].dx), std::pair("DY", offsets[slot].dy)}) {
            // The test is on the exact value, while the text has two decimals padded to five
            // characters: 1.5 is written as " 1.50", and 0.001, not being 0, as " 0.00".
            if (offset != 0)
                text += Format(R"(%s%s%s="%5.2f" )", prefix, axis, suffix, offset);
        }
    }
    return text;
}

/// "?" for a code that names no dynamic.
const char* DynamicName(int dynamic)
{
    const std::span<const DynamicInfo> dynamics = GetDynamics();
    // The size is taken as a signed number, so that a negative code is compared as it is. With 8
    // dynamics, codes 0 to 7 have a name, while -1 and 8 give "?".
    return dynamic >= 0 && dynamic < std::ssize(dynamics) ? dynamics[dynamic].name : "?";
}

std::string FormatOrnament(const Abbellimento& ornament, const char* side, const std::string& offsets)
{
    const Kind kind = ornament.GetKind();
    const bool counted = kind == Kind::Trillo || kind == Kind::Tremolo;
    // The number has two uses. Trillo and Tremolo write it out as NUMBER; for the other kinds a
    // number that is not 0 only asks the table for a second name, and the plain name of the kind
    // is taken where there is no second one.
    const char* type = NameOf(kOrnaments, {kind, !counted && ornament.GetNumber() != 0});
    std::string text = Format(R"(<ornament TYPE="%s")", *type ? type : NameOf(kOrnaments, {kind, false}));
    if (counted)
        text += Format(R"( NUMBER="%d")", ornament.GetNumber());
    text += Format(R"( UPDOWN="%s")", side);
    // The upper accidental comes before the lower one, and one that the ornament does not have
    // leaves no attribute.
    for (const bool upper : {true, false}) {
        if (const Alterazione* accidental = ornament.GetAlterazione(upper))
            text += Format(R"( %s="%s")", upper ? "ACCSUP" : "ACCINF", GetXMLType(*accidental));
    }
    return text + " " + offsets + "/>";
}

std::string FormatChordDiagram(const DitaCorde& diagram, const char* side)
{
    const ChordShape& shape = diagram.GetShape();
    // The texts of the shape are free text, so they are escaped before they go between quotes; the
    // number of strings and the position are plain integers.
    return Format(R"(<fretboard UPDOWN="%s" NUMBER="%d" NAME="%s" FRETS="%s" FINGERS="%s" BARRE="%s" HEAD="%d"/>)",
                  side, diagram.CountStrings(), XmlEscape(shape.name), XmlEscape(shape.frets), XmlEscape(shape.fingers),
                  XmlEscape(shape.barre), shape.position);
}

/// The signs that are told apart by their kind alone.
std::string FormatPlainSign(Kind kind, const char* side, const std::string& offsets)
{
    // The tables are asked in turn, and the first that names the kind also decides the element. A
    // kind that stands in none of them yields an empty string, so the sign leaves no trace in the
    // output.
    if (const char* type = NameOf(kMarkers, kind); *type)
        return Format(R"(<marker TYPE="%s" UPDOWN="%s" %s/>)", type, side, offsets);
    if (const char* type = NameOf(kMutes, kind); *type)
        return Format(R"(<mute UPDOWN="%s" TYPE="%s" %s/>)", side, type, offsets);
    if (const char* type = NameOf(kHarmonics, kind); *type)
        return Format(R"(<harmonic UPDOWN="%s" TYPE="%s" %s/>)", side, type, offsets);
    if (const char* type = NameOf(kPedals, kind); *type)
        return Format(R"(<piano TYPE="%s" UPDOWN="%s" %s/>)", type, side, offsets);
    return {};
}

std::string FormatSign(const Indicazione& sign)
{
    const char* side = NameOf(kSides, sign.IsAbove());
    const std::string offsets = XMLOffsets(sign);
    // The slot has to be asked before the kind: accidentals and ornaments each cover several
    // kinds, which the switch below does not list and which would fall through to the plain signs.
    if (sign.GetSlot() == SignSlot::Accidental) {
        const auto& accidental = static_cast<const Alterazione&>(sign);
        return Format(R"(<accidental TYPE="%s" ROUNDBRACKET="%s" %s/>)", GetXMLType(accidental),
                      accidental.IsBracketed() ? "YES" : "NO", offsets);
    }
    if (sign.GetSlot() == SignSlot::Ornament)
        return FormatOrnament(static_cast<const Abbellimento&>(sign), side, offsets);

    // Here the kind alone tells the class of the sign, and the casts below rely on it. A kind
    // added with values of its own needs a case, or it is looked up as a plain sign and its values
    // are lost.
    switch (sign.GetKind()) {
    case Kind::Arco:
        // Without its word it only holds the signs that follow it.
        return static_cast<const Arco&>(sign).IsArcoShown() ? FormatPlainSign(sign.GetKind(), side, offsets)
                                                            : std::string();
    case Kind::PuntoValore:
        return Format(R"(<augmentation DOTS="%d" %s/>)", static_cast<const PuntoValore&>(sign).GetCount(), offsets);
    case Kind::Corona: {
        const char* type = NameOf(kFermatas, static_cast<const Corona&>(sign).GetType());
        return Format(R"(<fermata UPDOWN="%s" TYPE="%s" %s/>)", side, *type ? type : "?", offsets);
    }
    case Kind::TDinamico:
        return Format(R"(<dynamictext DYNAMIC="%s" UPDOWN="%s" %s/>)",
                      DynamicName(static_cast<const TDinamico&>(sign).GetDinamica()), side, offsets);
    case Kind::TGenerico: {
        const auto& text = static_cast<const FigureText&>(sign);
        // The offsets bring their own trailing blank or are empty, so HIDDEN carries a leading
        // blank to stay apart from UPDOWN in either case.
        return Format(R"(<text UPDOWN="%s" %s%s>%s</text>)", side, offsets, text.IsHidden() ? R"( HIDDEN="TRUE")" : "",
                      XmlEscape(text.GetText()));
    }
    case Kind::Annotazione:
        return Format(R"(<annotation UPDOWN="%s" %s>%s</annotation>)", side, offsets,
                      XmlEscape(static_cast<const FigureText&>(sign).GetText()));
    case Kind::EspGenerica:
        return Format(R"(<marker TYPE="GENERIC" UPDOWN="%s" NAME="%s" %s/>)", side,
                      XmlEscape(static_cast<const EspGenerica&>(sign).GetBareName()), offsets);
    case Kind::Diteggiato: {
        const auto& finger = static_cast<const Diteggiato&>(sign);
        const char* style = NameOf(kFingerStyles, finger.GetStyle());
        // A style that the table does not know is written under the name of style 0.
        return Format(R"(<fingering FINGER="%d" UPDOWN="%s" TYPE="%s" %s/>)", finger.GetFinger(), side,
                      *style ? style : NameOf(kFingerStyles, 0), offsets);
    }
    case Kind::Corda: {
        const auto& string = static_cast<const Corda&>(sign);
        return Format(R"(<strings STRING="%d" UPDOWN="%s" ROMAN="%s" TYPE="%s" %s/>)", string.GetNumber(), side,
                      NameOf(kTruths, string.IsRoman()), NameOf(kStringFrames, string.GetFrame()), offsets);
    }
    case Kind::Suddivisione:
        // The strokes share the `ornament` element with FormatOrnament, told apart by TYPE, and
        // have no side.
        return Format(R"(<ornament TYPE="STEMTREMOLO" NUMBER="%d" %s/>)",
                      static_cast<const Suddivisione&>(sign).GetStrokes(), offsets);
    case Kind::Arpeggio:
        return Format(R"(<arpeggio DIRECTION="%s" %s/>)",
                      NameOf(kArpeggios, static_cast<const Arpeggio&>(sign).GetDirection()), offsets);
    case Kind::Occhiali: return Format(R"(<glasses UPDOWN="%s" %s/>)", side, offsets);
    case Kind::PrFiato: return Format("<breath %s/>", offsets);
    case Kind::DitaCorde: return FormatChordDiagram(static_cast<const DitaCorde&>(sign), side);
    case Kind::Timpano: {
        // An element of its own, which a reader that does not know it passes over.
        const auto& timpani = static_cast<const Timpano&>(sign);
        return Format(R"(<timpani UPDOWN="%s" ARROW="%d" TEXT="%s" %s/>)", side, timpani.GetArrow(),
                      XmlEscape(timpani.GetText()), offsets);
    }
    default: return FormatPlainSign(sign.GetKind(), side, offsets);
    }
}

const char* GetSpannerName(const IntEsteso& spanner)
{
    const Kind kind = spanner.GetKind();
    // Two kinds have names that depend on a variant, and the cast to LineSpanner is made for them
    // alone. The others look up variant 0.
    const bool hasVariants = kind == Kind::Forcella || kind == Kind::ModifOttava;
    const int variant = hasVariants ? static_cast<const LineSpanner&>(spanner).GetVariant() : 0;
    const char* name = NameOf(kSpanners, {kind, spanner.GetLineStyle(), variant});
    // A line style without a name of its own falls back to the solid line's name for the same kind
    // and variant. That may be missing too, so the result can still be empty and the caller has to
    // test it.
    return *name ? name : NameOf(kSpanners, {kind, LineStyle::Solid, variant});
}

std::string FormatAddress(const SelectionPath& path)
{
    return Format(R"(<address MEASURE="%d" LAYER="%d" FIGURE="%d" CHORD.OR.BEAM="%d" CHORD.IN.BEAM="%d"/>)",
                  ToInt(path.measure), path.layer, path.figure[0], path.figure[1], path.figure[2]);
}

/// Where an end of the spanner stands within the measure that the spanner names for it; none when it is not there.
std::optional<SelectionPath> LocateEnd(const IntEsteso& spanner, int which)
{
    const Figura* figure = which == 1 ? spanner.GetStartFigure() : spanner.GetEndFigure();
    const Battuta* measure = spanner.GetBattEstremo(which);
    SelectionPath path;
    // The search comes last, as it needs both the figure and the measure, and it fills the path
    // that is returned on success.
    if (!figure || !measure || !measure->LocateFigura(path, *figure))
        return std::nullopt;
    return path;
}

}  // namespace

const char* GetXMLType(const Alterazione& accidental)
{
    return NameOf(kAccidentals, accidental.GetKind());
}

std::string XMLOffsets(const DrawObject& symbol)
{
    return FormatOffsets(symbol.Displacements(), "");
}

std::string XMLEndOffsets(const IntEsteso& spanner)
{
    // The "R" follows the axis, giving names that end in DXR or DYR, so the end's offsets can
    // stand in one tag with those of the start.
    return FormatOffsets(spanner.EndDisplacements(), "R");
}

void WriteXML(std::string& out, const Indicazione& sign)
{
    out += FormatSign(sign);
}

bool WriteHorizontal(std::string& out, const IntEsteso& spanner, const char* type)
{
    const std::optional<SelectionPath> start = LocateEnd(spanner, 1);
    const std::optional<SelectionPath> end = LocateEnd(spanner, 2);
    // Both ends are located before the first character is appended, so a false answer leaves `out`
    // as it was.
    if (!start || !end)
        return false;
    out += Format(R"(<horizontal ID="%d" TYPE="%s" UPDOWN="%s" )", spanner.GetId(), type,
                  NameOf(kSides, spanner.GetUpDown()));
    if (spanner.GetKind() == Kind::CambioRit) {
        const char reference = static_cast<const CambioRit&>(spanner).GetRefChar();
        // A single character has no terminating zero, so it is passed by address with a length of
        // 1. It may be one that XML reserves, hence the escaping.
        out += Format(R"(REFNUMBER="%s" )", XmlEscape({&reference, 1}));
    } else if (spanner.GetKind() == Kind::LegatQuadra) {
        const auto& tuplet = static_cast<const LegatQuadra&>(spanner);
        // The attribute has the opposite sense of the stored flag: a tuplet whose GetTupleLine is
        // true gets the name for false.
        out += Format(R"(TUPLENUMBER="%d" TUPLELINE="%s" )", tuplet.GetTupleNumber(),
                      NameOf(kTruths, !tuplet.GetTupleLine()));
    }
    out += XMLOffsets(spanner) + " " + XMLEndOffsets(spanner);
    // The two knots are written only for a slur that was shaped by hand; without them the element
    // has no shape of its own.
    if (spanner.GetKind() == Kind::Legatura) {
        if (const auto& slur = static_cast<const Legatura&>(spanner); slur.HasUserShape())
            out += Format(R"( KNOT1="%f" KNOT2="%f")", slur.GetShape().k1, slur.GetShape().k2);
    }
    // The addresses carry no mark of which end they are, so their order tells: the start first,
    // then the end.
    out += ">" + FormatAddress(*start) + FormatAddress(*end) + "</horizontal>";
    return true;
}

void WriteXML(std::string& out, const IntEsteso& spanner)
{
    // A spanner that the format has no name for, as an octave line of no known type, is left out.
    if (const char* type = GetSpannerName(spanner); *type)
        WriteHorizontal(out, spanner, type);
}

}  // namespace partora::xml
