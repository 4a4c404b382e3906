/*
 * Appends a measure, or a list of them, to a string as XML in a fixed order: justification,
 * reference signs, the headers of the staves, the time signature, beat scansion, tempo mark,
 * layers and bar line. The helpers add to the same string and keep no state, so the order of the
 * calls is the order of the elements. The exported functions answer with a character count for
 * what they closed last. Words for kinds and styles come from the shared name tables.
 */
#include "base/text.h"
#include "base/xml/xml_element.h"
#include "xmlscore/names.h"
#include "xmlscore/symbol_writer.h"

namespace partora::xml {
namespace {

void WriteJustification(std::string& out, const Battuta& measure)
{
    // The element is written even when no layout has a setting. The prefix goes before both
    // attribute names: a linear justification of 1.5 for Main gives MAINTYPE as LINEAR and
    // MAINJUST as 1.500000.
    out += "<justification ";
    for (const auto& [slot, prefix] : kLayouts) {
        const Justification& justification = measure.justification[slot];
        if (justification.type != JustificationType::NotSet) {
            out += Format(R"(%sTYPE="%s" %sJUST="%f" )", prefix, NameOf(kJustifications, justification.type), prefix,
                          justification.value);
        }
    }
    // A layout without a break gets no attribute; there is no FALSE form.
    for (const LayoutSlot slot : kLayoutSlots) {
        if (measure.lineBreak[slot])
            out += Format(R"(%sLINEBREAK="TRUE" )", NameOf(kLayouts, slot));
    }
    out += "/>";
}

void WriteReferences(std::string& out, const Battuta& measure)
{
    if (const DrawObject* sign = measure.GetSign(MeasureSlot::SegnoOrCoda))
        out += Format(R"(<label TYPE="%s" %s/>)", NameOf(kLabels, sign->GetKind()), XMLOffsets(*sign));
    // Both slots carry free text, so the type is fixed as TEXT and the words go between the tags,
    // escaped. A segno or coda is told by its type alone.
    for (const auto& [slot, tag] : {std::pair(MeasureSlot::Label, "label"), std::pair(MeasureSlot::Jump, "jump")}) {
        if (const DrawObject* sign = measure.GetSign(slot)) {
            out += Format(R"(<%s TYPE="TEXT" %s>%s</%s>)", tag, XMLOffsets(*sign), XmlEscape(measure.GetSignText(slot)),
                          tag);
        }
    }
}

}  // namespace

int SaveXML(std::string& out, const Intestazione& header)
{
    const Chiave& clef = header.GetChiave();
    out += Format(R"(<header><clef TYPE="%s"%s/><keysignature TYPE="%s"/>)", NameOf(kClefs, clef.GetKind()),
                  clef.IsSmall() ? R"( SIZE="SMALL")" : "", KeyType(header.GetTipoArmatura()));
    return Put(out, "</header>");
}

int SaveXML(std::string& out, const Meter& meter, TimeDisplay display)
{
    // The element is one single tag, so the answer is its whole length; the string may already
    // hold other elements before this point.
    const std::size_t start = out.size();
    out += "<timesignature ";
    if (meter.symbol) {
        // A symbol is written without its numbers: numerator 4 becomes C, and any other, such as
        // 2, becomes CSLASH.
        out += meter.numerator == 4 ? R"(TYPE="C" )" : R"(TYPE="CSLASH" )";
    } else if (meter.shown.empty()) {
        out += Format(R"(TYPE="FRACTION" NUMERATOR="%d" DENOMINATOR="%d" )", meter.numerator, meter.denominator);
    } else {
        // What is shown may differ from what is counted. With numerator 5, denominator 8 and a
        // shown text of 3, kPlus, 2/8, NUMERATOR is 3+2 and DENOMINATOR is 8, while TIMENUMERATOR
        // is 5 and TIMEDENOMINATOR is 8.
        const std::string shown = ReplaceAll(meter.shown, Meter::kPlus, "+");
        const auto halves = Split(shown, '/');
        out += Format(R"(TYPE="FRACTION" NUMERATOR="%s" DENOMINATOR="%s" TIMENUMERATOR="%d" TIMEDENOMINATOR="%d" )",
                      XmlEscape(halves.front()), XmlEscape(halves.back()), meter.numerator, meter.denominator);
    }
    if (display != TimeDisplay::Automatic)
        out += Format(R"(STATUS="%s" )", NameOf(kTimeDisplays, display));
    out += "/>";
    return static_cast<int>(out.size() - start);
}

namespace {

void WriteTempoMark(std::string& out, const Movimento& mark)
{
    out += Format(R"(<metronome MOVEMENTTEXT="%s" %s )", XmlEscape(mark.GetText()), XMLOffsets(mark));
    // Without a metronome the element holds just the text and the offsets.
    if (const auto& metronome = mark.GetMetronomo()) {
        // A mark that has no note yet counts as a breve; one of another kind as a whole note.
        const char* beat = metronome->GetNota() ? NameOf(kNoteValues, metronome->GetBeat()) : "BREVE";
        out += Format(R"( NOTETYPE="%s" DOTS="%d" VALUE="%d" )", *beat ? beat : "D1", metronome->IsDotted(),
                      metronome->GetNumero());
    }
    out += "/>";
}

void WriteBarLine(std::string& out, const Barra& bar)
{
    out += Format(R"(<barline TYPE="%s")", bar.GetXMLType());
    // Line style and repeat are written for BSingola alone, and a solid line goes without saying.
    if (bar.GetKind() == Kind::BSingola && bar.GetLineType() != LineStyle::Solid)
        out += Format(R"( LINETYPE="%s")", NameOf(kBarLineStyles, bar.GetLineType()));
    if (bar.GetKind() == Kind::BSingola && bar.HasRepeatSign())
        out += R"( REPEAT="TRUE")";
    out += "/>";
}

}  // namespace

int SaveXML(std::string& out, const Battuta& measure, const LinkTranslation& translate)
{
    const int staves = measure.GetNumPentagrammi();
    // A measure of one staff in a part of more says so, as a reader gives a measure without a count its part's.
    const bool fewer = measure.GetSpartito() && staves < measure.GetSpartito()->GetNumPentagrammi();
    // A lone staff in a part of two gives NUMBEROFSTAFFS 1; in a part of one, or in a measure that
    // belongs to no part, the attribute is left out.
    out += Format(R"(<measure PROGRESSIVE="%d" ID="%d"%s>)", measure.Position(), measure.Key(),
                  staves > 1 || fewer ? Format(R"( NUMBEROFSTAFFS="%d")", staves) : "");
    WriteJustification(out, measure);
    WriteReferences(out, measure);
    for (int staff = 0; staff < staves; ++staff)
        SaveXML(out, measure.GetIntestazione(staff));
    // The headers carry no staff number, so their order from staff 0 tells them apart. The time
    // signature is written once, from the header of staff 0.
    SaveXML(out, measure.GetIntestazione(0).GetMeter(), measure.GetIntestazione(0).GetTimeDisplay());
    // The cast is unchecked and relies on this slot holding a Scansione or nothing; a null sign
    // stays null and is skipped.
    if (const auto* scansion = static_cast<const Scansione*>(measure.GetSign(MeasureSlot::Scansion)))
        out += Format(R"(<beatscan NBEATS="%d" %s/>)", scansion->GetBeats(), XMLOffsets(*scansion));
    if (const Movimento* mark = measure.GetMovimento())
        WriteTempoMark(out, *mark);
    for (const Layer& layer : measure.GetLayers())
        WriteLayer(out, layer, translate);
    WriteBarLine(out, measure.GetBarra());
    return Put(out, "</measure>");
}

int SaveXML(std::string& out, const ListaBattute& measures, const LinkTranslation& translate)
{
    // The answer is that of the last measure, not a sum, and 0 for an empty list.
    int last = 0;
    for (const Battuta& measure : measures)
        last = SaveXML(out, measure, translate);
    return last;
}

}  // namespace partora::xml
