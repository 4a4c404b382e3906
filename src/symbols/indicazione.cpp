/*
 * Looks up each sign's slot, glyphs and word in one table, and from there places, measures, draws,
 * selects, logs and deletes the signs that hang on a figure. A bowing or pizzicato sign stores no
 * pointers to the signs it holds: they sit in their own slots on the figure, and the holder
 * reaches them through its owner, so without an owner it finds none. ArcoCommand passes an edit to
 * a handler, which builds the sign, places it, attaches it to the figure and only then colours and
 * logs it. That order matters, because the log entry is read from the attached sign and its owner.
 */
#include "symbols/indicazione.h"

#include "core/graphics/glyphs.h"
#include "core/graphics/gscreen.h"
#include "symbols/editing_options.h"
#include "symbols/figura.h"
#include "symbols/formatting_rules.h"
#include "symbols/nota.h"
#include "symbols/value_signs.h"

#include <new>

namespace partora {
namespace {

using namespace glyph;

// Rows are found by kind, so their order in the table means nothing, but a kind may have only one
// row: the first match is the one used.
struct SignInfo {
    Kind kind;
    SignSlot slot;
    Glyph above = {};
    // A row that names one glyph uses it on both sides: Staccato gets kStaccato twice, while
    // Martellato names a different one for below. The rows with a word repeat their glyph only
    // because the word comes after this field.
    Glyph below = above;
    const char* word = nullptr;  ///< written in the text font, at the glyph's reference
};

// clang-format off
constexpr SignInfo kSigns[] = {
    {Kind::Staccato,        SignSlot::Articulation, kStaccato},
    {Kind::Tenuto,          SignSlot::Articulation, kTenuto},
    {Kind::Martellato,      SignSlot::Articulation, kMartellatoAbove, kMartellatoBelow},
    {Kind::Accento,         SignSlot::Articulation, kAccent},
    {Kind::Sforzato,        SignSlot::Articulation, kSforzatoAbove, kSforzatoBelow},
    {Kind::MartDolce,       SignSlot::Articulation, kSoftMartellatoAbove, kSoftMartellatoBelow},
    {Kind::PuntoAllung,     SignSlot::Articulation, kLengtheningDot},
    {Kind::EspGenerica,     SignSlot::Articulation},
    {Kind::ConSordBrass,    SignSlot::Mute,         kBrassMuteOn},
    {Kind::ConSordStrings,  SignSlot::Mute,         kStringMuteOn},
    {Kind::ConSordText,     SignSlot::Mute,         kMuteOnWord, kMuteOnWord, "Sord."},
    {Kind::ViaSordBrass,    SignSlot::Mute,         kBrassMuteOff},
    {Kind::ViaSordStrings,  SignSlot::Mute,         kStringMuteOff},
    {Kind::ViaSordText,     SignSlot::Mute,         kMuteOffWord, kMuteOffWord, "Via sord."},
    {Kind::ArmoniciStrings, SignSlot::Harmonic,     kStringHarmonic},
    {Kind::ArmoniciBrass,   SignSlot::Harmonic,     kBrassHarmonic},
    {Kind::ArcoGiu,         SignSlot::BowDirection, kDownBow},
    {Kind::ArcoSu,          SignSlot::BowDirection, kUpBow},
    {Kind::Punta,           SignSlot::BowPart,      kBowTip},
    {Kind::Tallone,         SignSlot::BowPart,      kBowFrog},
    {Kind::Ponticello,      SignSlot::BowPosition,  kBridgeWord, kBridgeWord, "pont."},
    {Kind::Tastiera,        SignSlot::BowPosition,  kFingerboardWord, kFingerboardWord, "tast."},
    {Kind::Arco,            SignSlot::Instrument,   kArcoWord, kArcoWord, "Arco"},
    {Kind::Pizzicato,       SignSlot::Instrument,   kPizzicatoWord, kPizzicatoWord, "Pizz."},
    {Kind::PedalDown,       SignSlot::Instrument,   kPedalDown},
    {Kind::PedalUp,         SignSlot::Instrument,   kPedalUp},
    {Kind::Pedal,           SignSlot::Instrument},
    {Kind::Timpano,         SignSlot::Instrument},
    {Kind::Occhiali,        SignSlot::Glasses,      kGlasses},
    {Kind::PrFiato,         SignSlot::Breath,       kBreath},
    {Kind::Corda,           SignSlot::StringNumber},
    {Kind::Diteggiato,      SignSlot::Fingering},
    {Kind::Corona,          SignSlot::Fermata},
    {Kind::PuntoValore,     SignSlot::Dots},
    {Kind::Suddivisione,    SignSlot::StemStrokes},
    {Kind::Arpeggio,        SignSlot::Arpeggio},
    {Kind::DitaCorde,       SignSlot::ChordDiagram},
    {Kind::TDinamico,       SignSlot::Dynamic},
    {Kind::TGenerico,       SignSlot::Text},
    {Kind::Annotazione,     SignSlot::Annotation},
};
// clang-format on

/// Accidentals and ornaments have tables of their own.
SignInfo GetInfo(Kind kind)
{
    // Tested before the table, so an accidental gets its slot but neither glyph nor word from
    // here.
    if (IsAccidental(kind))
        return {kind, SignSlot::Accidental};
    const auto* found = std::ranges::find(kSigns, kind, &SignInfo::kind);
    // A kind that is neither an accidental nor in the table counts as an ornament, so a new kind
    // of any other slot needs a row. Families made with Kind::None or Kind::Text, which have no
    // row, pass their slot to the constructor instead.
    return found == std::end(kSigns) ? SignInfo{kind, SignSlot::Ornament} : *found;
}

}  // namespace

// The constructor that takes only a kind calls this once to fix the sign's slot; a later change of
// kind does not move the sign to another slot.
SignSlot GetSlot(Kind kind)
{
    return GetInfo(kind).slot;
}

namespace {

/// A bowing sign holds every bowing slot, a pizzicato only the string number.
std::span<const SignSlot> HeldBy(Kind kind, std::span<const SignSlot> ofBowing)
{
    if (kind == Kind::Arco)
        return ofBowing;
    // The pizzicato's share is cut from the end of the bowing list, so both lists passed in here
    // must finish with the string number.
    return kind == Kind::Pizzicato ? ofBowing.last(1) : std::span<const SignSlot>();
}

}  // namespace

std::span<const SignSlot> Indicazione::GetHeldSlots(Kind kind)
{
    // Static because the returned span points into the array and is used after this call has
    // ended.
    static constexpr SignSlot kOfBowing[] = {SignSlot::BowDirection, SignSlot::BowPart, SignSlot::BowPosition,
                                             SignSlot::StringNumber};
    return HeldBy(kind, kOfBowing);
}

std::span<const SignSlot> Indicazione::GetHeldDrawOrder(Kind kind)
{
    // Only the part and the position change places against the held order. The string number must
    // stay last here as well, for the pizzicato.
    static constexpr SignSlot kOfBowing[] = {SignSlot::BowDirection, SignSlot::BowPosition, SignSlot::BowPart,
                                             SignSlot::StringNumber};
    return HeldBy(kind, kOfBowing);
}

std::unique_ptr<Indicazione> Indicazione::Make(Kind kind)
{
    switch (kind) {
    case Kind::Staccato: return std::make_unique<Staccato>();
    case Kind::Tenuto: return std::make_unique<Tenuto>();
    case Kind::Martellato: return std::make_unique<Martellato>();
    case Kind::Accento: return std::make_unique<Accento>();
    case Kind::Sforzato: return std::make_unique<Sforzato>();
    case Kind::MartDolce: return std::make_unique<MartDolce>();
    case Kind::PuntoAllung: return std::make_unique<PuntoAllung>();
    case Kind::ConSordBrass:
    case Kind::ConSordStrings:
    // The three kinds share one class, which works out its variant from the code, so the kind has
    // to be passed on as a number.
    case Kind::ConSordText: return std::make_unique<ConSord>(static_cast<int>(kind));
    case Kind::ViaSordBrass:
    case Kind::ViaSordStrings:
    case Kind::ViaSordText: return std::make_unique<ViaSord>(static_cast<int>(kind));
    case Kind::ArmoniciStrings:
    case Kind::ArmoniciBrass: return std::make_unique<Armonici>(static_cast<int>(kind));
    case Kind::ArcoGiu: return std::make_unique<ArcoGiu>();
    case Kind::ArcoSu: return std::make_unique<ArcoSu>();
    case Kind::Punta: return std::make_unique<Punta>();
    case Kind::Tallone: return std::make_unique<Tallone>();
    case Kind::Tastiera: return std::make_unique<Tastiera>();
    case Kind::Ponticello: return std::make_unique<Ponticello>();
    case Kind::Arco: return std::make_unique<Arco>();
    case Kind::Pizzicato: return std::make_unique<Pizzicato>();
    case Kind::Pedal: return std::make_unique<Pedal>();
    case Kind::PedalDown: return std::make_unique<PedalDown>();
    case Kind::PedalUp: return std::make_unique<PedalUp>();
    case Kind::Occhiali: return std::make_unique<Occhiali>();
    case Kind::PrFiato: return std::make_unique<PrFiato>();
    // Kinds without a class of their own here become a plain sign that lives off its table row. A
    // string number made this way would carry no number; CmdViolinoCorda builds its Corda directly
    // for that reason.
    default: return std::make_unique<Indicazione>(kind);
    }
}

Indicazione* Arco::Hold(SignSlot slot, std::unique_ptr<Indicazione> sign)
{
    // The sign is passed by value, so when it is turned away it is destroyed on return and the
    // figure keeps what it had. Only the slot is checked, which lets either of the two kinds of a
    // slot through.
    if (!GetOwner() || !sign || sign->GetSlot() != slot)
        return nullptr;
    return GetOwner()->Attach(std::move(sign));
}

Indicazione* Arco::GetPosizArco() const
{
    return GetOwner() ? GetOwner()->GetSign(SignSlot::BowPosition) : nullptr;
}

namespace {

/// The new sign takes the command's colour, when it has one, and fills its log entry.
CommandResult Finish(EditCommand& command, Indicazione& sign)
{
    // An argument of 0 means that no colour was given, and the sign keeps the one it was made
    // with.
    if (command.ArgV[kArgColor] != 0)
        sign.SetColor(static_cast<Color>(command.ArgV[kArgColor]));
    // Must come after the sign is attached: the entry takes its placement and, through its owner,
    // the side of the bowing sign.
    sign.FillLogEntry(command);
    return CommandResult::Done;
}

}  // namespace

CommandResult Violino::CmdViolinoCorda(EditCommand& command, Side mode)
{
    Figura* figure = GetOwner();
    // The distance from the first string command is the string number itself: 222 gives 0 and 225
    // gives 3. The range test that follows also turns away commands of other kinds.
    const int number = command.CommandId - Cmd::FirstString;
    if (!figure || number < 0 || number > Cmd::LastString - Cmd::FirstString)
        return CommandResult::Refused;
    // A command carried out again from the log keeps the numerals and frame that it was logged with.
    const bool roman = command.IsUndo ? command.ArgV[kArgSubVariant] != 0 : Options().romanStringNumbers;
    // A logged value is clamped before the cast, so a 7 becomes 3 and a negative one 0, and the
    // frame stays within the four values.
    const NumberFrame frame = command.IsUndo
                                  ? static_cast<NumberFrame>(std::clamp<int>(command.ArgV[kArgVariant], 0, 3))
                                  : Options().stringNumberFrame;
    std::unique_ptr<Corda> made;
    try {
        // The range test above also guarantees that the memory report below has a value to
        // dereference, since every string command has one.
        made = std::make_unique<Corda>(number, roman, frame);
    } catch (const std::bad_alloc&) {
        // The string number that was there stays.
        return *Arco::ReportMemoryFault(command.CommandId);
    }
    // Compared with what would be made, not with the palette: a log replayed while the palette shows the numerals
    // or frame that the note has now would otherwise be refused and leave the note as it was before the edit.
    if (const Indicazione* old = figure->GetSign(SignSlot::StringNumber); old && old->Equals(*made))
        return CommandResult::Refused;
    // The sign has no owner yet, which is why the figure is passed along for the rules to look at.
    made->SetPlacement(mode, *figure);
    // From here on `made` is empty and the figure owns the sign, so only the returned pointer may
    // be used.
    Indicazione* attached = figure->Attach(std::move(made));
    return attached ? Finish(command, *attached) : CommandResult::Refused;
}

namespace {

constexpr SignSlot kStringNumberSlot[] = {SignSlot::StringNumber};
// The order decides which sign answers where several overlap. The string number is left out
// because the Violino methods, called first, have already tried it.
constexpr SignSlot kBowSignSlots[] = {SignSlot::BowDirection, SignSlot::BowPart, SignSlot::BowPosition};

}  // namespace

// The held signs are always asked with flag 0, and the first that answers 1 ends the search.
// `found` is cleared first, so a null owner or empty slots leave it null.
int Violino::SelectHeld(std::span<const SignSlot> slots, GPoint point, DrawObject*& found, SelectionPath& path) const
{
    found = nullptr;
    for (const SignSlot slot : slots) {
        Indicazione* held = GetOwner() ? GetOwner()->GetSign(slot) : nullptr;
        if (held && held->SelectAt(point, 0, found, path) == 1)
            return 1;
    }
    return 0;
}

int Violino::SelectHeldByKind(std::span<const SignSlot> slots, const SelectionPath& path, DrawObject*& found) const
{
    found = nullptr;
    for (const SignSlot slot : slots) {
        Indicazione* held = GetOwner() ? GetOwner()->GetSign(slot) : nullptr;
        if (held && held->SelectByKind(path, 0, found) == 1)
            return 1;
    }
    return 0;
}

int Violino::SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path)
{
    if (Strumento::SelectAt(point, flag, found, path) == 1)
        return 1;
    // Any other flag limits the search to the sign itself.
    return flag == 0 ? SelectHeld(kStringNumberSlot, point, found, path) : 0;
}

int Violino::SelectByKind(const SelectionPath& path, int flag, DrawObject*& found)
{
    if (Strumento::SelectByKind(path, flag, found) == 1)
        return 1;
    return flag == 0 ? SelectHeldByKind(kStringNumberSlot, path, found) : 0;
}

// The full order for a click is the bowing sign, the string number, then direction, part and
// position.
int Arco::SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path)
{
    if (Violino::SelectAt(point, flag, found, path) == 1)
        return 1;
    return flag == 0 ? SelectHeld(kBowSignSlots, point, found, path) : 0;
}

// Keeps the same order as SelectAt, with the path instead of a point deciding.
int Arco::SelectByKind(const SelectionPath& path, int flag, DrawObject*& found)
{
    if (Violino::SelectByKind(path, flag, found) == 1)
        return 1;
    return flag == 0 ? SelectHeldByKind(kBowSignSlots, path, found) : 0;
}

Indicazione* Violino::GetAttachedFor(const EditCommand& command)
{
    if (IsBetween(command.CommandId, Cmd::FirstString, Cmd::LastString))
        return GetOwner() ? GetOwner()->GetSign(SignSlot::StringNumber) : nullptr;
    // The kind has to be tested because the bowing sign and a Violino of no technique also run
    // this method.
    return command.CommandId == Cmd::Pizzicato && GetKind() == Kind::Pizzicato ? this : nullptr;
}

bool Violino::DeleteSym(const DrawObject& symbol)
{
    // The symbol is matched by its address, so an identical string number on another figure is not
    // taken for this one.
    Figura* figure = GetOwner();
    if (!figure || figure->GetSign(SignSlot::StringNumber) != &symbol)
        return false;
    figure->RemoveSigns(SignSlot::StringNumber);
    return true;
}

Indicazione* Arco::GetAttachedFor(const EditCommand& command)
{
    const Cmd id = command.CommandId;
    // Answers whether or not the word is shown, unlike drawing and clicking.
    if (id == Cmd::Arco)
        return this;
    constexpr std::pair<Cmd, Kind> kBowSigns[] = {
        {Cmd::BowTip, Kind::Punta},      {Cmd::BowFrog, Kind::Tallone}, {Cmd::Fingerboard, Kind::Tastiera},
        {Cmd::Bridge, Kind::Ponticello}, {Cmd::UpBow, Kind::ArcoSu},    {Cmd::DownBow, Kind::ArcoGiu},
    };
    const auto* row = std::ranges::find(kBowSigns, id, &std::pair<Cmd, Kind>::first);
    if (row == std::end(kBowSigns))
        return Violino::GetAttachedFor(command);
    // The namespace is spelled out because the member GetSlot(), which takes no argument, hides
    // the free function.
    Indicazione* sign = GetOwner() ? GetOwner()->GetSign(partora::GetSlot(row->second)) : nullptr;
    // Two kinds share each of these slots, so a filled slot is not enough: an up-bow command gets
    // null when a down-bow sign stands there.
    return sign && sign->GetKind() == row->second ? sign : nullptr;
}

bool Arco::DeleteSym(const DrawObject& symbol)
{
    Figura* figure = GetOwner();
    if (!figure)
        return false;
    for (const SignSlot slot : {SignSlot::BowPosition, SignSlot::BowPart, SignSlot::BowDirection}) {
        if (figure->GetSign(slot) == &symbol) {
            figure->RemoveSigns(slot);
            return true;
        }
    }
    // None of the bow's slots matched, which leaves only the string number.
    return Violino::DeleteSym(symbol);
}

std::optional<CommandResult> Arco::ReportMemoryFault(Cmd command)
{
    if (IsBetween(command, Cmd::FirstString, Cmd::LastString))
        return partora::ReportMemoryFault("Violino", "CmdViolinoCorda()");
    // Both positions report under the fingerboard's command.
    constexpr std::pair<Cmd, const char*> kMethods[] = {
        {Cmd::UpBow, "CmdArcoArcoSu()"},    {Cmd::DownBow, "CmdArcoArcoGiu()"},      {Cmd::BowTip, "CmdArcoPunta()"},
        {Cmd::BowFrog, "CmdArcoTallone()"}, {Cmd::Fingerboard, "CmdArcoTastiera()"}, {Cmd::Bridge, "CmdArcoTastiera()"},
    };
    const auto* row = std::ranges::find(kMethods, command, &std::pair<Cmd, const char*>::first);
    // CmdBowSign dereferences the answer without testing it, so each command that reaches it needs
    // a row above; a new bow sign must be added here too.
    if (row == std::end(kMethods))
        return std::nullopt;
    return partora::ReportMemoryFault("Arco", row->second);
}

CommandResult Arco::ArcoCommand(EditCommand& command, Side mode)
{
    const Cmd id = command.CommandId;
    if (IsBetween(id, Cmd::FirstString, Cmd::LastString))
        return CmdViolinoCorda(command, mode);
    switch (id) {
    case Cmd::Arco: return CmdArco(command, mode);
    case Cmd::BowTip: return CmdArcoPunta(command, mode);
    case Cmd::BowFrog: return CmdArcoTallone(command, mode);
    case Cmd::Fingerboard: return CmdArcoTastiera(command, mode);
    case Cmd::Bridge: return CmdArcoPonticello(command, mode);
    case Cmd::UpBow: return CmdArcoArcoSu(command, mode);
    case Cmd::DownBow: return CmdArcoArcoGiu(command, mode);
    // Unknown tells the caller that the command belongs elsewhere, whereas Refused means that it
    // was understood but not carried out.
    default: return CommandResult::Unknown;
    }
}

/// Given again, it is placed anew and keeps what it holds.
CommandResult Arco::CmdArco(EditCommand& command, Side mode)
{
    // True only for a sign without its word that has at least one held sign on the figure. If the
    // word is already showing, or nothing is held, there is no earlier side to remember.
    const bool held = !m_shown && std::ranges::any_of(GetHeldSlots(Kind::Arco), [this](SignSlot slot) {
        return GetOwner() && GetOwner()->GetSign(slot);
    });
    // Has to be read before the placement changes. A sign standing above gives 2 and one below
    // gives 1, which leaves 0 free to mean that there was none.
    const int before = held ? 1 + IsAbove() : 0;
    if (GetOwner())
        SetPlacement(mode, *GetOwner());
    ShowArco(true);
    const CommandResult result = Finish(command, *this);
    // Written after the entry is filled, since the sign itself no longer knows where it stood. The
    // same argument carries the holder's side in the entries of held signs, and FillLogEntry does
    // not write that for the bowing sign itself.
    command.ArgV[kArgSideWithoutWord] = static_cast<std::int16_t>(before);
    return result;
}

CommandResult Arco::CmdArcoPunta(EditCommand& command, Side mode)
{
    return CmdBowSign(command, mode, Kind::Punta);
}

CommandResult Arco::CmdArcoTallone(EditCommand& command, Side mode)
{
    return CmdBowSign(command, mode, Kind::Tallone);
}

CommandResult Arco::CmdArcoTastiera(EditCommand& command, Side mode)
{
    return CmdBowSign(command, mode, Kind::Tastiera);
}

CommandResult Arco::CmdArcoPonticello(EditCommand& command, Side mode)
{
    return CmdBowSign(command, mode, Kind::Ponticello);
}

CommandResult Arco::CmdArcoArcoSu(EditCommand& command, Side mode)
{
    return CmdBowSign(command, mode, Kind::ArcoSu);
}

CommandResult Arco::CmdArcoArcoGiu(EditCommand& command, Side mode)
{
    return CmdBowSign(command, mode, Kind::ArcoGiu);
}

// The six bow commands differ only in the kind they pass. With the bowing sign at placement 1, an
// up-bow already at 1 is refused even if the command asks for below; with the bowing sign at 0,
// the same up-bow is replaced.
CommandResult Arco::CmdBowSign(EditCommand& command, Side mode, Kind kind)
{
    Figura* figure = GetOwner();
    if (!figure)
        return CommandResult::Refused;
    // The sign there is compared with the bowing sign's side, not with the side that the command asks for.
    if (const Indicazione* old = figure->GetSign(partora::GetSlot(kind));
        old && old->GetKind() == kind && old->GetPlacement() == GetPlacement())
        return CommandResult::Refused;
    std::unique_ptr<Indicazione> made;
    try {
        made = Indicazione::Make(kind);
    } catch (const std::bad_alloc&) {
        // The sign that was there stays.
        return *ReportMemoryFault(command.CommandId);
    }
    made->SetPlacement(mode, *figure);
    // Read before the call, because the order in which arguments are evaluated is not fixed and
    // the pointer could already have been moved from.
    const SignSlot slot = made->GetSlot();
    Indicazione* attached = Hold(slot, std::move(made));
    return attached ? Finish(command, *attached) : CommandResult::Refused;
}

// The same flag governs room, drawing and hit test, and the three must agree. The held signs do
// not depend on it, being signs of the figure in their own right.
Extents Arco::GetExtents() const
{
    return m_shown ? Indicazione::GetExtents() : Extents{};
}

void Arco::Draw()
{
    if (m_shown)
        Indicazione::Draw();
}

bool Arco::IsPointIn(GPoint point) const
{
    return m_shown && Indicazione::IsPointIn(point);
}

namespace {

// Tells which slots store the rule's answer as a number instead of reducing it to 0 or 1.
// Instrument covers pizzicato and the pedal marks as well as the bowing sign.
bool KeepsRuleAnswer(SignSlot slot)
{
    switch (slot) {
    case SignSlot::StringNumber:
    case SignSlot::BowDirection:
    case SignSlot::BowPart:
    case SignSlot::BowPosition:
    case SignSlot::Instrument: return true;
    default: return false;
    }
}

}  // namespace

// For an up-bow a rule answer of 2 is stored as 2, while a staccato given the same answer stores
// 1; IsAbove is true for both. This works only as long as RuleDirection::Down is 0, the one value
// that IsAbove reads as below. The generic articulation is asked about separately because its rule
// goes by the glyph.
void Indicazione::SetPlacement(Side side, const Figura& figure)
{
    if (side == Side::Below || side == Side::Above)
        SetAbove(side == Side::Above);
    else if (side != Side::Automatic)
        return;
    else if (GetKind() == Kind::EspGenerica)
        SetAbove(Rules().RuskaGenericPlacement(GetGlyph(), figure));
    else if (KeepsRuleAnswer(m_slot))
        // The string number and the bow's signs keep the answer itself, a beam's direction among them; any but down
        // stands above.
        m_placement = static_cast<int>(Rules().RuskaStemDir(GetKind(), figure));
    else
        SetAbove(Rules().RuskaStemDir(GetKind(), figure) != RuleDirection::Down);
}

// Placements 2 and 3 take the glyph for above, as 1 does.
Glyph Indicazione::GetGlyph() const
{
    const SignInfo info = GetInfo(GetKind());
    return IsAbove() ? info.above : info.below;
}

// Extents are distances from the sign's reference point in the order up, down, left, right, so a
// negative left means that the box begins to the right of that point.
Extents Indicazione::GetExtents() const
{
    const GlyphMetrics& metrics = GetMetrics(GetGlyph());
    const char* word = GetInfo(GetKind()).word;
    if (!word) {
        Extents extents = metrics.GetExtents();
        // The signs for the part of the bow keep a row more below their line, and the frog's stands further right.
        if (GetSlot() == SignSlot::BowPart)
            ++extents.down;
        if (GetKind() == Kind::Tallone) {
            // Less on the left and as much more on the right shifts the box without widening it: 3
            // and 5 become -1 and 9, still 8 across.
            extents.left -= 4;
            extents.right += 4;
        }
        return extents;
    }
    const Extents text = MeasureText(word, FontSlot::Text);
    switch (GetKind()) {
    // The trailing blank of a mute word's last letter is left out.
    case Kind::ConSordText:
    // Draw writes the word at the glyph's reference offset, and the left edge follows it: an
    // offset of 2 gives a left of -2.
    case Kind::ViaSordText: return {text.up - 3, text.down - 2, -metrics.ref.x, text.right - 8};
    // The word is split around the reference point: a measured right of 20 gives 6 to the left and
    // 13 to the right.
    case Kind::Ponticello: return {text.up - 3, text.down + 1, text.right / 2 - 4, text.right / 2 + 3};
    case Kind::Tastiera: {
        // Below and beside the word it keeps the room of the frog sign.
        const GlyphMetrics& frog = GetMetrics(kBowFrog);
        return {text.up + metrics.up, text.down + frog.down, frog.left, text.right + frog.right};
    }
    // "Arco" and "Pizz." come here: they are drawn as words but take the room of their table
    // glyph, not of the measured text.
    default: return metrics.GetExtents();
    }
}

Extents PosizArco::GetExtents() const
{
    // The two members with words have kinds of their own and are measured by the base class.
    if (GetKind() != Kind::Text)
        return Indicazione::GetExtents();
    const Extents text = MeasureText("", FontSlot::Text);
    return {text.up, text.down, 0, text.right};
}

// A word takes precedence over the glyph of its row, which then serves only for its offset and
// metrics. The colour is set on the device first, as both ways of drawing use it.
void Indicazione::Draw()
{
    CurDevice().SetColor(GetShownColor());
    if (const char* word = GetInfo(GetKind()).word)
        CurDevice().DrawText(GetShownPos() + GetMetrics(GetGlyph()).ref, word, FontSlot::Text);
    else if (GetGlyph().code != 0)  // a pedal mark of no particular kind has none
        DrawGlyph(GetShownPos(), GetGlyph());
}

void Indicazione::FillLogEntry(EditCommand& entry) const
{
    // The place among the note's articulations is read from the owner further down, so without one
    // the entry is left untouched. Signs of other slots are logged even without an owner.
    if (m_slot == SignSlot::Articulation && !m_owner)
        return;
    FillKindAndColor(entry);
    entry.ArgV[kArgSide] = static_cast<std::int16_t>(m_placement);
    // The slot may hold a pizzicato or a pedal mark instead; the cast then gives null and no
    // holder side is written.
    const auto* bowing = m_owner ? dynamic_cast<const Arco*>(m_owner->GetSign(SignSlot::Instrument)) : nullptr;
    if (bowing && bowing != this && std::ranges::count(GetHeldSlots(Kind::Arco), m_slot) > 0)
        entry.ArgV[Arco::kArgHolderSide] = bowing->IsAbove();
    // An articulation's place among those of its note goes where an accidental's would.
    if (m_slot == SignSlot::Articulation) {
        // Places count from 1: the third of five articulations is logged with slot 3 and count 5.
        // The list must already contain this sign, so it has to be attached before it is logged.
        const auto articulations = m_owner->GetSigns(SignSlot::Articulation);
        const auto position =
            static_cast<std::int16_t>(std::ranges::find(articulations, this) - articulations.begin() + 1);
        if (auto* note = dynamic_cast<Nota*>(m_owner))
            note->GetEspressComposta().SetLastAdded(position);
        entry.Path1.accidentalSlot = position;
        entry.Path1.accidentalCount = static_cast<std::int16_t>(articulations.size());
    }
}

void Indicazione::FillEntryOfFigure(EditCommand& entry) const
{
    FillKindAndColor(entry);
    // With the symbol cleared, the path ends at the figure instead of naming the sign on it.
    entry.Path1.symbol = 0;
    entry.ArgV[kArgSide] = static_cast<std::int16_t>(m_placement);
}

// Kind and variant are set together so that a variant of 0 goes with Kind::None. The slot stays as
// the family's constructor set it.
void VariantSign::SetVariant(Kind kind, char variant)
{
    SetKind(kind);
    m_variant = variant;
}

// A sign of no variant has no table row to draw or measure from, so this and the overrides below
// test the variant before they use the base class.
Extents VariantSign::GetExtents() const
{
    return m_variant != 0 ? Indicazione::GetExtents() : Extents{};
}

void VariantSign::Draw()
{
    if (m_variant != 0)
        Indicazione::Draw();
}

void VariantSign::SetPos(GPoint point)
{
    if (m_variant != 0)
        Indicazione::SetPos(point);
}

GPoint VariantSign::MovePos(GPoint delta)
{
    // Without a variant the move is ignored and the unchanged position is returned.
    return m_variant != 0 ? Indicazione::MovePos(delta) : GetPos();
}

bool VariantSign::IsPointIn(GPoint point) const
{
    return m_variant != 0 && Indicazione::IsPointIn(point);
}

Sordina::Sordina(int code, int first) : VariantSign(SignSlot::Mute)
{
    constexpr char kVariants[] = {'o', 'a', 't'};
    // The distance from the family's first code picks the variant: with a first code of 102, 103
    // is at 1 and becomes 'a'. A code outside the three, such as 105, leaves the sign without kind
    // or variant.
    if (code >= first && code < first + std::ssize(kVariants))
        SetVariant(static_cast<Kind>(code), kVariants[code - first]);
}

int Sordina::SelectByKind(const SelectionPath& path, int flag, DrawObject*& found)
{
    // Cleared here because the base class, which is skipped for a sign of no variant, would
    // otherwise be the one to deal with it.
    found = nullptr;
    return GetVariant() != 0 ? VariantSign::SelectByKind(path, flag, found) : 0;
}

Armonici::Armonici(int code) : VariantSign(SignSlot::Harmonic)
{
    // Strings come before brass here, the reverse of the mutes, so the codes are compared one by
    // one and do not go through the mutes' variant list. Any other code leaves the sign empty.
    if (code == static_cast<int>(Kind::ArmoniciStrings))
        SetVariant(Kind::ArmoniciStrings, 'a');
    else if (code == static_cast<int>(Kind::ArmoniciBrass))
        SetVariant(Kind::ArmoniciBrass, 'o');
}

}  // namespace partora
