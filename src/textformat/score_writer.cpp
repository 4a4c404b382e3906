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

std::string FormatHeader(const Intestazione& header, const char* indent)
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

/// The room that the user gave a layer in the print view, which would be lost without "SLYPV".
bool HasPrintSpacing(const PerLayout<Spacing>& offsets)
{
    return offsets[LayoutSlot::PrintMain].user != 0 || offsets[LayoutSlot::PrintPart].user != 0;
}

/// A layer that the model keeps only because a later one is used is not written.
bool IsWritten(const Layer& layer)
{
    const PerLayout<Spacing>& offsets = layer.Offsets();
    return layer.GetIndex() == 0 || !layer.IsEmpty() || offsets[LayoutSlot::Main].user != 0 ||
           offsets[LayoutSlot::Part].user != 0 || HasPrintSpacing(offsets);
}

std::string FormatLayers(const Battuta& measure, TextForm form)
{
    std::string text;
    for (const Layer& layer : measure.GetLayers()) {
        if (!IsWritten(layer))
            continue;
        const PerLayout<Spacing>& offsets = layer.Offsets();
        const std::string print = HasPrintSpacing(offsets) ? " SLYPV " + FormatSpacing(offsets[LayoutSlot::PrintMain],
                                                                                       offsets[LayoutSlot::PrintPart])
                                                           : "";
        text += Format("%sLAYER %d SLY %s%s\n", form == TextForm::File ? "\t\t" : "", layer.GetIndex() + 1,
                       FormatSpacing(offsets[LayoutSlot::Main], offsets[LayoutSlot::Part]), print);
        text += form == TextForm::File ? WriteVDS(layer) : WriteVDSText(layer);
    }
    return text;
}

/// A dashed single bar line has the word that the reader takes for it; a dotted one has none.
const char* BarLineWord(const Barra& bar)
{
    return bar.GetKind() == Kind::BSingola && bar.GetLineType() == LineStyle::Dashed ? "DASHED"
                                                                                     : NameOf(kBarLines, bar.GetKind());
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

    if (form == TextForm::File) {
        for (int staff = 0; staff < measure.GetNumPentagrammi(); ++staff)
            text += (staff > 0 ? ";" : "") + WriteVDS(measure.GetIntestazione(staff));
    } else {
        text += WriteVDSText(measure.GetIntestazione(0));
    }
    text += FormatMeasureSigns(measure) + FormatLayers(measure, form);
    return text + Format("%sBL %s\nEM\n", indent, BarLineWord(measure.GetBarra()));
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

/// Each end lies in the measure that the spanner holds for it.
bool IsLocated(const IntEsteso& spanner)
{
    SelectionPath path;
    const auto located = [&](int which, const Figura* figure) {
        const Battuta* measure = spanner.GetBattEstremo(which);
        return figure && measure && measure->LocateFigura(path, *figure);
    };
    return located(1, spanner.GetStartFigure()) && located(2, spanner.GetEndFigure());
}

std::string FormatSpanner(const IntEsteso& spanner, TextForm form)
{
    if (!IsLocated(spanner))
        return {};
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

bool StartsOrEndsIn(const IntEsteso& spanner, MeasureKey measure)
{
    const auto in = [&](int which) {
        const Battuta* end = spanner.GetBattEstremo(which);
        return end && end->Key() == measure;
    };
    return in(1) || in(2);
}

/// `before` is the measure written last, and becomes the last of these.
std::string FormatMeasures(const ListaBattute& measures, const Battuta*& before)
{
    std::string text;
    for (const Battuta& measure : measures)
        text += FormatMeasure(measure, TextForm::File, std::exchange(before, &measure));
    return text;
}

/// `before` is the last measure of the part before it, and becomes its own last. The reader takes no part without a
/// measure: one that has none is written with the empty measure that a part read without any is given.
std::string FormatPart(const Spartito& part, const Battuta*& before)
{
    std::string text = Format("BPR %d\n%s%s\n", part.GetNumPentagrammi(), kLevel, Quote(part.GetNome()));
    if (part.GetNumBattute() > 0) {
        text += FormatMeasures(part.GetMeasures(), before);
    } else {
        // The blank measure has no print justification: what follows it is written as if after none.
        const Spartito blank(part.GetNumPentagrammi());
        text += FormatMeasures(blank.GetMeasures(), before);
        before = nullptr;
    }
    return text + WriteVDS(part.GetSpanners()) + "EPR\n";
}

}  // namespace
}  // namespace vds

std::vector<std::pair<std::string, std::string>> WriteVDS(const ScoreContent& score, const std::string& fileName)
{
    // The reader takes no score without a part: one that has none is written with the empty part that a score read
    // without any is given.
    ListaSpartiti blank;
    if (score.parts.IsEmpty())
        blank.Init();
    std::vector<std::pair<std::string, std::string>> files =
        WriteVDS(score.parts.IsEmpty() ? blank : score.parts, fileName);
    std::string main = Format("BP\nFRM VELTA\n%sSCAL 10\nDIMS 15\nDIMF 15\n", vds::kLevel);
    for (const auto& [name, text] : files)
        main += "SRC " + name + "\n";
    files.emplace_back(fileName, main + WriteVDS(score.brackets, score.parts) + "EP\n");
    return files;
}

std::vector<std::pair<std::string, std::string>> WriteVDS(const ListaSpartiti& parts, const std::string& fileName)
{
    std::vector<std::pair<std::string, std::string>> files;
    const Battuta* before = nullptr;
    for (const Spartito& part : parts)
        files.emplace_back(Format("%d.%s", part.GetNumero(), fileName), vds::FormatPart(part, before));
    return files;
}

std::string WriteVDS(const ListaParentesi& brackets, const ListaSpartiti& parts)
{
    std::string text;
    for (const Parentesi& bracket : brackets)
        text += WriteVDS(bracket, parts);
    return text;
}

std::string WriteVDS(const Parentesi& bracket, const ListaSpartiti& parts)
{
    // The reader numbers the parts in their order. The file counts brackets from 0 in the order they were added,
    // where the score counts them from 1.
    const auto place = [&](const Handle<Spartito>& part) { return parts.IndexOf(part.Get()) + 1; };
    return Format("BRA %s (%d,%d) %d\n", NameOf(vds::kBrackets, bracket.GetKind()), place(bracket.upper),
                  place(bracket.lower), bracket.number - 1);
}

std::string WriteVDS(const Spartito& part)
{
    const Battuta* before = nullptr;
    return vds::FormatPart(part, before);
}

std::string WriteVDS(const ListaBattute& measures)
{
    const Battuta* before = nullptr;
    return vds::FormatMeasures(measures, before);
}

std::string WriteVDS(const Battuta& measure)
{
    const Spartito* owner = measure.GetSpartito();
    return vds::FormatMeasure(measure, vds::TextForm::File,
                              owner ? owner->GetMeasures().At(measure.Position() - 1) : nullptr);
}

std::string WriteVDSText(const Battuta& measure)
{
    return vds::FormatMeasure(measure, vds::TextForm::Measure);
}

std::string WriteVDS(const Intestazione& header)
{
    return vds::FormatHeader(header, "\t");
}

std::string WriteVDSText(const Intestazione& header)
{
    return vds::FormatHeader(header, "");
}

std::string WriteVDS(const ListaIntEst& spanners)
{
    std::string text;
    for (const IntEsteso& spanner : spanners)
        text += WriteVDS(spanner);
    return text;
}

std::string WriteVDS(const IntEsteso& spanner)
{
    return vds::FormatSpanner(spanner, vds::TextForm::File);
}

std::string WriteVDSPart(const ListaIntEst& spanners, MeasureKey measure)
{
    std::string text;
    for (const IntEsteso& spanner : spanners)
        text += WriteVDSPart(spanner, measure);
    return text;
}

std::string WriteVDSPart(const IntEsteso& spanner, MeasureKey measure)
{
    const Kind kind = spanner.GetKind();
    if (kind == Kind::Bend || kind == Kind::PedaleFinoA || kind == Kind::TrilloOnda ||
        !vds::StartsOrEndsIn(spanner, measure))
        return {};
    return vds::FormatSpanner(spanner, vds::TextForm::Measure);
}

std::string WriteVDSMeasure(const Spartito& target, const Battuta& measure)
{
    return Format("%s,%d\n", vds::Quote(target.GetNome()), target.GetNumero()) + WriteVDSText(measure) +
           WriteVDSPart(measure.GetSpartito()->GetSpanners(), measure.Key());
}

}  // namespace partora
