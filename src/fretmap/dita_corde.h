/// One fingering of a chord as the chord editor holds it: its strings, frets, fingers, barre and position.
#pragma once

#include "base/chord_record.h"

namespace fretmap {

using partora::ChordShape;

class DitaCorde {
public:
    /// The frets and fingers are cut to the number of strings; strings that they leave out are open, without finger.
    DitaCorde(std::string name, int strings, std::string_view frets, std::string_view barre, int position,
              std::string_view fingers);
    explicit DitaCorde(ChordShape shape);

    const ChordShape& Shape() const { return m_shape; }

    int GetNumStrings() const { return static_cast<int>(m_shape.frets.size()); }
    const std::string& GetName() const { return m_shape.name; }
    void SetName(std::string name) { m_shape.name = std::move(name); }
    /// The fret of the diagram's top row; 0 at the nut.
    int GetTasto() const { return m_shape.position; }
    void SetTasto(int position) { m_shape.position = position; }

    /// By string from 0. Past the last string a chord has open strings without fingers, and setting them does nothing.
    char GetFret(int string) const { return m_shape.FretOf(string); }
    char GetFinger(int string) const { return m_shape.FingerOf(string); }
    void SetFret(int string, char fret);
    void SetFinger(int string, char finger);

    /// The first and last string of the barre as digits from '1'; '0' in either place means that there is none.
    char GetBarreFrom() const { return m_shape.barre[0]; }
    char GetBarreTo() const { return m_shape.barre[1]; }
    /// '0' clears the place. A string is taken only where it keeps the first place below the last, or where the last
    /// place is still empty.
    void SetBarreFrom(char string);
    /// '0' clears the place. A string is taken only above the first place; an empty first place is below every one.
    void SetBarreTo(char string);

    std::string GetTonic() const { return m_shape.GetTonic(); }

    bool operator==(const DitaCorde&) const = default;

private:
    ChordShape m_shape;
};

}  // namespace fretmap
