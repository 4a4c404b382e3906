/// The header of one staff of a measure: its clef, key and meter, and which of them the measure shows.
#pragma once

#include "symbols/armatura_chiave.h"
#include "symbols/chiave.h"
#include "symbols/tempo.h"

#include <string_view>

namespace partora {

/// What is in force on a staff at some point.
struct StaffContext {
    Kind clef = Kind::CViolino;
    int key = 0;
    Meter meter;
};

/// Where a measure stands on the page.
enum class LineKind { PartStart = 0, LineStart = 2, Inside = 4, PageStart = 5 };

enum class TimeDisplay { Automatic, Hidden, Shown };

class Intestazione : public DrawObject {
public:
    Chiave& GetChiave() { return m_clef; }
    const Chiave& GetChiave() const { return m_clef; }
    /// Takes `clef` in place of the clef it had: its class, size, colour and the user's moves.
    void SetChiave(const Chiave& clef)
    {
        m_clef.SetClef(clef.GetKind());
        m_clef.SetSmall(clef.IsSmall());
        m_clef.SetColor(clef.GetKeptColor());
        m_clef.Displacements() = clef.Displacements();
    }
    int GetTipoArmatura() const { return m_key.GetTipo(); }
    void SetTipoArmatura(int key) { m_key.SetTipo(key); }
    const Meter& GetMeter() const { return m_time.GetMeter(); }
    void SetMeter(const Meter& meter) { m_time.SetMeter(meter); }
    TimeDisplay GetTimeDisplay() const { return m_timeDisplay; }
    void SetTimeDisplay(TimeDisplay display) { m_timeDisplay = display; }

    ArmaturaChiave& GetArmatura() { return m_key; }
    const ArmaturaChiave& GetArmatura() const { return m_key; }
    void CopyArmatura(ArmaturaChiave& into) const { into.CopyFrom(m_key); }
    Tempo& GetTempo() { return m_time; }
    void CopyTempo(Tempo& into) const { into = m_time; }
    /// Takes the meter of a text such as "3/4", "c" or a compound one; any other text changes nothing.
    void SetTempoText(std::string_view text);
    /// Which of its clef, key and meter the current view shows.
    bool ShowsClef() const { return m_shown->clef; }
    bool ShowsKey() const { return m_shown->key; }
    bool ShowsTime() const { return m_shown->time; }

    StaffContext GetContext() const { return {m_clef.GetKind(), GetTipoArmatura(), GetMeter()}; }
    /// Whether it has what a clef or key command gives.
    bool Holds(Cmd command) const;
    /// The clef command, or the key command as `like` is one, that gives what it has now.
    Cmd GetCommandFor(Cmd like) const;
    /// Takes a new normal-size clef of that kind (a kind that is no clef leaves the clef as it is), the key, and the
    /// meter's values: a compound meter's shown numerals stay with the header that was given them. The meter is
    /// drawn in the default colour again, as a copied time signature is.
    void Copy(const StaffContext& context);
    /// The same from another header's clef, key and meter; what it shows and its time display stay its own.
    void Copy(const Intestazione& other) { Copy(other.GetContext()); }

    /// Shows what the place in the line calls for, and what differs from the end of the measure before; a place of
    /// any other code keeps what was shown before.
    void Update(LineKind place, const std::optional<StaffContext>& previous);
    using DrawObject::SetPos;
    /// Places the header with its shown signs side by side from `origin`, which lies on the bottom line; a hidden
    /// clef before a shown key ends where the header begins.
    void SetPos(GPoint origin) override;

    Extents GetExtents() const override { return {36, 12, 0, m_shown->width}; }
    /// Whether the point lies on its clef, key or meter, shown in this measure or not.
    bool IsPointIn(GPoint point) const override;
    /// Asks its clef, then its key, then its meter, shown or not; the first hit answers 1 and may be `found`.
    int SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path) override;
    void Draw() override;
    CommandResult SymCommand(EditCommand& command) override;

private:
    struct Shown {
        bool clef = false;
        bool key = false;
        bool time = false;
        int width = 0;
    };

    Chiave m_clef{Kind::CViolino};
    ArmaturaChiave m_key;
    Tempo m_time;
    TimeDisplay m_timeDisplay = TimeDisplay::Automatic;
    PerView<Shown> m_shown;
};

}  // namespace partora
