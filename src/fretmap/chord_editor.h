/// All that the chord editor does, without its window: choosing a chord of a file, changing it, appending it.
#pragma once

#include "fretmap/diagram.h"
#include "fretmap/dita_file.h"

namespace fretmap {

constexpr int kFewestStrings = 2;
constexpr int kMostStrings = 9;
constexpr int kHighestPosition = 12;
constexpr int kLongestComment = 25;

/// What the lists above the diagram show. They are empty when the file has no chord for that many strings.
struct ChordChoice {
    int strings = 6;
    std::vector<std::string> tonics;
    std::string tonic;
    std::vector<std::string> names;
    std::string name;
    int variants = 1;
    int variant = 1;
};

class ChordEditor {
public:
    /// Creates the file when it does not exist.
    void Open(const Path& path);
    bool IsOpen() const { return m_file.has_value(); }

    const ChordChoice& Choice() const { return m_choice; }
    /// These keep the tonic and the kind of the present chord where the file has them.
    void ChooseStrings(int strings);
    void ChooseTonic(std::string tonic);
    void ChooseName(std::string name);
    void ChooseVariant(int variant);

    const std::optional<DitaCorde>& Chord() const { return m_chord; }
    const std::string& Comment() const { return m_comment; }
    void NewChord();

    /// The edits need a chord. This one stops a string, or opens it when it is stopped there already.
    void ToggleStop(Stop stop);
    /// Stops a string, and starts a barre at it or ends the barre there.
    void BarreAt(Stop stop);
    void RemoveBarre();
    void ToggleMuted(int string);
    void SetFinger(int string, char finger);
    void ShiftPosition(int frets);
    void SetName(std::string name);
    void SetComment(std::string comment) { m_comment = std::move(comment); }
    /// Opening the chooser of a finger or of the position counts as an edit.
    void Touch() { m_canInsert = true; }

    bool CanInsert() const { return m_canInsert; }
    /// A tonic that the file spells otherwise is only respelt; the next call appends the chord.
    void Insert();

private:
    void PlaceFinger(Stop stop);
    bool RespellTonic();

    std::optional<DitaFile> m_file;
    ChordChoice m_choice;
    std::optional<DitaCorde> m_chord;
    std::string m_comment;
    bool m_canInsert = false;
};

}  // namespace fretmap
