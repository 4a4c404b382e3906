/// What the tool bar and the mode buttons of the palettes put into new symbols. One state serves all views.
#pragma once

#include "base/service.h"
#include "core/edit_command.h"
#include "core/graphics/gdevice.h"

namespace partora {

constexpr int kInputLayers = 12;

enum class ChordMode { Note, Chord, Automatic };
enum class MuteKind { Strings, Brass, Text };

struct InputState {
    int CurLayer = 1;
    Side StemMode = Side::Automatic;
    partora::ChordMode ChordMode = partora::ChordMode::Automatic;
    int HeadKind = 0;
    partora::LineStyle LineStyle = partora::LineStyle::Solid;
    /// 1 when the line of a new extended symbol is drawn. A tuplet takes the choice of its dialog and sets it back
    /// to 1 once it is sent.
    int DrawLineFlag = 1;
    int FingerKind = 0;  ///< plain, or one of the two circled styles
    partora::MuteKind MuteKind = partora::MuteKind::Strings;
    int GenExpOffset = 0;  ///< the first declared symbol that the generic palette shows
    /// Whether the numbering button of the open strings palette was pressed, which labels it with a blank in front.
    bool StringNumberingSwitched = false;

    /// The last answers, which the next question offers again.
    std::string NumberReply;
    std::string TextReply;
    std::string PartNameReply;
    std::string TimeSigReply;
    std::string ChordReply;     ///< the text of the chord diagram chosen last
    std::string MidiFileReply;  ///< the path of the MIDI file imported last
};

inline InputState& Input()
{
    return Use<InputState>();
}

/// The values of the input state that commands carry.
enum class InputValue { Layer, Stem, Chord, Head, Line, DrawLine, Finger };

/// Writes the value into the argument that holds it in this command. False when the command does not carry it.
bool PutInput(EditCommand& command, InputValue value);
void PutAllInput(EditCommand& command);

/// The next of `count` values, and the first after the last.
template <class T>
constexpr T Cycled(T value, int count)
{
    return static_cast<T>((static_cast<int>(value) + 1) % count);
}

}  // namespace partora
