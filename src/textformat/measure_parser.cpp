/*
 * Reads the text of a measure, and of the signs that span figures, from a ScoreLexer into score
 * objects. The grammar is fixed in order: an optional word that is absent leaves a default or
 * carried value, and an expected one has to be there. Clef and print spacing pass from measure to
 * measure through Carried. ReadNumbers bridges two numberings: Remember notes the figure numbers
 * as read, Collect pairs them with those that the finished measure bears, and Translate turns
 * addresses from the file into present ones, so the calls must come in that order.
 */
#include "base/text.h"
#include "core/error_manager.h"
#include "symbols/legat_quadra.h"
#include "symbols/legatura.h"
#include "textformat/keywords.h"
#include "textformat/symbol_parser.h"

#include <cstdio>
#include <limits>

namespace partora::vds {
namespace {

using Type = ScoreLexer::Type;

void ParsePageTurn(ScoreLexer& in, PageTurnNumbers& numbers)
{
    numbers.line = in.Integer();
    in.Expect(",");
    numbers.lectern = in.Integer();
    numbers.third = in.Accept(",") ? in.Integer() : 0;
}

void ParseJustification(ScoreLexer& in, Justification& main, Justification& part)
{
    const auto value = [&] { return std::clamp<double>(in.Number(), -kWidestSpacing, kWidestSpacing); };
    // Both are cleared before the test, so a text without "JT" resets them. That is also how a
    // "PRNG" with nothing behind it ends the carried print spacing.
    main = part = {};
    if (!in.Accept("JT"))
        return;
    main = {in.OneOf(kJustifications), value()};
    if (const auto type = in.Accept(kJustifications))
        part = {*type, value()};
}

Meter ParseMeter(ScoreLexer& in)
{
    if (const auto symbol = in.Accept(kMeterSymbols))
        return *Meter::FromText(*symbol);

    // Every meter that the model can hold reads back.
    constexpr int kHighest = Meter::kHighestValue;
    Meter meter{in.Integer(1, kHighest)};
    std::string terms = std::to_string(meter.numerator);
    int count = 1;
    for (; count < kMostMeterTerms && in.Accept("@"); ++count) {
        // The bound shrinks by what is summed so far, to keep the numerator within kHighest.
        // "3@2/8" gives numerator 5 and denominator 8.
        const int term = in.Integer(1, kHighest - meter.numerator);
        terms += Meter::kPlus + std::to_string(term);
        meter.numerator += term;
    }
    in.Expect("/");
    meter.denominator = in.Integer(1, kHighest);
    // Only a sum needs a text of its own, since the numerator alone no longer tells its terms.
    if (count > 1)
        meter.shown = Format("%s/%d", terms, meter.denominator);
    return meter;
}

/// `header` is one of the measure's, or one for a staff that it does not have, which takes the clef and the key of
/// its text and is then dropped.
void ParseHeader(ScoreLexer& in, Battuta& measure, Intestazione& header, Carried& carried)
{
    const bool named = in.Accept("CLEF");
    if (named) {
        carried.clef = in.OneOf(kClefs);
        carried.clefSmall = in.Accept(kClefSizes).value_or(false);
    }
    header.GetChiave().SetClef(carried.clef);
    header.GetChiave().SetSmall(carried.clefSmall);
    // The small size outlasts its own header by one: the next header without "CLEF" is still
    // small, the one after it is not. The carried clef itself stays until another is named.
    if (!named)
        carried.clefSmall = false;
    if (in.Accept("KS"))
        header.SetTipoArmatura(in.OneOf(kKeys));
    if (in.Accept("TEM")) {
        // The meter holds for the whole measure, so a header that names one, even a surplus one,
        // writes it to every staff. If two headers name one, the later wins.
        const Meter meter = ParseMeter(in);
        for (int each = 0; each < measure.GetNumPentagrammi(); ++each)
            measure.GetIntestazione(each).SetMeter(meter);
    }
}

std::unique_ptr<Movimento> ParseTempoMark(ScoreLexer& in)
{
    in.Expect("(");
    std::string text = in.String();
    std::optional<Metronomo> metronome;
    if (in.Accept(",")) {
        const Kind beat = in.OneOf(kNoteValues);
        in.Expect(",");
        const bool dotted = in.OneOf(kTruths);
        in.Expect(",");
        metronome.emplace(beat, dotted, in.Integer());
    }
    in.Expect(")");
    return std::make_unique<Movimento>(std::move(text), metronome);
}

void ParseMeasureSigns(ScoreLexer& in, Battuta& measure)
{
    // These numbers are read only to get past them.
    for (const char* shownNumber : {"NMM", "NME"}) {
        if (in.Accept(shownNumber))
            in.Integer();
    }
    if (in.Accept("SCN"))
        measure.SetSign(MeasureSlot::Scansion, std::make_unique<Scansione>(in.Integer()));
    if (in.Accept("LET")) {
        auto letter = std::make_unique<Riferimento>(Kind::Lettera);
        if (!letter->SetText(in.String()))
            std::printf("ERROR");
        measure.SetSign(MeasureSlot::Label, std::move(letter));
    }
    if (in.Accept("JMP"))
        measure.SetSign(MeasureSlot::Jump, std::make_unique<Riferimento>(Kind::TSalto, in.String()));
    if (in.Accept("MOV"))
        measure.SetSign(MeasureSlot::TempoMark, ParseTempoMark(in));
}

std::unique_ptr<IntEsteso> MakeSpanner(ScoreLexer& in, const SpannerType& type)
{
    switch (type.kind) {
    case Kind::None: return nullptr;
    case Kind::Legatura:
    case Kind::LegaturaValore: return std::make_unique<Legatura>(type.kind);
    // The variant is the first character of the number's decimal text, so 2 passes '2'.
    case Kind::CambioRit: in.Expect(","); return LineSpanner::Make(type.kind, std::to_string(in.Integer()).front());
    case Kind::LegatQuadra: {
        in.Expect(",");
        const int number = in.Integer(0, INT16_MAX);
        return std::make_unique<LegatQuadra>(number, !in.Accept("NOL"));
    }
    default: return LineSpanner::Make(type.kind, type.variant);
    }
}

FigureAddress ParseEnd(ScoreLexer& in, const char* keyword)
{
    in.Expect(keyword);
    in.Expect("(");
    const FigureAddress address = ParseAddress(in);
    in.Expect(")");
    return address;
}

}  // namespace

// Does not return. ParseMeasure relies on the exception, as it uses `measure` right after its
// catch block.
void StopForMemory(const char* className, const char* method)
{
    ReportError(ErrorArea::General, "EC_MEMORYFAULT", className, method);
    throw ParseStopped{};
}

ParsedMeasure ParseMeasure(ScoreLexer& in, int staves, Carried& carried, ReadNumbers& numbers)
{
    std::unique_ptr<Battuta> measure;
    try {
        measure = std::make_unique<Battuta>(staves);
    } catch (const std::bad_alloc&) {
        StopForMemory("Partitura", "Load()");
    }
    in.Expect("BM");
    // The first number is passed over; the second is the one that the result carries.
    in.Integer();
    in.Expect(",");
    const int number = in.Integer();
    if (in.Accept("NP"))
        ParsePageTurn(in, measure->pageTurn);

    ParseJustification(in, measure->justification[LayoutSlot::Main], measure->justification[LayoutSlot::Part]);
    if (in.Accept("PRNG"))
        ParseJustification(in, carried.printMain, carried.printPart);
    measure->justification[LayoutSlot::PrintMain] = carried.printMain;
    measure->justification[LayoutSlot::PrintPart] = carried.printPart;

    // A file may give a measure more headers than its part has staves.
    Intestazione spare;
    // One header is always read, and each further one needs a ";". The limit is tested before
    // Accept, so a ";" beyond kMostStaves stays unread.
    for (int staff = 0; staff == 0 || (staff < kMostStaves && in.Accept(";")); ++staff)
        ParseHeader(in, *measure, staff < staves ? measure->GetIntestazione(staff) : spare, carried);
    ParseMeasureSigns(in, *measure);

    in.Require(in.At("LAYER"));
    while (in.Accept("LAYER"))
        ParseLayer(in, *measure, measure->GetLayer(in.Integer(1, kMostLayers) - 1), numbers);
    in.Expect("BL");
    measure->ChangeBarra(in.Accept("DASHED") ? Barra(Kind::BSingola, LineStyle::Dashed) : Barra(in.OneOf(kBarLines)));
    in.Expect("EM");
    measure->ArrangeLayers();
    return {std::move(measure), number};
}

MeasureKey ParsedMeasure::Key() const
{
    // 1 to 65535 become keys. 0, negative numbers and, say, 70000 give None instead of wrapping
    // around in the cast.
    return number > 0 && number <= UINT16_MAX ? static_cast<MeasureKey>(number) : MeasureKey::None;
}

ParsedSpanner ParseSpanner(ScoreLexer& in)
{
    in.Expect("BI");
    const int id = in.Integer();
    SpannerType type = in.OneOf(kSpanners);
    std::unique_ptr<IntEsteso> spanner = MakeSpanner(in, type);
    // A bend must have a style number; other kinds with a line style may omit it and keep the
    // style of their kSpanners entry. Clamping keeps the cast within LineStyle.
    if (type.kind == Kind::Bend || (HasLineStyle(type.kind) && in.At(Type::Integer)))
        type.style = static_cast<LineStyle>(std::clamp(in.Integer(), 0, static_cast<int>(LineStyle::Dotted)));
    in.Expect(",");
    const bool above = in.OneOf(kSides);
    // For Kind::None there is no object, but its text is read to the end so that parsing can go on
    // behind it.
    if (spanner) {
        spanner->SetLineStyle(type.style);
        spanner->SetUpDown(above);
    }
    // The braces guarantee evaluation from left to right, so "ST" is read before "END".
    ParsedSpanner parsed{std::move(spanner), id, ParseEnd(in, "ST"), ParseEnd(in, "END")};
    in.Expect("EI");
    return parsed;
}

void ReadNumbers::Remember(const Figura& figure)
{
    Remember(figure, {}, 0);
}

void ReadNumbers::Remember(const Figura& member, int group)
{
    Remember(member, {group, 0, 0}, 1);
}

void ReadNumbers::Remember(const Figura& figure, Numbers numbers, std::size_t depth)
{
    numbers[depth] = figure.GetSeqNumber();
    // The key is the figure's memory address, so the figure must stay where it is until Collect
    // has run.
    m_read[&figure] = numbers;
    if (depth + 1 < numbers.size()) {
        for (const Figura& member : figure.GetMembers())
            Remember(member, numbers, depth + 1);
    }
}

void ReadNumbers::Collect(const Battuta& measure, int number)
{
    // Of two measures that the file numbers alike, its addresses name the first.
    if (m_measures.try_emplace(number, ToInt(measure.Key())).second) {
        for (const Layer& layer : measure.GetLayers()) {
            for (const Figura& figure : layer.GetFigures())
                Collect(figure, number, ToInt(measure.Key()), layer.GetIndex() + 1, {}, 0);
        }
    }
    // The pointers serve this measure only. They go even when its number was a repeat, since a
    // later figure could get the same memory address.
    m_read.clear();
}

void ReadNumbers::Collect(const Figura& figure, int read, int measure, int layer, Numbers numbers, std::size_t depth)
{
    numbers[depth] = figure.GetSeqNumber();
    if (const auto given = m_read.find(&figure); given != m_read.end()) {
        // Of two figures that the file numbers alike, its addresses name the first.
        const Key key{read, layer, given->second};
        if (m_named.insert(key).second)
            m_placed[key] = {measure, layer, numbers};
        // The figure now bears a number that the file did not give it. If the file says 5 and 9
        // and the figures now bear 1 and 2, then 1 and 2 are taken: an address with 2 must not
        // reach the figure read as 9.
        if (given->second != numbers)
            m_taken.insert({read, layer, numbers});
    }
    if (depth + 1 < numbers.size()) {
        for (const Figura& member : figure.GetMembers())
            Collect(member, read, measure, layer, numbers, depth + 1);
    }
}

FigureAddress ReadNumbers::Translate(const FigureAddress& address) const
{
    // Level by level: below a figure that the file numbers, a number that it gives no figure there leads nowhere,
    // whatever now bears it.
    const auto measure = m_measures.find(address.measure);
    FigureAddress translated = address;
    translated.measure = measure == m_measures.end() ? ToInt(MeasureKey::None) : measure->second;
    Numbers prefix{};
    bool placed = false;
    for (std::size_t level = 0; level < prefix.size() && (level == 0 || address.figure[level] != 0); ++level) {
        prefix[level] = address.figure[level];
        const Key key{address.measure, address.layer, prefix};
        if (const auto found = m_placed.find(key); found != m_placed.end()) {
            // The place found replaces measure, layer and upper numbers together; the deeper
            // numbers come from the address until later rounds resolve them.
            translated = found->second;
            std::copy(address.figure.begin() + level + 1, address.figure.end(), translated.figure.begin() + level + 1);
            placed = true;
        } else if (placed || m_taken.contains(key)) {
            translated.figure[level] = std::numeric_limits<int>::max();
            return translated;
        }
    }
    // An address that met neither a placed nor a taken number keeps its figure numbers, and only
    // its measure is replaced.
    return translated;
}

FigureAddress ParseAddress(ScoreLexer& in)
{
    const auto next = [&] {
        in.Expect(",");
        return in.Integer();
    };
    // "12,1,5,0,0" is measure 12, layer 1, figure 5 and no deeper level. The calls of `next`
    // depend on the left-to-right order that braces guarantee.
    return {in.Integer(), next(), {next(), next(), next()}};
}

}  // namespace partora::vds
