#include "base/text.h"
#include "symbols/barra.h"
#include "xmlscore/names.h"
#include "xmlscore/symbol_reader.h"
#include "xmlscore/symbolic_handler.h"

namespace partora::xml {
namespace {

void SetSign(Element element, Battuta& measure, MeasureSlot slot, std::unique_ptr<DrawObject> sign)
{
    ReadOffsets(element, *sign);
    measure.SetSign(slot, std::move(sign));
}

void ReadJustification(Element element, Battuta& measure)
{
    for (const auto& [slot, name] : kLayouts) {
        const std::string prefix = name;
        measure.justification[slot] = {
            ValueOf(kJustifications, element.Text(prefix + "TYPE")).value_or(JustificationType::NotSet),
            element.Real(prefix + "JUST", kWidestSpacing)};
        measure.lineBreak[slot] = element.IsTrue(prefix + "LINEBREAK");
    }
}

void ReadLabel(Element element, Battuta& measure)
{
    if (const auto kind = ValueOf(kLabels, element.Text("TYPE"))) {
        SetSign(element, measure, kind == Kind::Lettera ? MeasureSlot::Label : MeasureSlot::SegnoOrCoda,
                std::make_unique<Riferimento>(*kind, element.AllContent()));
    }
}

/// Each jump element gives the measure its jump text, and one that makes none leaves it without.
void ReadJump(Element element, Battuta& measure)
{
    const std::string& type = element.Text("TYPE");
    if (type == "TEXT")
        return SetSign(element, measure, MeasureSlot::Jump,
                       std::make_unique<Riferimento>(Kind::TSalto, element.AllContent()));
    if (type == "DC" || type == "DS" || type == "DCAS")
        element.Report("TYPE");
    measure.SetSign(MeasureSlot::Jump, nullptr);
}

/// A clef or key signature of the staff whose header was named last.
void ReadHeaderSign(Element element, Intestazione& staff)
{
    if (element.Name() == "clef") {
        // A clef that the format does not have sets none, and the staff keeps the one it starts with.
        if (const auto clef = ClefFromType(element.Text("TYPE")))
            staff.GetChiave().SetClef(*clef);
        staff.GetChiave().SetSmall(element.Text("SIZE") == "SMALL");
    } else {
        staff.SetTipoArmatura(KeyFromType(element.Text("TYPE")));
    }
}

std::optional<Meter> ReadMeter(Element element)
{
    const std::string& type = element.Text("TYPE");
    if (type == "C" || type == "CSLASH")
        return Meter::FromText(type == "C" ? "c" : "C");
    if (type != "FRACTION") {
        XMLSymbolicHandler::ReportNotImplemented(element.Name(), "type", type);
        return std::nullopt;
    }
    std::string text = element.Text("NUMERATOR") + "/" + element.Text("DENOMINATOR");
    if (!element.Text("TIMENUMERATOR").empty() && !element.Text("TIMEDENOMINATOR").empty()) {
        text = ReplaceAll(text, "+", Meter::kPlus) + Meter::kCompoundSeparator + element.Text("TIMENUMERATOR") + "/" +
               element.Text("TIMEDENOMINATOR");
    }
    const std::optional<Meter> meter = Meter::FromText(text);
    if (!meter)
        element.Report("NUMERATOR");
    return meter;
}

void ReadTimeSignature(Element element, Battuta& measure)
{
    const Meter meter = ReadMeter(element).value_or(measure.GetMeter());
    for (int staff = 0; staff < measure.GetNumPentagrammi(); ++staff) {
        Intestazione& header = measure.GetIntestazione(staff);
        header.SetMeter(meter);
        header.SetTimeDisplay(ValueOf(kTimeDisplays, element.Text("STATUS")).value_or(TimeDisplay::Automatic));
    }
}

void ReadScansion(Element element, Battuta& measure)
{
    SetSign(element, measure, MeasureSlot::Scansion, std::make_unique<Scansione>(element.Int("NBEATS")));
}

void ReadTempoMark(Element element, Battuta& measure)
{
    // Without a NOTETYPE there is no metronome mark; a value that names no note, "BREVE" among them, gives none either.
    std::optional<Metronomo> metronome;
    if (const auto beat = element.Text("NOTETYPE").empty() ? std::nullopt : element.Choice("NOTETYPE", kNoteValues))
        metronome = Metronomo{*beat, element.Int("DOTS") != 0, element.Int("VALUE")};
    SetSign(element, measure, MeasureSlot::TempoMark,
            std::make_unique<Movimento>(element.Text("MOVEMENTTEXT"), metronome));
}

void ReadBarLine(Element element, Battuta& measure)
{
    const auto kind = element.Choice("TYPE", kBarXMLTypes);
    const LineStyle style = ValueOf(kBarLineStyles, element.Text("LINETYPE")).value_or(LineStyle::Solid);
    if (kind)
        measure.ChangeBarra(kind == Kind::BSingola ? Barra(*kind, style, element.IsTrue("REPEAT")) : Barra(*kind));
}

constexpr Named<void (*)(Element, Battuta&)> kMeasureChildren[] = {
    {ReadJustification, "justification"},
    {ReadTimeSignature, "timesignature"},
    {ReadBarLine, "barline"},
    {ReadLabel, "label"},
    {ReadJump, "jump"},
    {ReadScansion, "beatscan"},
    {ReadTempoMark, "metronome"},
};

int LayerNumber(Element layer)
{
    const int number = layer.Int("NUMBER");
    if (number < 1 || number > kMostLayers)
        throw XmlStop{Format("a measure has no layer %d", number)};
    return number;
}

bool BelongsToMeasure(const std::string& name)
{
    return ValueOf(kMeasureChildren, name) || name == "header" || name == "clef" || name == "keysignature" ||
           name == "layer";
}

bool IsFigure(const std::string& name)
{
    static constexpr std::string_view kFigures[] = {
        "note", "rest", "chord", "beam", "changeclef", "changekeysignature", "anchorage", "repetition",
    };
    return std::ranges::find(kFigures, name) != std::end(kFigures);
}

/// Hands `read` what belongs to the measure among `elements` and within them, in file order: signs and layers, and
/// the figures that stand within another figure, which follow it. The figures of a beam, `members` of one, are its own,
/// also where another program wraps them.
template <class Read>
void ReadMeasureSignsWithin(const std::vector<XmlElement>& elements, bool members, const Read& read)
{
    for (const XmlElement& inner : elements) {
        if (inner.name == "measure")
            continue;
        if (BelongsToMeasure(inner.name) || (!members && IsFigure(inner.name)))
            read(Element(inner));
        else
            ReadMeasureSignsWithin(inner.children, inner.name == "beam" || (members && !IsScoreElement(inner.name)),
                                   read);
    }
}

}  // namespace

std::optional<Kind> ClefFromType(const std::string& type)
{
    const auto clef = ValueOf(kClefs, type);
    if (!clef)
        XMLSymbolicHandler::ReportNotImplemented("clef", "TYPE", type);
    return clef;
}

int KeyFromType(const std::string& type)
{
    const auto key = IndexOfName(kKeys, type);
    if (!key)
        XMLSymbolicHandler::ReportNotImplemented("keysignature", "type", type);
    return key.value_or(0);
}

bool IsMeasureContent(std::string_view name)
{
    const std::string text(name);
    return BelongsToMeasure(text) || IsFigure(text) || name == "userspacing";
}

std::unique_ptr<Battuta> ReadMeasure(Element element, int staves, FileAddresses& addresses, int& layer,
                                     const std::vector<Element>& before, const std::vector<Element>& after)
{
    const int own = element.Int("NUMBEROFSTAFFS");
    auto measure = std::make_unique<Battuta>(own < 1 ? staves : own);
    staves = measure->GetNumPentagrammi();
    if (const auto bar = element.Text("BARLINE").empty() ? std::nullopt : element.Choice("BARLINE", kBarXMLTypes))
        measure->ChangeBarra(Barra(*bar));

    // The staff of the header named last: each header names the next. What the measure's own elements hold, and what
    // belongs to the measure within a figure (another figure too), is read as if it stood in the measure.
    int staff = -1;
    MeasureNumbers numbers;
    const auto read = [&](const Element child, const auto& self) -> void {
        const std::string& name = child.Name();
        if (name == "measure")
            return;
        if (name == "clef" || name == "keysignature") {
            // One before the first header, or beyond the staves, has no staff to go to.
            if (staff >= 0 && staff < staves)
                ReadHeaderSign(child, measure->GetIntestazione(staff));
            return;
        }
        const auto reader = ValueOf(kMeasureChildren, name);
        if (reader || name == "header" || name == "layer") {
            if (reader)
                (*reader)(child, *measure);
            else if (name == "header")
                ++staff;
            else  // the layer of the figures that follow, within it and after it, until another is named
                layer = LayerNumber(child);
            for (const Element inner : child.ScoreChildren())
                self(inner, self);
            return;
        }
        ReadIntoLayer({child}, *measure, element.Int("ID"), layer, addresses, numbers);
        ReadMeasureSignsWithin(child.Children(), name == "beam", [&](const Element sign) { self(sign, self); });
    };
    for (const std::vector<Element>& children : {before, element.ScoreChildren(), after}) {
        for (const Element child : children)
            read(child, read);
    }
    for (int index = 0; index < kMostLayers; ++index)
        numbers[index].Finish(*measure, index);
    measure->ArrangeLayers();
    return measure;
}

}  // namespace partora::xml
