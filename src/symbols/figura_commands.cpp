// The edit commands that every figure takes, and its entry in the action log.
#include "base/prompts.h"
#include "core/error_manager.h"
#include "core/score/battuta.h"
#include "symbols/dita_corde.h"
#include "symbols/figure_text.h"
#include "symbols/inspector.h"
#include "symbols/value_signs.h"

namespace partora {
namespace {

/// Null, after a report, when the command carries a value that no such sign has.
std::unique_ptr<Indicazione> MakeSign(const EditCommand& command)
{
    const Cmd id = command.CommandId;
    const int value = command.ArgV[kArgValue];
    switch (id) {
    case Cmd::Glasses: return std::make_unique<Indicazione>(Kind::Occhiali);
    case Cmd::PedalUp: return std::make_unique<PedalUp>();
    case Cmd::PedalDown: return std::make_unique<PedalDown>();
    case Cmd::GenericText: return std::make_unique<FigureText>(Kind::TGenerico, command.Text, value != 0);
    case Cmd::Annotation: return std::make_unique<FigureText>(Kind::Annotazione, command.Text);
    default: break;
    }
    if (IsBetween(id, Cmd::FirstFermata, Cmd::LastFermata))
        return std::make_unique<Corona>(static_cast<FermataType>(id - Cmd::FirstFermata));
    if (id == Cmd::ChordDiagram && ChordShape::FromText(command.Text))
        return std::make_unique<DitaCorde>(command.Text);
    if (auto dynamic = std::make_unique<TDinamico>(0); id != Cmd::ChordDiagram && dynamic->SetDinamica(value))
        return dynamic;
    ReportError(ErrorArea::General, "EC_CMD_FAULT", "Figura",
                id == Cmd::ChordDiagram ? "CmdFiguraDitaCorde()" : "CmdFiguraTDinamico()");
    return nullptr;
}

/// The figure after which this one would be inserted again, or into which a note of a chord would go.
const Figura* FindLogReference(const Figura& figure)
{
    const Figura* chord = figure.GetContainer();
    if (!chord || !chord->IsNota())
        return figure.GetBattuta()->GetLayer(figure.GetLayerIndex()).GetPreceding(figure);
    const Lista<Figura>& notes = chord->GetMembers();
    if (notes.GetCount() == 1)
        return FindLogReference(*chord);
    return notes.GetCount() > 2 ? chord : notes.GetAt(1 - notes.IndexOf(&figure));
}

/// The operation under which a figure command that runs out of memory is reported; null for the others.
const char* GetReportedMethod(Cmd id)
{
    if (IsBetween(id, Cmd::OneDot, Cmd::ThreeDots))
        return "CmdFiguraPunto()";
    if (IsBetween(id, Cmd::FirstFermata, Cmd::LastFermata))
        return "CmdFiguraCorona()";
    if (IsBetween(id, Cmd::FirstDynamic, Cmd::LastDynamic))
        return "CmdFiguraTDinamico()";
    switch (id) {
    case Cmd::Glasses: return "CmdFiguraOcchiali()";
    case Cmd::PedalUp: return "CmdFiguraPedalUp()";
    case Cmd::PedalDown: return "CmdFiguraPedalDown()";
    case Cmd::ChordDiagram: return "CmdFiguraDitaCorde()";
    case Cmd::GenericText: return "CmdFiguraTGenerico()";
    case Cmd::Annotation: return "CmdFiguraAnnotazione()";
    default: return nullptr;
    }
}

}  // namespace

CommandResult ReportMemoryFault(std::string_view className, std::string_view method)
{
    try {
        ReportError(ErrorArea::General, "EC_MEMORYFAULT", className, method);
    } catch (const std::bad_alloc&) {
    }
    return CommandResult::Refused;
}

CommandResult Figura::SymCommand(EditCommand& command)
{
    const char* method = GetReportedMethod(command.CommandId);
    try {
        return RunFigureCommand(command);
    } catch (const std::bad_alloc&) {
        // A sign that cannot be made leaves the figure as it was, with the sign it had.
        if (!method)
            throw;
        return ReportMemoryFault("Figura", method);
    }
}

CommandResult Figura::RunFigureCommand(EditCommand& command)
{
    const Cmd id = command.CommandId;
    if (id == Cmd::FollowLink) {
        FollowLink();
    } else if (id == Cmd::EditLink) {
        Use<Inspector>().RunLinkDlg(*this);
    } else if (IsBetween(id, Cmd::OneDot, Cmd::ThreeDots)) {
        if (!SetDots(id - Cmd::OneDot + 1))
            return CommandResult::Refused;
        return LogDots(command);
    } else if (IsBetween(id, Cmd::FirstFermata, Cmd::Annotation)) {
        std::unique_ptr<Indicazione> sign = MakeSign(command);
        const auto side = static_cast<Side>(command.ArgV[kArgSide]);
        const bool aboveByDefault = id <= Cmd::Glasses || id == Cmd::ChordDiagram;
        const bool above = side == Side::Above || (side == Side::Automatic && aboveByDefault);
        Indicazione* old = sign && id >= Cmd::FirstDynamic ? GetSign(sign->GetSlot()) : nullptr;
        if (!sign || (old && old->Equals(*sign) && old->IsAbove() == above))
            return CommandResult::Refused;
        // A dynamic mark that the figure has changes in place, keeping where the user moved it and its colour.
        if (auto* mark = dynamic_cast<TDinamico*>(old)) {
            mark->SetDinamica(static_cast<const TDinamico&>(*sign).GetDinamica());
            mark->SetPlacement(above ? Side::Above : Side::Below, *this);
            return CommandResult::Done;
        }
        if (sign->GetSlot() == SignSlot::Instrument) {
            for (const SignSlot slot :
                 {SignSlot::StringNumber, SignSlot::BowDirection, SignSlot::BowPart, SignSlot::BowPosition})
                RemoveSigns(slot);
        }
        return AttachFor(command, std::move(sign), above ? Side::Above : Side::Below);
    } else {
        return CommandResult::Unknown;
    }
    return CommandResult::Done;
}

CommandResult Figura::LogDots(EditCommand& command)
{
    // The dots of a chord are drawn at its notes, so they take the colour too.
    if (command.ArgV[kArgColor] != 0) {
        ForSelfAndMembers([&](Figura& figure) {
            if (Indicazione* dots = figure.GetSign(SignSlot::Dots))
                dots->SetColor(static_cast<Color>(command.ArgV[kArgColor]));
        });
    }
    GetSign(SignSlot::Dots)->FillLogEntry(command);
    if (m_measure)
        m_measure->MusicChanged();
    return CommandResult::Done;
}

CommandResult Figura::AttachFor(EditCommand& command, std::unique_ptr<Indicazione> sign, Side side)
{
    sign->SetPlacement(side, *this);
    Indicazione* attached = Attach(std::move(sign));
    if (!attached)
        return CommandResult::Refused;
    // The chord diagram, the dynamic mark and the texts keep the command as it came, and their own colour.
    const bool logged = !IsBetween(command.CommandId, Cmd::ChordDiagram, Cmd::Annotation);
    return logged ? FillAttachedEntry(command, *attached) : CommandResult::Done;
}

CommandResult Figura::FillAttachedEntry(EditCommand& command, Indicazione& attached)
{
    if (command.ArgV[kArgColor] != 0)
        attached.SetColor(static_cast<Color>(command.ArgV[kArgColor]));
    attached.FillLogEntry(command);
    return CommandResult::Done;
}

void OpenLink(const std::string& link)
{
    if (!link.starts_with(kComponentLink))
        Use<LinkOpener>().OpenWithAssociatedProgram(link);
    else if (const std::string id = link.substr(kComponentLink.size()); !Use<LinkOpener>().OpenComponent(id))
        MessageBox("Cannot find: " + id);
}

void Figura::FollowLink()
{
    if (m_link)
        OpenLink(*m_link);
    else if (m_measure)
        Use<LinkOpener>().OpenImageScore(CurView().CurPartView, *m_measure);
    // Whatever came of it, a visited link stays marked, and is saved so.
    SetColor(Color::Violet);
}

DrawObject* Figura::GetAttachedFor(const EditCommand& command)
{
    const Cmd id = command.CommandId;
    if (IsBetween(id, Cmd::OneDot, Cmd::ThreeDots))
        return GetSign(SignSlot::Dots);
    if (IsBetween(id, Cmd::FirstFermata, Cmd::LastFermata))
        return GetSign(SignSlot::Fermata);
    if (IsBetween(id, Cmd::FirstDynamic, Cmd::LastDynamic))
        return GetSign(SignSlot::Dynamic);
    switch (id) {
    case Cmd::Glasses: return GetSign(SignSlot::Glasses);
    case Cmd::PedalUp:
    case Cmd::PedalDown: return GetSign(SignSlot::Instrument);
    case Cmd::ChordDiagram: return GetSign(SignSlot::ChordDiagram);
    case Cmd::GenericText: return GetSign(SignSlot::Text);
    case Cmd::Annotation: return GetSign(SignSlot::Annotation);
    case Cmd::Timpani: {
        Indicazione* sign = IsPausa() ? GetSign(SignSlot::Instrument) : nullptr;
        return sign && sign->GetKind() == Kind::Timpano ? sign : nullptr;
    }
    default: return nullptr;
    }
}

void Figura::FillLogEntry(EditCommand& entry) const
{
    entry.Path1 = GetPath();
    // The only note of a chord is logged as a note in the chord's place: it comes back as one, and what was attached
    // to it is looked for there.
    if (m_container && m_container->IsNota() && m_container->m_members.GetCount() == 1) {
        entry.Path1 = m_container->GetPath();
        entry.Path1.figure[static_cast<std::size_t>(entry.Path1.level - kLayerTopLevel)] = m_number;
    }
    FillKindAndColor(entry);
    const Figura* reference = FindLogReference(*this);
    const bool inChord = m_container && m_container->IsNota() && m_container->m_members.GetCount() > 1;
    entry.ArgV[kArgStep] = std::abs(m_step);
    entry.ArgV[kArgStepIsPositive] = m_step > 0;
    entry.ArgV[kArgLayer] = m_layer + 1;
    entry.ArgV[kArgStemMode] = 0;
    entry.ArgV[kArgInto] = inChord;
    entry.ArgV[kArgReference] = reference ? reference->m_number : 0;
    entry.ArgV[kArgAtStart] = !reference;
    entry.ArgV[kArgSequenceNumber] = m_number;
    entry.ArgV[kArgStaff] = m_staff;
    entry.ArgV[kArgSmall] = m_small;
    entry.ArgV[kArgChordNumber] = inChord ? m_container->m_number : 0;
    entry.ArgV[kArgStatus] = static_cast<std::int16_t>(m_status);
}

}  // namespace partora
