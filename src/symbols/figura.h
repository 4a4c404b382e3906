/// Whatever stands on the time line of a layer: a note, a chord, a beamed group, a rest, a space, a clef.
#pragma once

#include "base/handle.h"
#include "core/hook_block.h"
#include "core/lista.h"
#include "symbols/figure_midi_writer.h"
#include "symbols/indicazione.h"
#include "symbols/symbol_visitor.h"

#include <optional>
#include <span>

namespace partora {

class Figura;

/// The figures of a layer, a beamed group or a chord. It hands out the sequence numbers of the figures put into it,
/// from 1 on and never one twice, and can be walked in depth order, with the members of each beamed group in place of
/// the group and a chord as one figure. The walk stands in the lists themselves, so only one walk of a list may be
/// under way; a beamed group without members ends it.
class ListaFigure : public HookBlock, public Lista<Figura> {
public:
    /// Appends, and the figure receives the next number, whatever number it had. Answers the new count.
    int InsertEnd(std::unique_ptr<Figura> figure) override;
    /// At the head; a figure without a number receives the next one, one with a number keeps it.
    int InsertTop(std::unique_ptr<Figura> figure) override;
    /// Appends without numbering: the members of a beamed group keep the numbers that their layer gave them.
    int AppendPlain(std::unique_ptr<Figura> figure) { return Lista::InsertEnd(std::move(figure)); }
    /// Right after `after`. A figure without a number receives the next one even when `after` is not in the list;
    /// then nothing is inserted, the figure is gone and the answer is null.
    Figura* InsertAfterNumbered(const Figura& after, std::unique_ptr<Figura> figure);

    /// The number that the next figure to be numbered receives.
    int GetNextNum() const { return m_nextNumber; }
    void SetNextNum(int number) { m_nextNumber = number; }

    /// Numbers are compared as the 16 bits that files and paths carry.
    Figura* FindFiguraNum(int number) const;
    /// In depth order.
    Figura* FindFiguraNested(int number) const;
    /// In depth order, the notes of a chord before the chord.
    Figura* FindFiguraAll(int number) const;
    /// At the top, a member of a beamed group at the top, or a note of a chord at the top.
    bool Contains(const Figura& figure) const;
    /// What is played next: from a figure before a beamed group its first member, from the last member the figure
    /// after the group, and from a note of a chord what follows the chord (a beamed group as the group). Null at the
    /// end and for a figure that it does not hold.
    Figura* GetFollowing(const Figura& figure) const;
    /// The topmost and the bottommost staff of its top-level figures: 4 and -1 while it is empty.
    std::pair<int, int> GetStaffRange() const;

    /// Null when there is none.
    Figura* GetFirstNested() const;
    /// Null at the end.
    Figura* GetNextNested() const;
    /// The beamed group that holds the figure on which the walk stands; null while it stands at this level.
    Figura* GetWalkGroup() const { return m_walkGroup; }

private:
    int m_nextNumber = 1;
    mutable int m_walkNode = -1;
    mutable Figura* m_walkGroup = nullptr;
};

class Battuta;
class IntEsteso;

/// How a spanner passes a figure of its layer.
enum class SpannerRole : std::int32_t { Starts = 0, Continues = 1, Ends = 2 };

struct SpannerRef {
    SpannerRole role;
    Handle<const IntEsteso> spanner;
};
class LegatQuadra;
class PuntoValore;

/// The room after a figure, or before a layer, in hundredths of a drawing unit.
struct Spacing {
    int automatic = 0;     ///< as justified
    int lineBreaking = 0;  ///< as stretched to fill a line
    int user = 0;

    int Get() const { return user + (CurView().LineBreakMode ? lineBreaking : automatic); }
};

/// No file gives a figure more room than this, so that the sums over a line stay within range.
constexpr int kWidestSpacing = 1'000'000;

constexpr int SpacingToUnits(int hundredths)
{
    return (hundredths + 50) / 100;
}

/// Graced and ghosted figures take no time; hidden and ghosted ones are not drawn.
enum class FigureStatus { Normal, Graced, Hidden, Ghosted };

/// Layout runs twice: first for heads, stems and the signs under slurs, then for the signs outside them.
enum class LayoutPass { UnderSlurs, OutsideSlurs };

constexpr int kMiddleLineStep = 4;
/// The box of a figure that has not measured its glyphs.
constexpr Extents kFigureExtents{3, 3, 4, 3};
/// What a link to a component of the package starts with.
constexpr std::string_view kComponentLink = "TdfCid:";

/// Reports that `method` of `className` ran out of memory, and answers that the command was not carried out.
CommandResult ReportMemoryFault(std::string_view className, std::string_view method);

class Figura : public DrawObject {
public:
    /// A figure of no particular class and no duration.
    Figura() : Figura(Kind::Figura) {}
    /// Of that nominal duration, in whole notes, spaced as that duration asks before any justification.
    explicit Figura(double nominal);
    /// Also deletes the spanners that start or end here.
    ~Figura() override;
    Figura(const Figura&) = delete;
    Figura& operator=(const Figura&) = delete;

    bool IsNota() const { return IsNote(GetKind()) || GetKind() == Kind::Accordo; }
    bool IsPausa() const { return IsRest(GetKind()); }
    bool IsSpace() const { return GetKind() == Kind::Spazio; }

    Battuta* GetBattuta() const { return m_measure; }
    int GetLayerIndex() const { return m_layer; }
    /// Tells it and its members where they stand.
    void SetBattuta(Battuta* measure, int layer);
    /// The chord or beamed group that holds it.
    Figura* GetContainer() const { return m_container; }
    void SetContainer(Figura* container) { m_container = container; }
    /// The notes of a chord from the lowest, or the figures of a beamed group; empty for all others.
    const ListaFigure& GetMembers() const { return m_members; }
    /// Calls `visit` for this figure, then for its members and theirs.
    template <class Visit>
    void ForSelfAndMembers(const Visit& visit)
    {
        visit(*this);
        for (Figura& member : m_members)
            member.ForSelfAndMembers(visit);
    }

    /// Unique within its layer, except that a chord may share it with one of its notes.
    std::int16_t GetSeqNumber() const { return m_number; }
    void SetSeqNumber(int number) { m_number = static_cast<std::int16_t>(number); }
    SelectionPath GetPath() const;

    /// From 0; -1 for a chord that lies on several staves.
    int GetStaff() const { return m_staff; }
    int SetStaff(int staff)
    {
        m_staff = staff;
        return m_staff;
    }
    /// The topmost and the bottommost staff that it touches.
    std::pair<int, int> GetStaffRange() const;
    /// Half spaces above the bottom line of a five-line staff.
    int GetStaffStep() const { return m_step; }
    void SetStaffStep(int step);

    /// In whole notes: as written, with its dots, and as played within a tuplet.
    virtual float GetNominalDuration() const { return m_nominal; }
    void SetNominalDuration(float duration) { m_nominal = duration; }
    /// Gives back the nominal duration of its class, which a value class keeps; a figure of no value has none.
    virtual void SetDuration() {}
    float GetDuration() const;
    float GetRealDuration(float denominator, float numerator) const;
    LegatQuadra* GetLegatQuadra() const;
    /// A figure that has a tuplet bracket keeps it. Answers the bracket that it keeps.
    LegatQuadra* SetLegatQuadra(LegatQuadra& bracket);
    /// Forgets the bracket only when it is its own.
    void ClearLegatQuadra(const LegatQuadra* bracket);

    FigureStatus GetStatus() const { return m_status; }
    void SetStatus(FigureStatus status);
    bool TakesNoTime() const { return m_status == FigureStatus::Graced || m_status == FigureStatus::Ghosted; }
    bool IsVisible() const;
    bool IsSmall() const { return m_small; }
    /// For itself and all that it holds.
    virtual void SetSmall(bool small);

    /// "TdfCid:" and a component's identifier, or an address; empty for none.
    const std::string& GetLink() const;
    void SetLink(std::string link);

    const Lista<Indicazione>& GetSigns() const { return m_signs; }
    std::vector<Indicazione*> GetSigns(SignSlot slot) const;
    Indicazione* GetSign(SignSlot slot) const;
    Indicazione* FindSign(Kind kind) const;
    /// Takes the place of what was in its slot. Null when it is one accidental or articulation too many, or one that
    /// the figure has already.
    Indicazione* Attach(std::unique_ptr<Indicazione> sign);
    void RemoveSigns(SignSlot slot);
    /// Out of the figure, to be attached elsewhere; null when it is not one of its signs.
    std::unique_ptr<Indicazione> TakeSign(const Indicazione& sign) { return m_signs.Take(&sign); }
    /// Moves one of its signs before the others of the same slot.
    void PutFirstOfSlot(const Indicazione& sign);
    /// Takes over the link and those signs of `other` whose slot is `wanted`.
    void MoveAttachedFrom(Figura& other, const std::function<bool(SignSlot)>& wanted);
    /// Takes over the signs of a note that a new one of another value replaces: its articulations, ornament,
    /// technique sign with all it holds, fermata, dynamic, text, annotation, mute, accidentals and dots, and a copy
    /// of its link. Glasses, chord diagram, fingering, harmonics and stem strokes stay where they are.
    void MoveAttachedFrom(Figura& other);
    int GetDots() const;
    /// For a chord, also on each of its notes. 0 removes them. A measure given has its layers checked again. False,
    /// reported, when the dots cannot be made; a figure then keeps those it had.
    bool SetDots(int count, Battuta* measure = nullptr);
    /// Takes the dots in place of any that it has; null removes them. With `reset`, and dots given, the automatic
    /// full-score spacing of the current view kind follows the new duration.
    void SetPuntoValore(std::unique_ptr<PuntoValore> dots, bool reset);
    /// Deletes a sign of this figure or of one of its members.
    bool DeleteSym(const DrawObject& symbol) override;
    /// Its spanners and the signs that go with it when it is deleted; not its dynamics, nor the dots of a note in a
    /// chord, which are the chord's.
    void LogAttached(const std::function<void(const DrawObject&)>& log) const override;

    /// Those that start or end here.
    const std::vector<IntEsteso*>& GetSpanners() const { return m_spanners; }
    /// The table of the spanners that start here, go on over it or end here, filled by its part after a load.
    void AddSpannerRef(SpannerRole role, const IntEsteso& spanner);
    void ClearSpannerRefs() { m_spannerRefs.clear(); }
    /// None when the index lies outside the table.
    std::optional<SpannerRef> GetSpannerRef(int index) const;

    PerLayout<Spacing>& Spacings() { return m_spacings; }
    const PerLayout<Spacing>& Spacings() const { return m_spacings; }
    /// What the current window shows: the user's spacing and either the line-breaking or the automatic one.
    virtual int GetSpacing() const { return m_spacings->Get(); }
    /// The same for the full score (`part` 0) or a part window (1), with line breaking shown or not; any other
    /// value of either gives the full score without line breaking.
    int GetSpacingFor(int lineBreaking, int part) const;

    // The spacing values one by one, of the full score ("Main") or of part windows ("Part"), in the current view
    // kind or in the one given.
    void SetAutoSpaceMain(int value) { SpacingOf(ViewScope::FullScore).automatic = value; }
    void SetAutoSpacePart(int value) { SpacingOf(ViewScope::Part).automatic = value; }
    void SetUserSpaceMain(int value) { SpacingOf(ViewScope::FullScore).user = value; }
    void SetUserSpacePart(int value) { SpacingOf(ViewScope::Part).user = value; }
    void SetBreakSpaceMain(int value) { SpacingOf(ViewScope::FullScore).lineBreaking = value; }
    void SetBreakSpacePart(int value) { SpacingOf(ViewScope::Part).lineBreaking = value; }
    void SetAutoSpaceMain(int value, ViewKind kind) { SpacingOf(ViewScope::FullScore, kind).automatic = value; }
    void SetAutoSpacePart(int value, ViewKind kind) { SpacingOf(ViewScope::Part, kind).automatic = value; }
    void SetUserSpaceMain(int value, ViewKind kind) { SpacingOf(ViewScope::FullScore, kind).user = value; }
    void SetUserSpacePart(int value, ViewKind kind) { SpacingOf(ViewScope::Part, kind).user = value; }
    int GetAutoSpaceMain() const { return SpacingOf(ViewScope::FullScore).automatic; }
    int GetAutoSpacePart() const { return SpacingOf(ViewScope::Part).automatic; }
    int GetUserSpaceMain() const { return SpacingOf(ViewScope::FullScore).user; }
    int GetUserSpacePart() const { return SpacingOf(ViewScope::Part).user; }
    int GetBreakSpaceMain() const { return SpacingOf(ViewScope::FullScore).lineBreaking; }
    int GetBreakSpacePart() const { return SpacingOf(ViewScope::Part).lineBreaking; }
    int GetAutoSpacePart(ViewKind kind) const { return SpacingOf(ViewScope::Part, kind).automatic; }
    int GetUserSpaceMain(ViewKind kind) const { return SpacingOf(ViewScope::FullScore, kind).user; }
    int GetUserSpacePart(ViewKind kind) const { return SpacingOf(ViewScope::Part, kind).user; }

    /// How many figures of its layer it counts for: 1, or for a beamed group the figures that it holds.
    int GetFigureCount() const { return m_figureCount; }
    void SetFigureCount(int count) { m_figureCount = count; }

    /// Of its own glyphs; `GetExtents` adds all that the layout has stacked around them.
    const Extents& GetBaseExtents() const { return m_base; }
    Extents GetExtents() const override { return m_extents; }
    void GrowExtents(int up, int down);

    /// Puts it at `x` on its staff and resets its extents.
    virtual void PlaceAt(int x);
    using DrawObject::SetPos;
    /// Puts it at `point`, relative to `staff` if one is given, raised by its staff step, with the box of its own
    /// glyphs.
    virtual void SetPos(const DrawObject* staff, GPoint point);
    /// Puts it at `point`, relative to `staff` if one is given, raised by its staff step; answers how far that
    /// raised it. Its extents stay as they are.
    virtual int PlaceOnStaff(const DrawObject* staff, GPoint point);
    /// How far placing it on a staff raises it: its staff step.
    virtual int GetStaffLift() const;
    /// Answers the pass it ran.
    virtual LayoutPass Layout(LayoutPass pass);
    void Draw() override;
    /// Its sound, in the voice that the writer is writing. Notes, chords and rests sound; other figures add nothing.
    virtual void WriteMidi(FigureMidiWriter& /*writer*/) {}

    /// A click that writes its number into `path` at the path's depth: with `flag` 4 only the figure's own box
    /// counts, with 0 also its signs (which add their kind); any other flag finds nothing. Answers 1 on a hit.
    int SelectAt(GPoint point, int flag, DrawObject*& found, SelectionPath& path) override;
    /// The figure that `path` numbers at its depth, or the sign of the kind the path names (only with `flag` 0).
    int SelectByKind(const SelectionPath& path, int flag, DrawObject*& found) override;
    /// What a click at `point` hits of this figure, its members and their signs.
    virtual DrawObject* SelectAt(GPoint point, SelObjType level);
    bool IsInRect(const GRect& band) const override;
    /// For a plain band (`flag` 0) wholly around the figure's fixed box: writes its number into `last`, and into
    /// `first` unless that has one, at each path's depth. A band swept over a layer in order so leaves the first
    /// and the last figure that it took.
    virtual int IsInRect(const GRect& band, int flag, SelectionPath& first, SelectionPath& last) const;

    CommandResult SymCommand(EditCommand& command) override;
    void FillLogEntry(EditCommand& entry) const override;
    /// The empty state: no signs, no bracket, no container, no spanner table, normal status, at step 0 of the first
    /// staff, counting for one figure, with the box of a figure that has not measured its glyphs. Its kind, nominal
    /// duration, spacing, measure and link stay.
    virtual void InitDefaults();
    /// Deletes every sign attached to it, then returns to the empty state.
    void ClearAttached();

    /// What of this figure a command of that number addresses: one of its signs, or the figure itself; null when it
    /// has none such.
    virtual DrawObject* GetAttachedFor(const EditCommand& command);
    /// Writes into `path` where `figure` stands among the figures that this one holds; false when it holds no such
    /// figure. Only a beamed group answers for its members this way.
    virtual bool FindPath(SelectionPath& /*path*/, const Figura& /*figure*/) const { return false; }

protected:
    explicit Figura(Kind kind);

    /// A click on the figure's body, where `takesBody`; else, on any level (flag 0), on the first of its signs in the
    /// slots of `order` that the point selects. What it finds is named in the path by this figure's number.
    int SelectBodyOrSign(GPoint point, int flag, bool takesBody, std::span<const SignSlot> order, DrawObject*& found,
                         SelectionPath& path);
    /// For a path that names this figure's number: the figure itself, where `takesBody`, when it names no sign;
    /// else, on any level (flag 0), the first of its signs in the slots of `order` of the kind it names.
    int SelectBodyOrSignByKind(const SelectionPath& path, int flag, bool takesBody, std::span<const SignSlot> order,
                               DrawObject*& found);

    /// The y of the bottom line of a staff of its measure; 0 without a measure.
    int GetStaffY(int staff) const;
    void SetBaseExtents(const Extents& extents) { m_extents = m_base = extents; }
    /// The room that its duration asks for before any justification.
    int GetSpacingOfDuration() const;
    void ResetAutomaticSpacing();
    /// Leaves its members as they are.
    void SetOwnSize(bool small) { m_small = small; }
    Figura& Adopt(int index, std::unique_ptr<Figura> member);
    std::unique_ptr<Figura> Release(const Figura& member);

    struct Stacking {
        GPoint offset = {};
        int gap = 1;
        std::optional<int> staffGap = gap;  ///< how far clear of the staff it is pushed, if at all
    };
    /// Its signs but those of the slots left out, in the order of drawing; then the device takes its colour.
    void DrawSigns(std::span<const SignSlot> leftOut = {});
    /// Puts a sign outside what is there already, above or below, and grows the extents.
    void Stack(Indicazione& sign, bool above, const Stacking& stacking);
    void PlaceOuterSigns();
    /// The first of its signs under the point, asked slot by slot in that order.
    DrawObject* SelectSign(GPoint point, std::span<const SignSlot> order) const;
    /// The figure commands themselves; `SymCommand` reports those that run out of memory.
    CommandResult RunFigureCommand(EditCommand& command);
    /// After new dots: they take the command's colour, are written into it for the log, and the measure hears of
    /// the new duration.
    CommandResult LogDots(EditCommand& command);
    /// Attaches a sign that a command has made, and writes it into the command for the log.
    CommandResult AttachFor(EditCommand& command, std::unique_ptr<Indicazione> sign, Side side);
    /// Gives a sign just attached the command's colour, if it names one, and writes it into the command for the log.
    static CommandResult FillAttachedEntry(EditCommand& command, Indicazione& attached);

    Extents m_base = kFigureExtents;
    Extents m_extents = m_base;

private:
    /// Whether it has any of the signs that a bowing sign holds.
    bool HoldsBowSigns() const;
    /// A bowing sign that shows no word goes once the last sign that it holds is deleted.
    void DropEmptyBowing(SignSlot removed);
    friend class IntEsteso;

    Spacing& SpacingOf(ViewScope scope, ViewKind kind = CurView().CurViewKind)
    {
        return m_spacings[GetLayoutSlot(scope, kind)];
    }
    const Spacing& SpacingOf(ViewScope scope, ViewKind kind = CurView().CurViewKind) const
    {
        return m_spacings[GetLayoutSlot(scope, kind)];
    }
    void PlaceDots();
    void FollowLink();

    Battuta* m_measure = nullptr;
    Figura* m_container = nullptr;
    int m_layer = 0;
    int m_staff = 0;
    int m_step = 0;
    std::int16_t m_number = 0;
    bool m_small = false;
    FigureStatus m_status = FigureStatus::Normal;
    float m_nominal = 0;
    int m_figureCount = 1;
    PerLayout<Spacing> m_spacings;
    std::unique_ptr<std::string> m_link;  ///< none for the many figures without one
    Lista<Indicazione> m_signs;
    ListaFigure m_members;
    std::vector<IntEsteso*> m_spanners;
    std::vector<SpannerRef> m_spannerRefs;
    Handle<DrawObject> m_tuplet;
};

}  // namespace partora
