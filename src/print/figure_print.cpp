#include "core/graphics/glyphs.h"
#include "core/score/battuta.h"
#include "print/print_commands.h"
#include "print/symbol_print.h"
#include "symbols/accordo.h"
#include "symbols/armatura_chiave.h"
#include "symbols/chiave.h"
#include "symbols/gruppo_note.h"
#include "symbols/intestazione.h"
#include "symbols/pausa.h"
#include "symbols/value_signs.h"

namespace partora {
namespace {

using namespace glyph;
using namespace print;
using enum SignSlot;

/// What every figure prints before its own glyphs, in this order. The technique sign is followed by what belongs to
/// a bow (its direction, its position on the string, the part of it that plays) and then by the string to play on.
constexpr SignSlot kFigureSigns[] = {Dots,    Fermata,      Glasses,    ChordDiagram, Dynamic,
                                     Text,    Annotation,   Instrument, BowDirection, BowPosition,
                                     BowPart, StringNumber, Breath};
/// What a note prints after its head and stem.
constexpr SignSlot kNoteSigns[] = {Accidental, Articulation, Ornament,    Fingering,
                                   Mute,       Harmonic,     StemStrokes, Arpeggio};
/// A note of a chord prints these after its head; the chord has the rest.
constexpr SignSlot kChordNoteSigns[] = {Accidental, Dots, Fingering};
/// Its arpeggio follows them.
constexpr SignSlot kChordSigns[] = {Articulation, Ornament, Instrument,  BowDirection, BowPosition, BowPart,
                                    StringNumber, Fermata,  Glasses,     Dynamic,      Text,        Annotation,
                                    Mute,         Harmonic, StemStrokes, ChordDiagram, Breath};

struct RestInfo {
    Glyph normal;
    Glyph small;
    std::optional<Glyph> placedAt = {};  ///< of the whole and the half rest, which hang from or sit on a line
    std::optional<Glyph> smallPlacedAt = {};
};

/// In the order of their kinds.
constexpr RestInfo kRests[] = {
    {kFourMeasureRest, kSmallFourMeasureRest},
    {kTwoMeasureRest, kSmallTwoMeasureRest},
    {kRestBlock, kSmallRestBlock, kWholeRest, kSmallWholeRest},
    {kRestBlock, kSmallRestBlock, kHalfRest, kSmallHalfRest},
    {kQuarterRest, kSmallQuarterRest},
    {kEighthRest, kSmallEighthRest},
    {kRest16th, kSmallRest16th},
    {kRest32nd, kSmallRest32nd},
    {kRest64th, kSmallRest64th},
    {kRest128th, kSmallRest128th},
    {kMultiMeasureRest, kMultiMeasureRest},
};

/// A bowing or pizzicato sign ends with the string to play on, and that with the music font, also where no string is
/// given.
void EndMissingString(GPrint& printer, const Figura& figure)
{
    const Indicazione* technique = figure.GetSign(Instrument);
    if (!technique)
        return;
    const std::span<const SignSlot> held = Indicazione::GetHeldSlots(technique->GetKind());
    if (std::ranges::find(held, StringNumber) != held.end())
        ResetFont(printer);
}

void PrintSigns(GPrint& printer, const Figura& figure, std::span<const SignSlot> slots)
{
    if (figure.GetSigns().IsEmpty())
        return;
    const auto* note = dynamic_cast<const Nota*>(&figure);
    for (const SignSlot slot : slots) {
        if (note && slot == Accidental) {
            Print(printer, note->GetAlterazComposta());
            continue;
        }
        bool printed = false;
        for (const Indicazione& sign : figure.GetSigns()) {
            if (sign.GetSlot() == slot) {
                Print(printer, sign);
                printed = true;
            }
        }
        if (slot == StringNumber && !printed)
            EndMissingString(printer, figure);
    }
}

/// Its left and right end, in the width of the head.
std::pair<int, int> GetHeadSides(const Nota& note)
{
    const int x = note.GetPos().x;
    if (IsAlphanumeric(note.GetHeadKind())) {
        const int width = MeasureText(note.GetHeadCode(), FontSlot::Text).right;
        return {x - width / 2 - 1, x + width / 2 + 2};
    }
    const GlyphMetrics& head = GetMetrics({note.GetHeadGlyph()});
    return {x - head.left, x + head.right};
}

void PrintLedgerLines(GPrint& printer, const Nota& note)
{
    const auto sides = GetHeadSides(note);
    const int overhang = note.IsSmall() ? 1 : 2;
    const int y = note.GetPos().y;
    const int step = note.GetStaffStep();
    const auto line = [&](int height) {
        ThinLine(printer, {sides.first - overhang, height}, {sides.second + overhang, height});
    };
    if (step <= 0) {
        for (int height = y - 3 * step - 6; height >= y; height -= 6)
            line(height);
    } else if (step >= 10) {
        for (int height = y + 30 - 3 * step; height <= y; height += 6)
            line(height);
    }
}

/// A text on a white bar, the same in a frame, or white on a black bar.
void PrintAlphanumericHead(GPrint& printer, const Nota& note)
{
    const GPoint at = note.GetPos();
    const int width = MeasureText(note.GetHeadCode(), FontSlot::Text).right;
    const int left = at.x - width / 2 - 1;
    const int right = at.x + width / 2 + 2;
    const bool reverse = note.GetHeadKind() == HeadKind::AlphanumReverse;
    printer.WriteColor(reverse ? Color::Black : Color::White, kEndOfCommand);
    ThickLine(printer, 13, {left, at.y}, {right, at.y});
    printer.WriteColor(reverse ? Color::White : Color::Black, kEndOfCommand);
    if (note.GetHeadKind() == HeadKind::AlphanumSquare) {
        ThinLine(printer, {left, at.y + 6}, {right, at.y + 6});
        ThinLine(printer, {left, at.y - 7}, {right, at.y - 7});
        ThinLine(printer, {left, at.y + 6}, {left, at.y - 7});
        ThinLine(printer, {right, at.y + 6}, {right, at.y - 7});
    }
    printer.DrawText({at.x - width / 2, at.y - 4}, note.GetHeadCode(), FontSlot::Text);
}

/// Whatever its kind, a head leaves the printer in the music font and in black.
void PrintHead(GPrint& printer, const Nota& note)
{
    if (IsAlphanumeric(note.GetHeadKind()))
        PrintAlphanumericHead(printer, note);
    else if (note.GetHeadGlyph() != 0)
        PrintGlyph(printer, note.GetPos(), {note.GetHeadGlyph()});
    ResetFont(printer);
    printer.WriteColor(Color::Black, kEndOfCommand);
}

/// One glyph for each flag, from the tip of the stem inwards.
std::vector<Glyph> GetFlags(const Nota& note, bool up)
{
    const int count = CountFlags(note.GetValue());
    if (note.IsSmall())
        return std::vector(count, up ? kSmallFlagUp : kSmallFlagDown);
    std::vector flags(std::max(count - 2, 0), up ? kExtraFlagUp : kExtraFlagDown);
    flags.push_back(up ? kFlagUp : kFlagDown);
    if (count > 1)
        flags.push_back(up ? kLastFlagUp : kLastFlagDown);
    return flags;
}

/// `stem` is where the stem leaves the head, and `length` its length upwards.
void PrintFlags(GPrint& printer, const Nota& note, GPoint stem, int length)
{
    const bool up = length > 0;
    const bool small = note.IsSmall();
    // A small flag is placed by the metrics of the other direction's.
    const Glyph placing = up ? (small ? kSmallFlagDown : kFlagUp) : (small ? kSmallFlagUp : kExtraFlagDown);
    const GPoint ref = GetMetrics(placing).ref;
    const std::vector<Glyph> flags = GetFlags(note, up);
    GPoint pen{stem.x + ref.x, stem.y + length + (!up && flags.size() == 1 ? -ref.y : ref.y)};
    const int pitch = (small ? 4 : -6) * (up ? 1 : -1);
    for (const Glyph flag : flags) {
        ShowGlyph(printer, pen, flag);
        pen.y += pitch;
    }
    if (note.IsAcciaccatura() && note.GetValue() == Kind::NCroma) {
        const int tip = stem.y + length;
        if (up)
            ThinLine(printer, {stem.x - 3, tip - 7}, {note.GetPos().x + 6, tip - 3});
        else
            ThinLine(printer, {stem.x - 3, tip + 3}, {stem.x + 3, tip + 7});
    }
}

/// `foot` is where a chord's stem leaves its farthest head.
void PrintStemLine(GPrint& printer, const Nota& note, GPoint foot)
{
    const int length = note.GetStemLength();
    if (length == 0)
        return;
    const GPoint stem = note.GetStemStart();
    // A beamed stem ends within its outer beam: a normal one is laid out to end there, a small one or one between
    // staves reaches the beam's edge and stops a unit short of it, so that it cannot show beyond a sloping beam.
    const Figura* container = note.GetContainer();
    const auto* group =
        container && container->GetKind() == Kind::GruppoNote ? static_cast<const GruppoNote*>(container) : nullptr;
    const bool shortened = group && (group->IsSmall() || group->IsCrossStaff());
    const int inset = shortened ? (length > 0 ? 1 : -1) : 0;
    ThinLine(printer, foot, stem + GPoint{0, length - inset});
}

/// The flags of a note that is not beamed come last, after all that the note carries.
void PrintOwnFlags(GPrint& printer, const Nota& note)
{
    if (note.GetStemLength() != 0 && note.GetFlag())
        PrintFlags(printer, note, note.GetStemStart(), note.GetStemLength());
}

void PrintLedgersAndHead(GPrint& printer, const Nota& note)
{
    PrintLedgerLines(printer, note);
    PrintHead(printer, note);
}

/// A note of a chord, with the stem that `stem` has from `foot` after its head and that stem's flags last. A hidden
/// note leaves only the stem.
void PrintInChord(GPrint& printer, const Nota& note, const Nota* stem, GPoint foot)
{
    if (note.IsVisible())
        PrintLedgersAndHead(printer, note);
    if (stem)
        PrintStemLine(printer, *stem, foot);
    if (note.IsVisible())
        PrintSigns(printer, note, kChordNoteSigns);
    if (stem)
        PrintOwnFlags(printer, *stem);
}

class FigurePrinter final : public SymbolVisitor {
public:
    explicit FigurePrinter(GPrint& printer) : m_printer(printer) {}

    void Visit(const Nota& note) override
    {
        if (!note.IsVisible())
            return;
        PrintSigns(m_printer, note, kFigureSigns);
        PrintLedgersAndHead(m_printer, note);
        PrintStemLine(m_printer, note, note.GetStemStart());
        PrintSigns(m_printer, note, kNoteSigns);
        PrintOwnFlags(m_printer, note);
    }

    void Visit(const Accordo& chord) override
    {
        // A chord or group that the user hid stays off the paper, as it is off the screen.
        if (!chord.IsVisible())
            return;
        std::vector<const Nota*> notes;
        for (const Figura& note : chord.GetMembers())
            notes.push_back(&static_cast<const Nota&>(note));
        if (notes.empty())
            return;
        if (chord.GetStemLength() < 0)
            std::ranges::reverse(notes);
        // The stem, which this model keeps on the chord, is the last note's: it follows that note's head, and its
        // flags follow what that note carries.
        const GPoint foot = notes.front()->GetStemStart();
        for (const Nota* note : notes)
            PrintInChord(m_printer, *note, note == notes.back() ? &chord : nullptr, foot);
        PrintSigns(m_printer, chord, kChordSigns);
        if (const Indicazione* arpeggio = chord.GetSign(SignSlot::Arpeggio))
            Print(m_printer, static_cast<const class Arpeggio&>(*arpeggio));
    }

    void Visit(const GruppoNote& group) override
    {
        if (!group.IsVisible())
            return;
        for (const Figura& member : group.GetMembers())
            member.Accept(*this);
        PrintBeams(m_printer, group);
    }

    void Visit(const Pausa& rest) override
    {
        if (!rest.IsVisible())
            return;
        PrintSigns(m_printer, rest, kFigureSigns);
        // A rest of no value has no glyph: it only carries its signs.
        if (rest.GetKind() == Kind::Pausa)
            return;
        const RestInfo& info = kRests[ToInt(rest.GetKind()) - ToInt(Kind::PQuattroBattute)];
        const bool small = rest.IsSmall() && rest.GetKind() != Kind::PGenerica;
        const Glyph glyph = small ? info.small : info.normal;
        const GPoint at = rest.GetPos();
        if (const std::optional<Glyph> placing = small ? info.smallPlacedAt : info.placedAt) {
            // Under the block, from the placing reference moved by the block's left extent to its right one.
            const GlyphMetrics& block = GetMetrics(glyph);
            const int from = at.x + GetMetrics(*placing).ref.x;
            ThinLine(m_printer, {from + block.left, at.y}, {from + block.right, at.y});
            return ShowGlyph(m_printer, PlacedAt(at, *placing), glyph);
        }
        PrintGlyph(m_printer, at, glyph);
    }

    void Visit(const Ripetizione& sign) override
    {
        PrintSigns(m_printer, sign, kFigureSigns);
        if (!IsRepeatSign(sign.GetKind()))
            return;
        PrintGlyph(m_printer, sign.GetPos(), Nth(kRepeatBeat, ToInt(sign.GetKind()) - ToInt(Kind::RipTempo)));
    }

    void Visit(const Spazio& space) override { PrintSigns(m_printer, space, kFigureSigns); }

    /// A change of clef or key within a layer is a space too, and prints what it carries, as the screen shows it,
    /// before its own glyphs.
    void Visit(const Chiave& clef) override
    {
        PrintSigns(m_printer, clef, kFigureSigns);
        if (clef.GetKind() == Kind::CVuota)
            return;
        const ClefInfo& info = GetClefInfo(clef.GetKind());
        PrintGlyph(m_printer, clef.GetPos(), clef.IsSmall() ? info.small : info.normal, Ending::Blank);
    }

    void Visit(const ArmaturaChiave& key) override
    {
        PrintSigns(m_printer, key, kFigureSigns);
        for (const auto& [point, glyph] : key.GetPlacedSigns())
            PrintGlyph(m_printer, point, glyph, Ending::Blank);
    }

private:
    GPrint& m_printer;
};

}  // namespace

void Print(GPrint& printer, const Figura& figure)
{
    FigurePrinter visitor(printer);
    figure.Accept(visitor);
}

void PrintStem(GPrint& printer, const Nota& note)
{
    PrintInChord(printer, note, &note, note.GetStemStart());
}

void Print(GPrint& printer, Intestazione& header)
{
    if (header.ShowsClef())
        Print(printer, header.GetChiave());
    if (header.ShowsKey())
        Print(printer, header.GetArmatura());
    if (header.ShowsTime())
        Print(printer, header.GetTempo());
}

/// The common or cut time symbol, or its two numerals where it placed them, each a number of the measure.
void Print(GPrint& printer, const Tempo& time)
{
    if (time.GetMeter().symbol) {
        const Glyph glyph = time.GetMeter().numerator == 4 ? kCommonTime : kCutTime;
        return ShowGlyph(printer, time.GetPos() + GPoint{0, kStaffSpace}, glyph, Ending::Blank);
    }
    Print(printer, time.GetNumerator());
    Print(printer, time.GetDenominator());
}

void Print(GPrint& printer, const Barra& bar, std::span<const int> staves)
{
    const GPoint at = bar.GetPos();
    const int top = at.y + bar.GetVU2Up();
    const int bottom = at.y - bar.GetVU2Dwn();
    const GlyphMetrics& dots = GetMetrics(kEndRepeatDots);
    // The single stroke and that of a start repeat run downwards; the others upwards, after a blank.
    const auto downwards = [&](int x) { ThinLine(printer, {x, top}, {x, bottom}); };
    const auto thin = [&](int x) { printer.PrintLine(Format(" %d PU %d PU %d PU %d PU lnt \n", x, bottom, x, top)); };
    const auto thick = [&](int width, int x) {
        printer.PrintLine(Format(" %d PU setlinewidth %d PU %d PU %d PU %d PU nosetlnt \n", width, x, bottom, x, top));
    };
    const auto showDots = [&](Glyph glyph) {
        for (const int y : staves)
            ShowGlyph(printer, {at.x, y}, glyph);
    };

    switch (bar.GetKind()) {
    case Kind::BSingola: {
        constexpr const char* kDashes[] = {"[] 0 setdash", "[3 3] 0 setdash", "[1 2] 0 setdash"};
        printer.PrintLine(kDashes[static_cast<int>(bar.GetLineType())]);
        if (bar.HasRepeatSign()) {
            for (const int y : staves)
                PrintGlyph(printer, {at.x, y}, kBarRepeatSign);
        }
        downwards(at.x);
        printer.PrintLine("stroke");
        printer.PrintLine("[] 0 setdash");
        return;
    }
    case Kind::BInizioRit:
        showDots(kStartRepeatDots);
        downwards(at.x + dots.ref.x);
        return thick(2, at.x);
    case Kind::BFineRit:
        showDots(kEndRepeatDots);
        thin(at.x + dots.ref.x);
        return thick(2, at.x + dots.ref.x + 4);
    case Kind::BInizioFine:
        showDots(kBothRepeatDots);
        thin(at.x + dots.ref.x);
        thick(4, at.x + dots.ref.x + 5);
        return thin(at.x + dots.right + 5);
    case Kind::BFinale: thin(at.x); return thick(2, at.x + 4);
    case Kind::BDoppia: thin(at.x); return thin(at.x + 4);
    default: return;
    }
}

void PrintAll(GPrint& printer, const Layer& layer)
{
    for (const Figura& figure : layer.GetFigures())
        Print(printer, figure);
}

void Print(GPrint& printer, Battuta& measure)
{
    std::vector<int> staves;
    for (int staff = 0; staff < measure.GetNumPentagrammi(); ++staff) {
        Intestazione& header = measure.GetIntestazione(staff);
        Print(printer, header);
        staves.push_back(header.GetPos().y);
    }
    for (const Layer& layer : measure.GetLayers())
        PrintAll(printer, layer);
    // The bar line ends the measure, after its figures.
    Print(printer, measure.GetBarra(), staves);
    PrintSigns(printer, measure);
}

}  // namespace partora
