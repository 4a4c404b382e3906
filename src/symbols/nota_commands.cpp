// The edit commands of a note or chord.
#include "core/score/battuta.h"
#include "symbols/abbellimento.h"
#include "symbols/nota.h"
#include "symbols/sign_commands.h"
#include "symbols/value_signs.h"

#include <new>

namespace partora {
namespace {

std::unique_ptr<Indicazione> MakeStringNumber(const EditCommand& command)
{
    const int number = command.CommandId - Cmd::FirstString;
    if (!command.IsUndo)
        return std::make_unique<Corda>(number, Options().romanStringNumbers, Options().stringNumberFrame);
    const auto frame = static_cast<NumberFrame>(std::clamp<int>(command.ArgV[kArgVariant], 0, 3));
    return std::make_unique<Corda>(number, command.ArgV[kArgSubVariant] != 0, frame);
}

/// Null when it is no command that gives a note a sign, or names a symbol that is not declared.
std::unique_ptr<Indicazione> MakeNoteSign(const EditCommand& command)
{
    const Cmd id = command.CommandId;
    const int value = command.ArgV[kArgValue];
    if (const auto kind = Alterazione::KindOf(id))
        return std::make_unique<Alterazione>(*kind, command.IsUndo ? command.ArgV[kArgSubVariant] != 0
                                                                   : Options().bracketAccidentals);
    if (IsBetween(id, Cmd::FirstString, Cmd::LastString))
        return MakeStringNumber(command);
    if (IsBetween(id, Cmd::FirstFinger, Cmd::LastFinger))
        return std::make_unique<Diteggiato>(id - Cmd::FirstFinger, value);
    switch (id) {
    case Cmd::Tremolo: return std::make_unique<Abbellimento>(Kind::Tremolo, command.ArgV[kArgSide]);
    case Cmd::Trill: return std::make_unique<Abbellimento>(Kind::Trillo, value);
    case Cmd::StemStrokes: return std::make_unique<Suddivisione>(command.ArgV[kArgSide]);
    case Cmd::GenericArticulation: {
        return value >= 0 && value < Rules().RuskaSymbols().GetCount() ? std::make_unique<EspGenerica>(value) : nullptr;
    }
    default: break;
    }
    const auto* row = std::ranges::find(kSignCommands, id, &SignCommand::command);
    if (row == std::end(kSignCommands))
        return nullptr;
    if (GetSlot(row->kind) == SignSlot::Ornament)
        return std::make_unique<Abbellimento>(row->kind, row->variant);
    return Indicazione::Make(row->kind);
}

bool IsTechnique(SignSlot slot)
{
    return slot >= SignSlot::StringNumber && slot <= SignSlot::Instrument;
}

/// The bowing signs are found by the one that the command would make: 288 the tip, 292 an up-bow, and so on.
Indicazione* FindBowing(const Figura& note, Cmd id)
{
    struct Bowing {
        Cmd command;
        SignSlot slot;
        Kind kind;
    };
    constexpr Bowing kBowings[] = {
        {Cmd::Arco, SignSlot::Instrument, Kind::Arco},
        {Cmd::Pizzicato, SignSlot::Instrument, Kind::Pizzicato},
        {Cmd::BowTip, SignSlot::BowPart, Kind::Punta},
        {Cmd::BowFrog, SignSlot::BowPart, Kind::Tallone},
        {Cmd::Fingerboard, SignSlot::BowPosition, Kind::Tastiera},
        {Cmd::Bridge, SignSlot::BowPosition, Kind::Ponticello},
        {Cmd::UpBow, SignSlot::BowDirection, Kind::ArcoSu},
        {Cmd::DownBow, SignSlot::BowDirection, Kind::ArcoGiu},
    };
    const auto* row = std::ranges::find(kBowings, id, &Bowing::command);
    if (row == std::end(kBowings))
        return nullptr;
    Indicazione* sign = note.GetSign(row->slot);
    return sign && sign->GetKind() == row->kind ? sign : nullptr;
}

/// The operation under which a note command that runs out of memory is reported; null for the others.
const char* GetReportedMethod(Cmd id)
{
    if (IsBetween(id, Cmd::FirstString, Cmd::LastString))
        return "CmdNotaCorda()";
    if (IsBetween(id, Cmd::FirstFinger, Cmd::LastFinger))
        return "CmdNotaDito()";
    if (id == Cmd::Arco || IsBetween(id, Cmd::BowTip, Cmd::DownBow))
        return "CmdNotaStrArco()";
    constexpr std::pair<Cmd, const char*> kMethods[] = {
        {Cmd::Sharp, "CmdNotaDiesis()"},
        {Cmd::Sharp1Q, "CmdNotaDiesis1Q()"},
        {Cmd::Sharp3Q, "CmdNotaDiesis3Q()"},
        {Cmd::Flat, "CmdNotaBemolle()"},
        {Cmd::Flat1Q, "CmdNotaBemolle1Q()"},
        {Cmd::Flat3Q, "CmdNotaBemolle3Q()"},
        {Cmd::Natural, "CmdNotaBequadro()"},
        {Cmd::NaturalUp, "CmdNotaBequadro1Q()"},
        {Cmd::NaturalDown, "CmdNotaBequadro3Q()"},
        {Cmd::DoubleSharp, "CmdNota2Diesis()"},
        {Cmd::DoubleFlat, "CmdNota2Bemolle()"},
        {Cmd::Tremolo, "CmdNotaTremolo()"},
        {Cmd::Trill, "CmdNotaTrillo()"},
        {Cmd::Glissando, "CmdNotaGlissato()"},
        {Cmd::WavyGlissando, "CmdNotaGlissonda()"},
        {Cmd::UpperTurn, "CmdNotaGruppettoSup1()"},
        {Cmd::SlashedTurn, "CmdNotaTurnSlash()"},
        {Cmd::UpwardTurn, "CmdNotaTurnUp()"},
        {Cmd::LowerTurn, "CmdNotaGruppettoInf1()"},
        {Cmd::UpperMordent, "CmdNotaMordenteSup()"},
        {Cmd::DoubleUpperMordent, "CmdNotaMordenteSup()"},
        {Cmd::LowerMordent, "CmdNotaMordenteInf()"},
        {Cmd::DoubleLowerMordent, "CmdNotaMordenteInf()"},
        {Cmd::StemStrokes, "CmdNotaSuddivisione()"},
        {Cmd::Tenuto, "CmdNotaTenuto()"},
        {Cmd::PuntoAllung, "CmdNotaPuntoAll()"},
        {Cmd::Sforzato, "CmdNotaSforzato()"},
        {Cmd::Accento, "CmdNotaAccento()"},
        {Cmd::Martellato, "CmdNotaMartellato()"},
        {Cmd::MartDolce, "CmdNotaMartDolce()"},
        {Cmd::Staccato, "CmdNotaStaccato()"},
        {Cmd::GenericArticulation, "CmdNotaEspGeneric()"},
        {Cmd::MuteOffBrass, "CmdNotaViaSordinaOttoni()"},
        {Cmd::MuteOffStrings, "CmdNotaViaSordinaArchi()"},
        {Cmd::MuteOffText, "CmdNotaViaSordinaTesto()"},
        {Cmd::MuteOnBrass, "CmdNotaConSordinaOttoni()"},
        {Cmd::MuteOnStrings, "CmdNotaConSordinaArchi()"},
        {Cmd::MuteOnText, "CmdNotaConSordinaTesto()"},
        {Cmd::HarmonicStrings, "CmdNotaArmoniciArchi()"},
        {Cmd::HarmonicBrass, "CmdNotaArmoniciOttoni()"},
        {Cmd::Pizzicato, "CmdNotaPizzicato()"},
    };
    const auto* row = std::ranges::find(kMethods, id, &std::pair<Cmd, const char*>::first);
    return row == std::end(kMethods) ? nullptr : row->second;
}

/// Its technique sign and all that goes with one.
void RemoveTechnique(Figura& note)
{
    for (const SignSlot slot : {SignSlot::StringNumber, SignSlot::BowDirection, SignSlot::BowPart,
                                SignSlot::BowPosition, SignSlot::Instrument})
        note.RemoveSigns(slot);
}

}  // namespace

DrawObject* Nota::GetAttachedFor(const EditCommand& command)
{
    if (DrawObject* found = Figura::GetAttachedFor(command))
        return found;
    const Cmd id = command.CommandId;
    if (IsBetween(id, Cmd::FirstString, Cmd::LastString))
        return GetSign(SignSlot::StringNumber);
    if (Alterazione::KindOf(id))
        return m_accidentals.ForCommand(id);
    if (IsOrnamentCommand(id))
        return GetSign(SignSlot::Ornament);
    if (IsBetween(id, Cmd::FirstFinger, Cmd::LastFinger))
        return GetSign(SignSlot::Fingering);
    if (IsBetween(id, Cmd::Tenuto, Cmd::GenericArticulation)) {
        const auto kind = static_cast<Kind>(command.ArgV[kArgKind]);
        return m_articulations.FindEspressione(kind, kind == Kind::EspGenerica ? command.ArgV[kArgValue] : 0);
    }
    if (IsBetween(id, Cmd::MuteOffBrass, Cmd::MuteOnText))
        return GetSign(SignSlot::Mute);
    switch (id) {
    case Cmd::MakeSmall:
    case Cmd::MakeNormal: return this;
    case Cmd::StemStrokes: return GetSign(SignSlot::StemStrokes);
    case Cmd::HarmonicStrings:
    case Cmd::HarmonicBrass: return GetSign(SignSlot::Harmonic);
    default: return FindBowing(*this, id);
    }
}

CommandResult Nota::SymCommand(EditCommand& command)
{
    try {
        return RunNoteCommand(command);
    } catch (const std::bad_alloc&) {
        // A sign that cannot be made leaves the note with the signs it had.
        const char* method = GetReportedMethod(command.CommandId);
        if (!method)
            throw;
        return ReportMemoryFault("Nota", method);
    }
}

CommandResult Nota::RunNoteCommand(EditCommand& command)
{
    const Cmd id = command.CommandId;
    const bool ofOneHead = Alterazione::KindOf(id) || IsBetween(id, Cmd::FirstFinger, Cmd::LastFinger);
    if (!ofOneHead && GetContainer() && GetContainer()->IsNota())
        return GetContainer()->SymCommand(command);
    if (ofOneHead && GetKind() == Kind::Accordo)
        return CommandResult::Refused;
    if (IsBetween(id, Cmd::MakeSmall, Cmd::Acciaccatura))
        return Resize(command);

    std::unique_ptr<Indicazione> sign;
    try {
        sign = MakeNoteSign(command);
    } catch (const std::bad_alloc&) {
        // A bow sign or a string number is reported as the bowing sign's own command would report it.
        if (const auto refused = Arco::ReportMemoryFault(id))
            return *refused;
        throw;
    }
    if (!sign)
        return id == Cmd::GenericArticulation ? CommandResult::Refused : Figura::SymCommand(command);
    if (IsTechnique(sign->GetSlot()))
        return AttachTechnique(command, std::move(sign));
    if (sign->GetSlot() == SignSlot::Articulation)
        return AddArticulation(command, sign->GetKind());
    if (sign->GetSlot() == SignSlot::Accidental)
        return AddAccidental(command, sign->GetKind());

    const bool counted = id == Cmd::Tremolo || id == Cmd::StemStrokes;
    if (const Indicazione* old = GetSign(sign->GetSlot()); counted && old && old->Equals(*sign))
        return CommandResult::Refused;
    // Strokes cannot be undone: their command is logged as it came, with its count.
    if (id == Cmd::StemStrokes)
        return Attach(std::move(sign)) ? CommandResult::Done : CommandResult::Refused;
    const bool sideless = counted || sign->GetKind() == Kind::Glissato;
    return AttachFor(command, std::move(sign), sideless ? Side::Above : static_cast<Side>(command.ArgV[kArgSide]));
}

/// Bowing, pizzicato and the pedal exclude each other; a string number goes with either of the first two. The bow's
/// signs and a string number on a note of no technique come with a bowing sign that does not show its word.
CommandResult Nota::AttachTechnique(EditCommand& command, std::unique_ptr<Indicazione> sign)
{
    const auto side = static_cast<Side>(command.ArgV[kArgSide]);
    Indicazione* instrument = GetSign(SignSlot::Instrument);
    const Kind present = instrument ? instrument->GetKind() : Kind::None;
    if (sign->GetKind() == Kind::Pizzicato) {
        if (present == Kind::Pizzicato)
            return CommandResult::Refused;
        RemoveTechnique(*this);
        return AttachFor(command, std::move(sign), side);
    }
    if (present == Kind::Pizzicato && sign->GetKind() == Kind::Corda) {
        auto* plucked = dynamic_cast<Violino*>(instrument);
        return plucked ? plucked->CmdViolinoCorda(command, side) : CommandResult::Refused;
    }
    if (present != Kind::Arco) {
        if (present != Kind::None && sign->GetKind() == Kind::Corda)
            return CommandResult::Refused;
        RemoveTechnique(*this);
        auto bowing = std::make_unique<Arco>();
        // It stands where the command puts its first sign, so that the same sign again is refused; made again by an
        // undo, where it stood.
        const bool held = sign->GetKind() != Kind::Arco;
        bowing->SetPlacement(command.IsUndo && held ? static_cast<Side>(command.ArgV[Arco::kArgHolderSide] != 0) : side,
                             *this);
        instrument = Attach(std::move(bowing));
    }
    return static_cast<Arco&>(*instrument).ArcoCommand(command, side);
}

CommandResult Nota::AddArticulation(EditCommand& command, Kind kind)
{
    if (!m_articulations.AddEspressione(kind, static_cast<Side>(command.ArgV[kArgSide]), *this,
                                        command.ArgV[kArgValue]))
        return CommandResult::Refused;
    return FillAttachedEntry(command, *m_articulations.GetMember(m_articulations.GetLastAdded()));
}

CommandResult Nota::AddAccidental(EditCommand& command, Kind kind)
{
    const SelectionPath logged = command.Path1;
    const int bracket = command.IsUndo ? command.ArgV[kArgSubVariant] : AlterazComposta::kBracketsAsToggled;
    if (!m_accidentals.AddAlterazione(kind, bracket))
        return CommandResult::Refused;
    Alterazione& added = *m_accidentals.GetAlterazione(m_accidentals.GetLastAdded());
    FillAttachedEntry(command, added);
    // An accidental that comes back from the log takes its old place before the one that followed it.
    if (command.IsUndo && logged.accidentalSlot < logged.accidentalCount && m_accidentals.GetCount() == 2) {
        m_accidentals.Swap();
        added.FillLogEntry(command);
    }
    return CommandResult::Done;
}

CommandResult Nota::Resize(const EditCommand& command)
{
    // A chord changes its size itself.
    const bool small = command.CommandId != Cmd::MakeNormal;
    const bool slashed = command.CommandId == Cmd::Acciaccatura;
    if (slashed && m_value != Kind::NCroma)
        return CommandResult::Unknown;
    if (slashed && (m_acciaccatura || !GetFlag()))
        return CommandResult::Refused;
    // A note that a beam joins to others has no flag, and keeps its size.
    const bool beamed = IsBetween(m_value, Kind::NCroma, Kind::NSemibiscroma) && !GetFlag();
    if (!small && (!IsSmall() || beamed || m_value == Kind::NFusa))
        return CommandResult::Refused;

    SetSmall(small);
    if (slashed || !small)
        m_acciaccatura = slashed;
    SetStatus(small ? FigureStatus::Graced : FigureStatus::Normal);
    const auto side = static_cast<Side>(command.ArgV[kArgSide]);
    if (small) {
        // A grace note keeps the side of its stem, and has none when it had none.
        if (m_stem != 0)
            RefreshStem();
    } else if (side == Side::Below || side == Side::Above || side == Side::Automatic) {
        // Any other mode keeps the stem as it was. While the rules are debugged, they show how they give the new
        // stem its length.
        SetTraced(true);
        SetStem(side);
        SetTraced(false);
    }
    return CommandResult::Done;
}

}  // namespace partora
