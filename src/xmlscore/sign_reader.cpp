#include "base/chord_record.h"
#include "symbols/abbellimento.h"
#include "symbols/accordo.h"
#include "symbols/dita_corde.h"
#include "symbols/figure_text.h"
#include "symbols/legat_quadra.h"
#include "symbols/legatura.h"
#include "xmlscore/names.h"
#include "xmlscore/symbol_reader.h"

#include <algorithm>

namespace partora::xml {
namespace {

using Sign = std::unique_ptr<Indicazione>;

Sign MakePlain(std::optional<Kind> kind)
{
    return kind ? Indicazione::Make(*kind) : nullptr;
}

Sign MakeAccidental(Element element)
{
    const auto kind = AccidentalFromType(element.Text("TYPE"));
    return kind ? std::make_unique<Alterazione>(*kind, element.Text("ROUNDBRACKET") == "YES") : nullptr;
}

Sign MakeOrnament(Element element)
{
    if (element.Text("TYPE") == "STEMTREMOLO")
        return std::make_unique<Suddivisione>(element.Int("NUMBER"));
    const auto type = ValueOf(kOrnaments, element.Text("TYPE"));
    if (!type)
        return nullptr;
    const auto [kind, doubled] = *type;
    const bool counted = kind == Kind::Trillo || kind == Kind::Tremolo;
    auto ornament = std::make_unique<Abbellimento>(kind, counted ? element.Int("NUMBER") : doubled);
    // The file's accidentals stand as it gives them, whatever an edit of this ornament would allow.
    for (const bool upper : {true, false}) {
        const auto kind = AccidentalFromType(element.Text(upper ? "ACCSUP" : "ACCINF"));
        if (!kind)
            continue;
        auto accidental = std::make_unique<Alterazione>(*kind);
        accidental->SetSmall(true);
        upper ? ornament->SetAccSup(std::move(accidental)) : ornament->SetAccInf(std::move(accidental));
    }
    return ornament;
}

Sign MakeMarker(Element element)
{
    const auto kind = element.Choice("TYPE", kMarkers);
    if (kind != Kind::EspGenerica)
        return MakePlain(kind);
    const int index = Rules().RuskaSymbols().FindSymbol('"' + element.Text("NAME") + '"');
    if (index >= 0)
        return std::make_unique<EspGenerica>(index);
    element.Report("NAME");
    return nullptr;
}

Sign MakeStringNumber(Element element)
{
    const bool roman = element.Choice("ROMAN", kTruths).value_or(false);
    const NumberFrame frame = element.Choice("TYPE", kStringFrames).value_or(NumberFrame::Plain);
    // A number that no glyph shows draws as the string "0", and is kept.
    return std::make_unique<Corda>(element.Int("STRING", INT16_MIN, INT16_MAX), roman, frame);
}

Sign MakeChordDiagram(Element element)
{
    ChordShape shape{element.Text("NAME"), element.Text("FRETS"), element.Text("BARRE"), element.Int("HEAD"),
                     element.Text("FINGERS")};
    // It has the strings that the file names, open and unfingered where its frets and fingers stop short.
    if (const int strings = element.Int("NUMBER"); strings >= 1 && strings <= kMostChordStrings) {
        shape.frets.resize(strings, 'o');
        shape.fingers.resize(strings, '7');
    }
    if (shape.IsValid())
        return std::make_unique<DitaCorde>(std::move(shape));
    element.Report("FRETS");
    return nullptr;
}

/// A name that the table lacks is reported, and the mark keeps the first dynamic.
Sign MakeDynamic(Element element)
{
    const auto dynamics = GetDynamics();
    const auto found = std::ranges::find(dynamics, element.Text("DYNAMIC"), &DynamicInfo::name);
    if (found == dynamics.end())
        element.Report("DYNAMIC");
    return std::make_unique<TDinamico>(found == dynamics.end() ? 0 : static_cast<int>(found - dynamics.begin()));
}

enum class Owner { Figure, Note, Chord, Space };

/// What a reader does about an UPDOWN that is neither "UP" nor "DOWN". `Unread` takes no UPDOWN at all.
enum class OtherSide { Ignore, Report, AutoOrIgnore, AutoOrReport, Unread };

struct SignReader {
    std::string_view element;
    Owner owner;
    OtherSide otherSide;
    Sign (*make)(Element);
    /// Whether its side is read before what it is made of, and so told of first.
    bool sideFirst = false;

    /// Accidentals and fingers belong to a chord's single note, the other signs of a note to its chord.
    bool BelongsToChordNote() const { return element == "accidental" || element == "fingering"; }
};

// clang-format off
constexpr SignReader kSignReaders[] = {
    {"accidental",  Owner::Note,   OtherSide::Ignore,       MakeAccidental},
    {"marker",      Owner::Note,   OtherSide::AutoOrReport, MakeMarker, true},
    {"ornament",    Owner::Note,   OtherSide::AutoOrIgnore, MakeOrnament},
    {"strings",     Owner::Note,   OtherSide::Report,       MakeStringNumber, true},
    {"fretboard",   Owner::Figure, OtherSide::Report,       MakeChordDiagram},
    {"dynamictext", Owner::Figure, OtherSide::Report,       MakeDynamic},
    {"mute",        Owner::Note,   OtherSide::Report, [](Element e) { return MakePlain(ValueOf(kMutes, e.Text("TYPE"))); }},
    {"harmonic",    Owner::Note,   OtherSide::Report, [](Element e) { return MakePlain(ValueOf(kHarmonics, e.Text("TYPE"))); }},
    {"piano",       Owner::Figure, OtherSide::Report, [](Element e) { return MakePlain(e.Choice("TYPE", kPedals)); }},
    {"glasses",     Owner::Figure, OtherSide::Report, [](Element) { return MakePlain(Kind::Occhiali); }},
    {"breath",      Owner::Space,  OtherSide::Unread, [](Element) { return MakePlain(Kind::PrFiato); }},
    {"text",        Owner::Figure, OtherSide::Report, [](Element e) -> Sign {
        return std::make_unique<FigureText>(Kind::TGenerico, e.AllContent(), e.IsTrue("HIDDEN"));
    }},
    // The words and the arrow of a rest's timpani sign, in its technique slot.
    {"timpani",     Owner::Figure, OtherSide::Report, [](Element e) -> Sign {
        return std::make_unique<Timpano>(e.Text("TEXT"), e.Int("ARROW"));
    }},
    {"annotation",  Owner::Figure, OtherSide::Report, [](Element e) -> Sign {
        return std::make_unique<FigureText>(Kind::Annotazione, e.AllContent());
    }},
    // A finger is held in a byte, as the score text stores it.
    {"fingering",   Owner::Note,   OtherSide::Report, [](Element e) -> Sign {
        const int style = ValueOf(kFingerStyles, e.Text("TYPE")).value_or(0);
        return std::make_unique<Diteggiato>(e.Int("FINGER", 0, UINT8_MAX), style);
    }},
    {"fermata",     Owner::Figure, OtherSide::Report, [](Element e) -> Sign {
        return std::make_unique<Corona>(ValueOf(kFermatas, e.Text("TYPE")).value_or(FermataType::Medium));
    }},
    {"arpeggio",    Owner::Chord,  OtherSide::Unread, [](Element e) -> Sign {
        return std::make_unique<Arpeggio>(ValueOf(kArpeggios, e.Text("DIRECTION")).value_or(ArpeggioDirection::None));
    }},
};
// clang-format on

bool Is(const Figura& figure, Owner owner)
{
    switch (owner) {
    case Owner::Note: return figure.IsNota();
    case Owner::Chord: return figure.GetKind() == Kind::Accordo;
    case Owner::Space: return dynamic_cast<const Spazio*>(&figure) != nullptr;
    default: return true;
    }
}

/// The bow's signs and the string number, which a bowing sign holds.
bool IsHeldByBowing(const Indicazione& sign)
{
    const std::span<const SignSlot> held = Indicazione::GetHeldSlots(Kind::Arco);
    return std::ranges::find(held, sign.GetSlot()) != held.end();
}

/// A bowing sign or a string number goes with no technique but bowing, so after a pizzicato or a pedal it is left out.
bool ClashesWithTechnique(const Indicazione& sign, const Figura& owner)
{
    const Indicazione* technique = owner.GetSign(SignSlot::Instrument);
    const bool bowing = sign.GetKind() == Kind::Arco || IsHeldByBowing(sign);
    return bowing && technique && technique->GetKind() != Kind::Arco;
}

/// The dots that are drawn for a chord are those of its notes.
void ReadDots(Element element, Figura& owner)
{
    owner.SetDots(element.Int("DOTS"));
    const Figura& dotted = owner.GetMembers().IsEmpty() ? owner : *owner.GetMembers().GetFirst();
    if (Indicazione* dots = dotted.GetSign(SignSlot::Dots))
        ReadOffsets(element, *dots);
}

std::unique_ptr<IntEsteso> MakeSpanner(Element element, const SpannerType& type)
{
    constexpr double kSteepestKnot = 1000;
    switch (type.kind) {
    case Kind::LegaturaValore: return std::make_unique<Legatura>(type.kind);
    case Kind::Legatura: {
        auto slur = std::make_unique<Legatura>();
        if (!element.Text("KNOT1").empty() && !element.Text("KNOT2").empty())
            slur->SetShape(SlurShape{0, element.Real("KNOT1", kSteepestKnot), 0, element.Real("KNOT2", kSteepestKnot)});
        return slur;
    }
    case Kind::LegatQuadra:
        return std::make_unique<LegatQuadra>(element.Int("TUPLENUMBER", 0, INT16_MAX),
                                             element.Text("TUPLELINE") != "FALSE");
    case Kind::CambioRit: return LineSpanner::Make(type.kind, element.Text("REFNUMBER").c_str()[0]);
    default: return LineSpanner::Make(type.kind, type.variant);
    }
}

/// A finger that a file gives a whole chord is drawn where the chord's fingers begin, at its outer note on that
/// side, so it goes to that note; when the note has a finger already there is no other to choose.
Figura* FingeredNote(Element element, Accordo& chord, Indicazione& finger)
{
    const bool above = ValueOf(kSides, element.Text("UPDOWN")).value_or(chord.IsFingeringAbove());
    Nota& outer = above ? chord.GetLastNota() : chord.GetFirstNota();
    if (outer.GetSign(SignSlot::Fingering)) {
        element.Report("FINGER");
        return nullptr;
    }
    if (std::ranges::none_of(chord.GetMembers(), [](const Figura& note) { return note.GetSign(SignSlot::Fingering); }))
        chord.SetFingeringSide(above);
    finger.SetAbove(above);
    return &outer;
}

/// Where the file puts a sign: on a side, where the formatting rules place it, or where the sign is made.
enum class Placement { Above, Below, ByRules, AsMade };

Placement ReadPlacement(Element element, OtherSide other)
{
    if (other == OtherSide::Unread)
        return Placement::AsMade;
    const std::string& side = element.Text("UPDOWN");
    if (const auto above = ValueOf(kSides, side))
        return *above ? Placement::Above : Placement::Below;
    if (other == OtherSide::Report || (other == OtherSide::AutoOrReport && side != "AUTO"))
        element.Report("UPDOWN");
    const bool byRules = other == OtherSide::AutoOrReport || (other == OtherSide::AutoOrIgnore && side == "AUTO");
    return byRules ? Placement::ByRules : Placement::AsMade;
}

void Place(Indicazione& sign, Placement placement, UnplacedSigns& unplaced)
{
    if (placement == Placement::ByRules)
        unplaced.push_back(&sign);
    else if (placement != Placement::AsMade)
        sign.SetAbove(placement == Placement::Above);
}

}  // namespace

bool IsSignElement(std::string_view name)
{
    return name == "augmentation" ||
           std::ranges::find(kSignReaders, name, &SignReader::element) != std::end(kSignReaders);
}

void ReadSign(Element element, Figura& note, UnplacedSigns& unplaced, Figura* chord)
{
    // The notes of a chord are dotted all alike.
    if (element.Name() == "augmentation")
        return ReadDots(element, chord ? *chord : note);
    const auto* reader = std::ranges::find(kSignReaders, element.Name(), &SignReader::element);
    if (reader == std::end(kSignReaders))
        return;
    Figura& owner = chord && !reader->BelongsToChordNote() ? *chord : note;
    if (!Is(owner, reader->owner))
        return;
    std::optional<Placement> placement;
    if (reader->sideFirst)
        placement = ReadPlacement(element, reader->otherSide);
    Sign sign = reader->make(element);
    if (!sign || ClashesWithTechnique(*sign, owner))
        return;
    if (sign->GetKind() == Kind::Arco) {
        // The word of a bowing sign that the signs before it made is shown where that sign stands.
        if (auto* bowing = dynamic_cast<Arco*>(owner.GetSign(SignSlot::Instrument)))
            return bowing->ShowArco(true);
        static_cast<Arco&>(*sign).ShowArco(true);
    }

    // A stem tremolo is drawn on the stem, wherever the file would place it.
    if (!placement)
        placement =
            ReadPlacement(element, sign->GetKind() == Kind::Suddivisione ? OtherSide::Unread : reader->otherSide);
    Place(*sign, *placement, unplaced);
    ReadOffsets(element, *sign);
    Figura* holder = &owner;
    if (owner.GetKind() == Kind::Accordo && !owner.GetMembers().IsEmpty() && sign->GetSlot() == SignSlot::Fingering)
        holder = FingeredNote(element, static_cast<Accordo&>(owner), *sign);
    if (holder && sign->GetKind() == Kind::Pizzicato) {
        // A pizzicato's string number comes before it, and was held for it by a bowing sign without its word.
        const auto* bowing = dynamic_cast<const Arco*>(holder->GetSign(SignSlot::Instrument));
        const Indicazione* string = holder->GetSign(SignSlot::StringNumber);
        std::unique_ptr<Indicazione> kept =
            bowing && !bowing->IsArcoShown() && string ? holder->TakeSign(*string) : nullptr;
        holder->Attach(std::move(sign));
        if (kept)
            holder->Attach(std::move(kept));
        return;
    }
    if (holder && (sign->GetSlot() == SignSlot::Articulation || sign->GetSlot() == SignSlot::Accidental)) {
        // A note has each articulation and each accidental once: a second one of a kind it has moves that one.
        for (Indicazione* present : holder->GetSigns(sign->GetSlot())) {
            if (present->Equals(*sign))
                return ReadOffsets(element, *present);
        }
    }
    if (holder && IsHeldByBowing(*sign) && !holder->GetSign(SignSlot::Instrument)) {
        auto bowing = std::make_unique<Arco>();
        bowing->SetAbove(sign->IsAbove());
        holder->Attach(std::move(bowing));
    }
    if (holder)
        holder->Attach(std::move(sign));
}

std::unique_ptr<IntEsteso> ReadSpanner(Element element)
{
    const auto type = element.Choice("TYPE", kSpanners);
    if (!type)
        return nullptr;
    std::unique_ptr<IntEsteso> spanner = MakeSpanner(element, *type);
    spanner->SetLineStyle(type->style);
    spanner->SetUpDown(element.Choice("UPDOWN", kSides).value_or(spanner->GetUpDown()));
    ReadOffsets(element, *spanner);
    ReadEndOffsets(element, *spanner);
    return spanner;
}

void ReadOffsets(Element element, DrawObject& symbol)
{
    symbol.Displacements() = element.Offsets();
}

void ReadEndOffsets(Element element, IntEsteso& spanner)
{
    spanner.EndDisplacements() = element.Offsets("R");
}

}  // namespace partora::xml
