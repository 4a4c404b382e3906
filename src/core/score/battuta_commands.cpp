// The edit commands of a measure.
#include "core/error_manager.h"
#include "core/score/spartito.h"
#include "symbols/pausa.h"

namespace partora {
namespace {

Kind operator+(Kind first, int place)
{
    return static_cast<Kind>(ToInt(first) + place);
}

int GetStep(const EditCommand& command)
{
    return command.ArgV[kArgStepIsPositive] ? command.ArgV[kArgStep] : -command.ArgV[kArgStep];
}

/// The insertion that the command asks of the layer. Answers the new figure's number, 0 when it is refused.
int InsertInto(Layer& layer, EditCommand& command)
{
    const auto& args = command.ArgV;
    const Cmd id = command.CommandId;
    const Layer::InsertionPlace place{args[kArgReference], args[kArgAtStart] != 0};
    const int staff = args[kArgStaff];
    const int number = args[kArgSequenceNumber];
    const auto stem = static_cast<Side>(args[kArgStemMode]);
    if (id <= Cmd::LastNote) {
        const auto head = static_cast<HeadKind>(std::clamp<int>(args[kArgHeadKind], 0, kHeadKinds - 1));
        return layer.InsNota(Kind::NBreve + (id - Cmd::FirstNote), GetStep(command), staff, stem, args[kArgInto] != 0,
                             place, head, number, args[kArgChordNumber], &command);
    }
    if (id == Cmd::Space)
        return layer.InsSpazio(place, args[kArgSpaceCode], staff, args[kArgSpaceSize], number, &command);
    if (id >= Cmd::RepeatBeat)
        return layer.InsRipetizione(Kind::RipTempo + (id - Cmd::RepeatBeat), place, staff, number, &command);
    const std::optional<int> step = stem == Side::Automatic ? std::nullopt : std::optional(GetStep(command));
    return layer.InsPausa(Kind::PQuattroBattute + (id - Cmd::FirstRest), step, staff, args[kArgInto] != 0, place,
                          number, &command);
}

bool IsLayerNumber(int number)
{
    return number >= 1 && number <= kMostLayers;
}

/// Null, reported, when the text is no count.
std::unique_ptr<DrawObject> MakeCount(Kind kind, const std::string& text, const char* method)
{
    auto count = std::make_unique<Riferimento>(kind, text);
    if (!count->GetText().empty())
        return count;
    ReportError(ErrorArea::General, "EC_CMD_FAULT", "Battuta", method);
    return nullptr;
}

}  // namespace

CommandResult Battuta::SymCommand(EditCommand& command)
{
    const Cmd id = command.CommandId;
    if (IsBetween(id, Cmd::FirstNote, Cmd::RepeatHalfMeasure))
        return InsertFigure(command);
    if (IsBetween(id, Cmd::MeasureCount, Cmd::TempoMark))
        return SetSignFor(command);
    if (const std::optional<Barra> bar = Barra::FromCommand(command)) {
        m_bar = *bar;
        return CommandResult::Done;
    }
    if (IsBetween(id, Cmd::FirstKey, Cmd::TimeSignature)) {
        if (id == Cmd::TimeSignature && !Meter::FromText(command.Text))
            return CommandResult::Refused;
        for (Intestazione& header : m_headers)
            header.SymCommand(command);
        InvalidateJustification();
        return CommandResult::Done;
    }
    switch (id) {
    case Cmd::Beam:
    case Cmd::Unbeam: return Beam(command);
    case Cmd::UnbeamMeasure: DissolveGroups(); return CommandResult::Done;
    case Cmd::ClearMeasure: ClearLayers(); return CommandResult::Done;
    case Cmd::Wider:
    case Cmd::Narrower: return ChangeSpacing(command);
    default: {
        // A clef command from a log or a file may name a staff that the measure does not have.
        const int staff = command.Path1.staffPosition;
        if (staff < 0 || staff >= GetNumPentagrammi())
            return CommandResult::Refused;
        return GetIntestazione(staff).SymCommand(command);
    }
    }
}

DrawObject* Battuta::FindCommandTarget(const EditCommand& command, int staff)
{
    const Cmd id = command.CommandId;
    const auto& args = command.ArgV;
    const auto inLayer = [&](int layer, int number) -> DrawObject* {
        return layer >= 0 && layer < kMostLayers ? GetFiguraNum(layer, number) : nullptr;
    };
    const auto headerOr = [&](DrawObject& own) -> DrawObject* {
        return static_cast<Cmd>(args[kArgSpaceCode]) == id ? inLayer(0, args[kArgSequenceNumber]) : &own;
    };
    // The old bass clef command names nothing.
    constexpr Cmd kOldBassClef = Cmd::FirstClef + 6;
    if (id == Cmd::Beam)
        return inLayer(args[0] - 1, args[kArgSequenceNumber]);
    if (id == Cmd::Unbeam)
        return inLayer(args[0] - 1, args[1]);
    if (IsBetween(id, Cmd::SingleBar, Cmd::InvisibleBar) || id == Cmd::RepeatSignBar)
        return &m_bar;
    if (IsBetween(id, Cmd::RepeatBeat, Cmd::RepeatHalfMeasure))
        return inLayer(0, args[kArgReference]);
    if (IsBetween(id, Cmd::FirstClef, Cmd::LastClef) && id != kOldBassClef)
        return headerOr(GetIntestazione(staff).GetChiave());
    if (IsBetween(id, Cmd::FirstKey, Cmd::LastKey))
        return headerOr(GetIntestazione(staff).GetArmatura());
    if (id == Cmd::TimeSignature)
        return &GetIntestazione(0).GetTempo();
    constexpr std::pair<Cmd, MeasureSlot> kSigns[] = {
        {Cmd::MeasureCount, MeasureSlot::Count},       {Cmd::JumpText, MeasureSlot::Jump},
        {Cmd::JumpText + 1, MeasureSlot::SegnoOrCoda}, {Cmd::Segno, MeasureSlot::SegnoOrCoda},
        {Cmd::Coda, MeasureSlot::SegnoOrCoda},         {Cmd::Label, MeasureSlot::Label},
        {Cmd::Scansion, MeasureSlot::Scansion},        {Cmd::TempoMark, MeasureSlot::TempoMark},
    };
    const auto sign = std::ranges::find(kSigns, id, &std::pair<Cmd, MeasureSlot>::first);
    return sign == std::end(kSigns) ? nullptr : GetSign(sign->second);
}

CommandResult Battuta::InsertFigure(EditCommand& command)
{
    const int staff = command.ArgV[kArgStaff];
    const bool addressable = IsLayerNumber(command.ArgV[kArgLayer]) && staff >= 0 && staff < GetNumPentagrammi();
    // A multi-measure rest and a measure repeat come with the count that they show, if any, which must be a number.
    const bool counted =
        (command.CommandId == Cmd::GenericRest || command.CommandId == Cmd::RepeatMeasure) && !command.Text.empty();
    std::unique_ptr<DrawObject> count =
        counted ? MakeCount(command.CommandId == Cmd::GenericRest ? Kind::NumPausa : Kind::TNumerico, command.Text,
                            command.CommandId == Cmd::GenericRest ? "InsNumPausa()" : "InsNumGrande()")
                : nullptr;
    if (!addressable || (counted && !count))
        return CommandResult::Refused;
    const bool timed = command.CommandId < Cmd::Space;
    if (InsertInto(GetLayer(command.ArgV[kArgLayer] - 1), command) == 0)
        return CommandResult::Refused;

    if (count)
        SetSign(command.CommandId == Cmd::GenericRest ? MeasureSlot::Count : MeasureSlot::RepeatCount,
                std::move(count));
    if (timed && command.IsUndo)
        UpdateLayers();
    timed ? MusicChanged() : InvalidateJustification();
    return CommandResult::Done;
}

CommandResult Battuta::SetSignFor(const EditCommand& command)
{
    const auto setText = [&](MeasureSlot slot, Kind kind) {
        SetSign(slot, std::make_unique<Riferimento>(kind, command.Text));
    };
    switch (command.CommandId) {
    case Cmd::MeasureCount: {
        std::unique_ptr<DrawObject> count = MakeCount(Kind::NumUguale, command.Text, "InsNumUguale()");
        if (!count)
            return CommandResult::Refused;
        SetSign(MeasureSlot::Count, std::move(count));
        break;
    }
    case Cmd::JumpText: setText(MeasureSlot::Jump, Kind::TSalto); break;
    case Cmd::Segno: setText(MeasureSlot::SegnoOrCoda, Kind::Segno); break;
    case Cmd::Coda: setText(MeasureSlot::SegnoOrCoda, Kind::Coda); break;
    case Cmd::Label: setText(MeasureSlot::Label, Kind::Lettera); break;
    case Cmd::Scansion: SetSign(MeasureSlot::Scansion, std::make_unique<Scansione>(command.ArgV[kArgValue])); break;
    case Cmd::TempoMark: {
        const Metronomo metronome{static_cast<Kind>(command.ArgV[0]), command.ArgV[1] != 0, command.ArgV[2]};
        if (command.ArgV[0] != 0 && command.ArgV[2] != 0 && !metronome.IsValid()) {
            ReportError(ErrorArea::General, "EC_CMD_FAULT", "Battuta", "InsMovimento()");
            return CommandResult::Refused;
        }
        SetSign(MeasureSlot::TempoMark, std::make_unique<Movimento>(command.Text, metronome));
        break;
    }
    default: return CommandResult::Unknown;
    }
    return CommandResult::Done;
}

/// Beaming takes its layer, its first and last figure and its stems from the first four arguments.
CommandResult Battuta::Beam(EditCommand& command)
{
    const int layerNumber = command.CommandId == Cmd::Beam ? command.ArgV[0] : command.Path1.layer;
    if (!IsLayerNumber(layerNumber))
        return CommandResult::Refused;
    Layer& layer = GetLayer(layerNumber - 1);
    InvalidateJustification();

    if (command.CommandId == Cmd::Unbeam) {
        const Figura* group = layer.FindFiguraNum(command.Path1.figure[0]);
        if (!group || group->GetKind() != Kind::GruppoNote)
            return CommandResult::Refused;
        layer.DissolveGroup(*group);
        return CommandResult::Done;
    }

    Figura* first = layer.FindFiguraNum(command.ArgV[1]);
    Figura* last = layer.FindFiguraNum(command.ArgV[2]);
    if (!first || !last)
        return CommandResult::Refused;
    // One end may be a group, which the new one takes in. A refused beam leaves that group as it was.
    const bool fromGroup = first->GetKind() == Kind::GruppoNote;
    if (fromGroup != (last->GetKind() == Kind::GruppoNote) &&
        layer.GetFigures().IndexOf(first) < layer.GetFigures().IndexOf(last) && layer.CanBeam(*first, *last)) {
        const Figura& group = *(fromGroup ? first : last);
        (fromGroup ? first : last) = fromGroup ? group.GetMembers().GetFirst() : group.GetMembers().GetLast();
        layer.DissolveGroup(group);
    }
    constexpr std::optional<GroupStems> kModes[] = {GroupStems::Down, GroupStems::Up, std::nullopt, GroupStems::Staff12,
                                                    GroupStems::Staff23};
    // A mode that names none leaves the group its stems up, rather than across staves that may not be there.
    const int mode = command.ArgV[3];
    const GruppoNote* group =
        layer.Note2GruppoNote(*first, *last, mode >= 0 && mode <= 4 ? kModes[mode] : GroupStems::Up);
    if (!group)
        return CommandResult::Refused;
    command.ArgV[kArgSequenceNumber] = group->GetSeqNumber();
    return CommandResult::Done;
}

CommandResult Battuta::ChangeSpacing(const EditCommand& command)
{
    constexpr int kStep = 300;
    if (!IsLayerNumber(command.ArgV[kArgLayer]))
        return CommandResult::Refused;
    Layer& layer = GetLayer(command.ArgV[kArgLayer] - 1);
    Figura* figure = command.ArgV[kArgAtStart] ? nullptr : layer.FindFiguraNested(command.ArgV[kArgReference]);
    if (!figure && !command.ArgV[kArgAtStart])
        return CommandResult::Refused;
    while (figure && figure->IsSpace())
        figure = layer.GetPreceding(*figure);
    (figure ? figure->Spacings() : layer.Offsets())->user += command.CommandId == Cmd::Wider ? kStep : -kStep;
    return CommandResult::Done;
}

bool Battuta::DeleteSym(const DrawObject& symbol)
{
    for (std::unique_ptr<DrawObject>& sign : m_signs) {
        if (sign.get() == &symbol) {
            sign.reset();
            return true;
        }
    }
    if (const auto* found = dynamic_cast<const Figura*>(&symbol); found && found->GetBattuta() == this) {
        // A figure of this measure is the measure's to change.
        auto* figure = const_cast<Figura*>(found);
        if (figure->GetKind() == Kind::PGenerica)
            SetSign(MeasureSlot::Count, nullptr);
        if (figure->GetKind() == Kind::RipBattuta)
            SetSign(MeasureSlot::RepeatCount, nullptr);
        GetLayer(figure->GetLayerIndex()).RemoveFigure(*figure);
        MusicChanged();
        return true;
    }
    const bool dots = symbol.GetKind() == Kind::PuntoValore;
    if (std::ranges::none_of(GetNested(), [&](Figura* figure) { return figure->DeleteSym(symbol); }))
        return false;
    dots ? MusicChanged() : InvalidateJustification();
    return true;
}

void Battuta::ClearLayers()
{
    if (m_part)
        m_part->GetLyrics().CancSilBattuta(*this);
    for (Layer& layer : m_layers)
        layer.Clear();
    if (GetSign(MeasureSlot::Count) && GetSign(MeasureSlot::Count)->GetKind() != Kind::NumUguale)
        SetSign(MeasureSlot::Count, nullptr);
    SetSign(MeasureSlot::RepeatCount, nullptr);
    InvalidateJustification();
}

bool Battuta::ReplaceFigura(Figura& figure, Kind value)
{
    if (figure.GetContainer() && figure.GetContainer()->IsNota())
        return ReplaceFigura(*figure.GetContainer(), value);
    const bool note = figure.IsNota() && IsBetween(value, Kind::NBreve, Kind::NFusa);
    if (!note && !(figure.IsPausa() && IsBetween(value, Kind::PQuattroBattute, Kind::PGenerica)))
        return false;
    if (figure.GetContainer())
        GetLayer(figure.GetLayerIndex()).DissolveGroup(*figure.GetContainer());
    if (note) {
        static_cast<Nota&>(figure).SetValue(value);
    } else {
        // Only a generic rest stands for the measures that the count over it gives.
        if (figure.GetKind() == Kind::PGenerica && value != Kind::PGenerica)
            SetSign(MeasureSlot::Count, nullptr);
        static_cast<Pausa&>(figure).SetValue(value);
    }
    MusicChanged();
    return true;
}

}  // namespace partora
