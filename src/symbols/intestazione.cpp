/*
 * Decides which of a staff's clef, key and meter a view shows, places them side by side and
 * carries out the commands that change them. `Update` sets the shown flags and the width, `SetPos`
 * places the signs by those flags and `Draw` draws them, so they run in that order for each view.
 * `Copy` and `SymCommand` change the signs but not the flags or the width, which stay as they were
 * until the next `Update`.
 */
#include "symbols/intestazione.h"

namespace partora {
namespace {

// The gaps before each shown sign. `Update` counts them in the width and `SetPos` leaves them when
// placing, so both must use the same ones.
constexpr int kBeforeClef = 10;
constexpr int kBeforeKey = 5;
constexpr int kBeforeTime = 10;

}  // namespace

void Intestazione::Copy(const StaffContext& context)
{
    if (IsClef(context.clef))
        SetChiave(Chiave(context.clef));
    SetTipoArmatura(context.key);
    Tempo copied;
    copied.SetMeter(context.meter);
    m_time.SetTempo(copied);
}

void Intestazione::SetTempoText(std::string_view text)
{
    if (const std::optional<Meter> meter = Meter::FromText(text))
        SetMeter(*meter);
}

void Intestazione::Update(LineKind place, const std::optional<StaffContext>& previous)
{
    Shown& shown = *m_shown;
    switch (place) {
    case LineKind::PartStart: shown.clef = shown.key = shown.time = true; break;
    case LineKind::LineStart:
    case LineKind::PageStart:
        shown.clef = shown.key = true;
        shown.time = false;
        break;
    case LineKind::Inside: shown.clef = shown.key = shown.time = false; break;
    default:
        // A place of no known kind keeps what the header showed before.
        break;
    }
    // A difference can add a sign but not remove one. Inside a line, key 3 after key 2 with the
    // same clef and meter shows the key alone.
    if (previous) {
        shown.clef = shown.clef || previous->clef != m_clef.GetKind();
        shown.key = shown.key || previous->key != GetTipoArmatura();
        shown.time = shown.time || previous->meter.Differs(GetMeter());
    }
    // Comes last so that the user's choice wins: a hidden meter stays hidden even at the start of
    // a part or after a change.
    if (m_timeDisplay != TimeDisplay::Automatic)
        shown.time = m_timeDisplay == TimeDisplay::Shown;

    // The key learns its clef and what it follows whether shown or not; only a shown key lays out its signs.
    m_key.Follow(m_clef.GetKind(), previous ? previous->key : GetTipoArmatura());
    if (shown.key)
        m_key.UpdateAlterazioni();
    const Extents clef = shown.clef ? m_clef.MeasureGlyph() : Extents{};
    if (shown.time)
        m_time.UpdateWidth();
    // The key's signs and the meter's width are brought up to date above, before their widths are
    // read here. A clef 20 wide and a key 15 wide without a meter give 10 + 20 + 5 + 15 = 50.
    shown.width = (shown.clef ? kBeforeClef + clef.left + clef.right : 0) +
                  (shown.key ? kBeforeKey + m_key.GetWidth() : 0) + (shown.time ? kBeforeTime + m_time.GetWidth() : 0);
}

void Intestazione::SetPos(GPoint origin)
{
    DrawObject::SetPos(origin);
    if (m_shown->clef) {
        // The glyph reaches left of the point it is placed at, so that reach is added to keep the
        // gap whole: from x 100 with a reach of 2, the clef is placed at 112.
        m_clef.PlaceOnStaff(origin + GPoint{kBeforeClef + m_clef.MeasureGlyph().left, 0});
        // `origin` is a copy that moves right past each shown sign; the header's own position was
        // stored before.
        origin.x += kBeforeClef + m_clef.GetWidth();
    } else if (m_shown->key) {
        // Hidden, it ends where the header begins.
        m_clef.PlaceOnStaff(origin - GPoint{m_clef.MeasureGlyph().right, 0});
    }
    if (m_shown->key) {
        m_key.PlaceOnStaff(origin + GPoint{kBeforeKey + m_key.GetVU2Lft(), 0});
        origin.x += kBeforeKey + m_key.GetWidth();
    }
    if (m_shown->time)
        m_time.SetPos(origin + GPoint{kBeforeTime, 0});
}

void Intestazione::Draw()
{
    if (m_shown->clef)
        m_clef.Draw();
    if (m_shown->key)
        m_key.Draw();
    if (m_shown->time)
        m_time.Draw();
}

bool Intestazione::IsPointIn(GPoint point) const
{
    return m_clef.IsPointIn(point) || m_key.IsPointIn(point) || m_time.IsPointIn(point);
}

int Intestazione::SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path)
{
    found = nullptr;
    for (DrawObject* sign : std::initializer_list<DrawObject*>{&m_clef, &m_key, &m_time}) {
        // Any answer other than 1 passes the point on to the next sign.
        if (sign->SelectAt(point, flag, found, path) == 1)
            return 1;
    }
    return 0;
}

bool Intestazione::Holds(Cmd command) const
{
    return GetCommandFor(command) == command;
}

Cmd Intestazione::GetCommandFor(Cmd like) const
{
    // Whatever lies above `LastClef` gets the key's command, whether it is a key command or not.
    return like <= Cmd::LastClef ? m_clef.GetCommand() : m_key.GetCommand();
}

CommandResult Intestazione::SymCommand(EditCommand& command)
{
    const Cmd id = command.CommandId;
    // Taken before anything changes, to tell whether the command makes a difference.
    const StaffContext context = GetContext();
    if (IsBetween(id, Cmd::FirstClef, Cmd::LastClef)) {
        // The command's offset is the index into the clef table, so the table and the clef
        // commands must keep the same order.
        const Kind clef = GetClefs()[id - Cmd::FirstClef].kind;
        if (context.clef == clef)
            return CommandResult::Refused;
        // A new clef: normal size, the default colour, where the layout puts it.
        SetChiave(Chiave(clef));
    } else if (IsBetween(id, Cmd::FirstKey, Cmd::LastKey)) {
        SetTipoArmatura(id - Cmd::FirstKey);
        // Compares the key as read back after setting it, not the number asked for. `FirstKey` + 3
        // on a header with key 3 changes nothing.
        return DoneIf(context.key != GetTipoArmatura());
    } else if (id == Cmd::TimeSignature) {
        // Compared as its numerals show it. A text that gives no meter changes nothing, and is answered so.
        if (m_time.Equals(command.Text) || !Meter::FromText(command.Text))
            return CommandResult::Refused;
        SetTempoText(command.Text);
    } else {
        return CommandResult::Unknown;
    }
    return CommandResult::Done;
}

}  // namespace partora
