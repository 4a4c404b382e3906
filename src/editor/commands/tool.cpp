#include "editor/commands/tool.h"

#include "base/prompts.h"
#include "base/text.h"
#include "editor/bars/tool_bar.h"
#include "editor/bars/tool_icons.h"
#include "editor/views/score_frame.h"
#include "editor/views/view_manager.h"

namespace partora {
namespace {

void PutArguments(EditCommand& command, const std::vector<Argument>& arguments)
{
    for (const auto& [slot, value] : arguments)
        command.ArgV[slot] = static_cast<std::int16_t>(value);
}

/// The ledger lines under the pointer help to place what takes its height from the click.
bool NeedsMarker(Cmd command)
{
    if (IsBetween(command, Cmd::FirstNote, Cmd::LastNote))
        return true;
    return command >= Cmd::FirstRest && command < Cmd::GenericRest && Input().StemMode != Side::Automatic;
}

/// Where a command carries the stem direction: spanners and beams after their layer, notes and rests after theirs,
/// and the signs first. The trill line, tie, bend and pedal line keep it where they carry their side. None for the
/// commands whose first argument is a value of their own (the line style of a bar line, the beat of a metronome mark,
/// the strokes of a tremolo or a subdivision), which a new direction would overwrite.
std::optional<int> StemSlot(Cmd command)
{
    if (command == Cmd::Slur || IsBetween(command, Cmd::Crescendo, Cmd::Octave15mb) || command == Cmd::Beam ||
        command == Cmd::Tie || command == Cmd::TrillLine || command == Cmd::Bend || command == Cmd::PedalLine)
        return kArgSpannerSide;
    if (IsBetween(command, Cmd::FirstNote, Cmd::GenericRest + -1))
        return kArgStemMode;
    if (command == Cmd::SingleBar || command == Cmd::TempoMark || command == Cmd::Tremolo ||
        command == Cmd::StemStrokes)
        return std::nullopt;
    return kArgSide;
}

/// The pending command of the current view again, with the value that changed. The other views keep theirs as
/// they were armed.
void Resend(InputValue changed)
{
    Views().ShowInputState();
    if (!CurView().SymbolicView)
        return;
    EditCommand command = CurWindow().GetCommand();
    if (command.SelectionType != SelectionType::None && PutInput(command, changed))
        CurWindow().SendCommand(command);
}

}  // namespace

void Tool::operator()() const
{
    if (reach == Reach::FullScore && !RequireFullScore())
        return;
    if (!prompt.empty())
        KeboMenu::ShowPrompt(prompt);

    EditCommand edit{command, target.selection, target.level};
    PutAllInput(edit);
    PutArguments(edit, arguments);
    edit.Text = text.value_or("");
    edit.HasText = text.has_value();

    const bool switchesMarker = after == AfterSending::SwitchMarker;
    if (reach == Reach::AllViews) {
        Views().SendCommandToAll(edit);
        if (switchesMarker)
            NeedsMarker(command) ? Views().HighlightOnAll() : Views().HighlightOffAll();
    } else {
        CurWindow().SendCommand(edit);
        if (switchesMarker)
            CurWindow().MarkerOff();
    }
}

void RunImmediate(Cmd command, const std::vector<Argument>& arguments, const std::optional<std::string>& text)
{
    CurWindow().MarkerOff();
    SendImmediate(command, arguments, text);
}

void SendImmediate(Cmd command, const std::vector<Argument>& arguments, const std::optional<std::string>& text)
{
    EditCommand edit{.CommandId = command, .Text = text.value_or(""), .HasText = text.has_value()};
    PutArguments(edit, arguments);
    CurWindow().SendCommand(edit);
    CurWindow().DoCommandImmediate();
}

bool RequireFullScore()
{
    if (CurView().PartWindowActive())
        NotAvailableOnLectern();
    return !CurView().PartWindowActive();
}

int NotAvailableOnLectern()
{
    InfoBox("Functionality not available on this lectern");
    return 1;
}

int NotAvailableInVersion()
{
    InfoBox("Sorry! Not Available in this version.");
    return 1;
}

bool AskNumber(const std::string& message, std::string& buffer, std::size_t length, const std::string& caption,
               std::uint16_t& out)
{
    if (!GetTextFromUser(message, buffer, length, caption))
        return false;
    out = 0;
    for (const char digit : buffer) {
        if (digit < '0' || digit > '9')
            return false;
        out = static_cast<std::uint16_t>(out * 10 + (digit - '0'));
    }
    return true;
}

namespace KeboMenu {

void ShowPrompt(const std::string& text)
{
    if (wxVORozodFrame* frame = Views().GetCurrentFrame())
        frame->GetTools().ShowPrompt(text);
}

int NextLayer()
{
    Input().CurLayer = Input().CurLayer >= kInputLayers ? 1 : Input().CurLayer + 1;
    Resend(InputValue::Layer);
    return 1;
}

int CycleChordMode()
{
    Input().ChordMode = Cycled(Input().ChordMode, 3);
    Resend(InputValue::Chord);
    return 1;
}

int CycleStemMode()
{
    Input().StemMode = Cycled(Input().StemMode, 3);
    Views().ShowInputState();
    // Only a symbolic view holds a pending command of the score.
    if (!CurView().SymbolicView)
        return 1;
    EditCommand command = CurWindow().GetCommand();
    if (const std::optional<int> slot = StemSlot(command.CommandId)) {
        command.ArgV[*slot] = static_cast<std::int16_t>(Input().StemMode);
        CurWindow().SendCommand(command);
    }
    return 1;
}

void CycleHeadKind()
{
    const auto place = std::ranges::find(kHeadCycle, Input().HeadKind, &HeadChoice::kind) - kHeadCycle.begin();
    Input().HeadKind = kHeadCycle[Cycled(place, kHeadCycle.size())].kind;
    Resend(InputValue::Head);
}

void CycleLineStyle()
{
    Input().LineStyle = Cycled(Input().LineStyle, 3);
    Views().ShowInputState();
}

}  // namespace KeboMenu
}  // namespace partora
