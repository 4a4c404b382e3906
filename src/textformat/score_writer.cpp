#include "base/text.h"
#include "core/score/figure_address.h"
#include "symbols/legat_quadra.h"
#include "textformat/keywords.h"
#include "textformat/score_text.h"
#include "textformat/symbol_text.h"

#include <utility>

namespace partora {
namespace vds {
namespace {

constexpr const char* kLevel = "LVL 1 REL 2 \n";

/// A sum is written as its terms when they say the same as what is counted.
std::string FormatMeter(const Meter& meter)
{
    if (meter.symbol)
        return Format("TEM %s\n", NameOf(kMeterSymbols, meter.ToText()));
    const auto halves = Split(meter.shown, '/');
    const auto terms = Split(halves.front(), Meter::kPlus[0]);
    long sum = 0;
    for (const std::string_view term : terms)
        sum += LeadingInt(term);
    const bool addsUp = terms.size() <= kMostMeterTerms && std::ranges::all_of(terms, LeadingInt) &&
                        sum == meter.numerator && LeadingInt(halves.back()) == meter.denominator;
    return Format("TEM %s/%d\n",
                  addsUp ? ReplaceAll(halves.front(), Meter::kPlus, "@") : std::to_string(meter.numerator),
                  meter.denominator);
}

std::string FormatHeader(const Intestazione& header, const std::string& indent)
{
    return indent + FormatClef(header.GetChiave()) + indent + FormatKey(header.GetTipoArmatura()) + indent +
           FormatMeter(header.GetMeter());
}

std::string FormatTypeAndValue(const Justification& justification)
{
    const bool linear = justification.type == JustificationType::Linear;
    return Format(" %s %f", NameOf(kJustifications, linear ? justification.type : JustificationType::Logarithmic),
                  justification.value);
}

bool IsJustified(const Battuta& measure, ViewKind view)
{
    return measure.justification[GetLayoutSlot(ViewScope::FullScore, view)].type != JustificationType::NotSet ||
           measure.justification[GetLayoutSlot(ViewScope::Part, view)].type != JustificationType::NotSet;
}

/// `before` is the measure read just before it, in its part or at the end of the part before.
std::string FormatJustification(const Battuta& measure, ViewKind view, const Battuta* before)
{
    const Justification& main = measure.justification[GetLayoutSlot(ViewScope::FullScore, view)];
    const Justification& part = measure.justification[GetLayoutSlot(ViewScope::Part, view)];
    const bool hasPart = part.type != JustificationType::NotSet;
    if (!IsJustified(measure, view)) {
        // The reader gives a measure without "PRNG" the print justification of the one before, and one with "PRNG"
        // alone none.
        return view == ViewKind::Print && before && IsJustified(*before, view) ? " PRNG \n" : "";
    }
    return Format("%s\tJT%s %s\n", view == ViewKind::Print ? " PRNG " : "", FormatTypeAndValue(main),
                  hasPart ? FormatTypeAndValue(part) + " " : "");
}

std::string FormatMeasureSigns(const Battuta& measure)
{
    std::string text;
    if (const NumBattuta* number = measure.GetNumBattuta())
        text += Format("\tNMM %d\n", number->GetNumber());
    if (const auto* scansion = static_cast<const Scansione*>(measure.GetSign(MeasureSlot::Scansion)))
        text += Format("\tSCN %d\n", scansion->GetBeats());
    for (const auto& [slot, keyword] : {std::pair(MeasureSlot::Label, "LET"), std::pair(MeasureSlot::Jump, "JMP")}) {
        if (measure.GetSign(slot))
            text += Format("\t%s %s\n", keyword, Quote(measure.GetSignText(slot)));
    }
    if (const Movimento* mark = measure.GetMovimento()) {
        text += "\tMOV(" + Quote(mark->GetText());
        // A mark whose note is not yet chosen has nothing that the format could carry.
        if (const auto& metronome = mark->GetMetronomo(); metronome && metronome->GetNota())
            text += Format(",%s,%s,%d", NameOf(kNoteValues, metronome->GetBeat()),
                           NameOf(kTruths, metronome->IsDotted()), metronome->GetNumero());
        text += ")\n";
    }
    return text;
}

std::string FormatMeasure(const Battuta& measure, TextForm form, const Battuta* before = nullptr)
{
    const char* indent = form == TextForm::File ? "\t" : "";
    const PageTurnNumbers& turn = measure.pageTurn;
    std::string text = Format("BM %d,%d\n%sNP %d,%d,%d\n", measure.Position(), measure.Key(), indent, turn.line,
                              turn.lectern, turn.third);
    const Justification& current = measure.justification[GetLayoutSlot(ViewScope::FullScore, CurView().CurViewKind)];
    if (form == TextForm::File)
        text += FormatJustification(measure, ViewKind::Computer, before) +
                FormatJustification(measure, ViewKind::Print, before);
    else if (current.type != JustificationType::NotSet)
        text += "\tJT" + FormatTypeAndValue(current) + "\n";

    for (int staff = 0; staff < (form == TextForm::File ? measure.GetNumPentagrammi() : 1); ++staff)
        text += (staff > 0 ? ";" : "") + FormatHeader(measure.GetIntestazione(staff), indent);
    text += FormatMeasureSigns(measure);
    for (const Layer& layer : measure.GetLayers())
        text += FormatLayer(layer, form);
    return text + Format("%sBL %s\nEM\n", indent, NameOf(kBarLines, measure.GetBarra().GetKind()));
}

std::string FormatSpannerKind(const IntEsteso& spanner)
{
    const Kind kind = spanner.GetKind();
    const auto variant = [&] { return static_cast<const LineSpanner&>(spanner).GetVariant(); };
    std::string text = NameOf(kSpanners, {kind, kind == Kind::Forcella ? variant() : 0});
    if (kind == Kind::CambioRit)
        text += Format(",%c", IsDigit(static_cast<char>(variant())) ? variant() : '0');
    if (kind == Kind::LegatQuadra) {
        const auto& tuplet = static_cast<const LegatQuadra&>(spanner);
        text += Format(",%d%s", tuplet.GetTupleNumber(), tuplet.GetTupleLine() ? " NOL " : "");
    }
    return text;
}

std::string FormatAddress(const Figura& figure)
{
    const auto [measure, layer, numbers] = FigureAddress::Of(figure);
    return Format("(%d,%d,%d,%d,%d)", measure, layer, numbers[0], numbers[1], numbers[2]);
}

std::string FormatSpanner(const IntEsteso& spanner, TextForm form)
{
    const char* side = NameOf(kSides, spanner.GetUpDown());
    const std::string start = FormatAddress(*spanner.GetStartFigure());
    const std::string end = FormatAddress(*spanner.GetEndFigure());
    if (form == TextForm::Measure)
        return Format("BI %d\n%s,%s\nST%s\nEND%s\nEI\n", spanner.GetId(), FormatSpannerKind(spanner), side, start, end);

    const char* gap = spanner.GetKind() == Kind::Forcella ? "  " : " ";
    const std::string style = HasLineStyle(spanner.GetKind()) ? Format(" %d ", spanner.GetLineStyle()) : "";
    return Format("BI %d  %s%s,%s%sST%s%sEND%s EI\n", spanner.GetId(), FormatSpannerKind(spanner), style, side, gap,
                  start, gap, end);
}

/// `before` is the last measure of the part before it, and becomes its own last.
std::string FormatPart(const Spartito& part, const Battuta*& before)
{
    std::string text = Format("BPR %d\n%s%s\n", part.GetNumPentagrammi(), kLevel, Quote(part.GetNome()));
    for (const Battuta& measure : part.GetMeasures())
        text += FormatMeasure(measure, TextForm::File, std::exchange(before, &measure));
    for (const IntEsteso& spanner : part.GetSpanners())
        text += FormatSpanner(spanner, TextForm::File);
    text += "EPR\n";
    return text;
}

/// A spanner that merely passes through the measure is not part of its text.
bool StartsOrEndsIn(const IntEsteso& spanner, const Battuta& measure)
{
    const Kind kind = spanner.GetKind();
    return (spanner.GetStartFigure()->GetBattuta() == &measure || spanner.GetEndFigure()->GetBattuta() == &measure) &&
           kind != Kind::Bend && kind != Kind::PedaleFinoA && kind != Kind::TrilloOnda;
}

}  // namespace
}  // namespace vds

std::vector<std::pair<std::string, std::string>> WriteVDS(const ScoreContent& score, const std::string& fileName)
{
    std::vector<std::pair<std::string, std::string>> files;
    std::string main = Format("BP\nFRM VELTA\n%sSCAL 10\nDIMS 15\nDIMF 15\n", vds::kLevel);
    const Battuta* before = nullptr;
    for (const Spartito& part : score.parts) {
        files.emplace_back(Format("%d.%s", part.GetNumero(), fileName), vds::FormatPart(part, before));
        main += "SRC " + files.back().first + "\n";
    }
    // The reader numbers the parts in their order.
    const auto place = [&](const Handle<Spartito>& part) { return score.parts.IndexOf(part.Get()) + 1; };
    for (const Parentesi& bracket : score.brackets)
        main += Format("BRA %s (%d,%d) %d\n", NameOf(vds::kBrackets, bracket.GetKind()), place(bracket.upper),
                       place(bracket.lower), bracket.number);
    files.emplace_back(fileName, main + "EP\n");
    return files;
}

std::string WriteVDSMeasure(const Battuta& measure, const Spartito& target)
{
    std::string text = Format("%s,%d\n", vds::Quote(target.GetNome()), target.GetNumero());
    text += vds::FormatMeasure(measure, vds::TextForm::Measure);
    for (const IntEsteso& spanner : measure.GetSpartito()->GetSpanners()) {
        if (vds::StartsOrEndsIn(spanner, measure))
            text += vds::FormatSpanner(spanner, vds::TextForm::Measure);
    }
    return text;
}

}  // namespace partora
