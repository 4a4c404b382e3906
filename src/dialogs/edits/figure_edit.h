/// What the dialogs of notes and rests do to their figure. The size, stem and status of a note belong to the chord or
/// beamed group that holds it, and a chord has one value for all its notes.
#pragma once

#include "symbols/gruppo_note.h"

namespace partora {

struct FigureValues {
    Kind value = Kind::NSemiminima;
    int step = 0;
    int staff = 0;
    FigureStatus status = FigureStatus::Normal;
    std::optional<Color> color;  ///< None leaves it as it is.
    bool small = false;

    /// Of notes alone.
    HeadKind head = HeadKind::Classic;
    std::optional<GroupStems> stem;  ///< None for a note without one.
    bool acciaccatura = false;
};

class FigureEdit {
public:
    explicit FigureEdit(Figura& noteOrRest);

    /// The others need the figure to exist.
    bool Exists() const { return m_figure && m_figure->GetBattuta(); }
    int CountStaves() const;
    bool IsBeamed() const;
    /// A member of a beamed group itself, not a note of a chord in one.
    bool IsGroupMember() const;
    /// Neither in a chord nor in a beamed group.
    bool IsAlone() const { return &Outermost() == m_figure.Get(); }

    FigureValues Read() const;
    /// An alphanumeric head asks for its text.
    void Apply(const FigureValues& values);
    /// Back to what it was at the start, with the beams that a change of value took away.
    void Revert();

private:
    /// What a change to the edited figure can change in one that shares its chord or group.
    struct SharedState {
        Handle<Figura> figure;
        FigureStatus status;
        Color color;
        bool small;
        int stemLength;
        bool acciaccatura;
        PerLayout<Spacing> spacings;
    };

    struct Beam {
        Handle<Figura> first;
        Handle<Figura> last;
        GroupStems stems;
        int number;
    };

    /// The group, else the chord, else the figure itself.
    Figura& Outermost() const;
    Nota* AsNote() const { return dynamic_cast<Nota*>(m_figure.Get()); }
    void Move(int step, int staff) const;
    void FlagAgain() const;
    void ApplyToNote(Nota& note, const FigureValues& values) const;
    void RestoreBeams() const;

    Handle<Figura> m_figure;
    FigureValues m_start;
    std::string m_startHeadText;
    std::vector<SharedState> m_shared;
    std::vector<Beam> m_beams;  ///< Of the whole measure, which a change of value beams anew.
    bool m_valueChanged = false;
};

}  // namespace partora
