/*
 * Copies the editor's current input settings into the arguments of a command. One table says which
 * argument slot takes which setting, by range of command identifiers; the functions below only
 * search it and read the live value. A command thus picks up a setting as it stands at the moment
 * of the call, and a new command needs a row here, or a place inside a listed range, to receive
 * one.
 */
#include "editor/commands/input_state.h"

#include "editor/commands/palettes.h"

namespace partora {
namespace {

using enum InputValue;

/// In the commands from `first` to `last`, argument `slot` holds `value`.
struct InputSlot {
    Cmd first;
    Cmd last;
    InputValue value;
    // An index into the command's `ArgV`.
    int slot;
};

// The identifier just before `GenericRest`, so the ranges that end here leave that one out.
constexpr Cmd kLastPlainRest = Cmd::GenericRest + -1;

// clang-format off
constexpr InputSlot kInputSlots[] = {
    {Cmd::FirstNote,    kLastPlainRest,          Layer,    kArgLayer},
    {Cmd::FirstNote,    kLastPlainRest,          Stem,     kArgStemMode},
    {Cmd::FirstNote,    kLastPlainRest,          Chord,    kArgInto},
    {Cmd::FirstNote,    Cmd::LastNote,           Head,     kArgHeadKind},
    {Cmd::Space,        Cmd::Space,              Layer,    kArgLayer},
    {Cmd::FirstClef,    Cmd::LastClef,           Layer,    kArgLayer},
    {Cmd::Wider,        Cmd::Narrower,           Layer,    kArgLayer},
    {Cmd::SingleBar,    Cmd::SingleBar,          Line,     0},

    {Cmd::CopyPicture,  Cmd::CopyPicture,        Layer,    kArgSpannerLayer},
    {Cmd::CopyPicture,  Cmd::CopyPicture,        Stem,     kArgSpannerSide},
    {Cmd::Slur,         Cmd::Octave15mb,         Layer,    kArgSpannerLayer},
    {Cmd::Slur,         Cmd::Octave15mb,         Stem,     kArgSpannerSide},
    {Cmd::TrillLine,    Cmd::PedalLine,          Layer,    kArgSpannerLayer},
    {Cmd::TrillLine,    Cmd::PedalLine,          Stem,     kArgSpannerSide},
    {Cmd::Beam,         Cmd::Beam,               Layer,    kArgSpannerLayer},
    {Cmd::Beam,         Cmd::Beam,               Stem,     kArgSpannerSide},
    {Cmd::Slur,         Cmd::Slur,               Line,     kArgLineStyle},
    {Cmd::Crescendo,    Cmd::Diminuendo,         Line,     kArgLineStyle},
    {Cmd::Bend,         Cmd::Bend,               Line,     kArgLineStyle},
    {Cmd::Slur,         Cmd::Slur,               DrawLine, kArgTupletLine},
    {Cmd::Crescendo,    Cmd::RefrainChange,      DrawLine, kArgTupletLine},
    {Cmd::TrillLine,    Cmd::PedalLine,          DrawLine, kArgTupletLine},

    {Cmd::FirstFermata, Cmd::LastDynamic,        Stem,     kArgSide},
    {Cmd::FirstString,  Cmd::DoubleFlat,         Stem,     kArgSide},
    {Cmd::Trill,        Cmd::Trill,              Stem,     kArgSide},
    {Cmd::UpperTurn,    Cmd::DoubleLowerMordent, Stem,     kArgSide},
    {Cmd::MakeNormal,   Cmd::MakeNormal,         Stem,     kArgSide},
    {Cmd::FirstFinger,  Cmd::Pizzicato,          Stem,     kArgSide},
    {Cmd::BowTip,       Cmd::DownBow,            Stem,     kArgSide},
    {Cmd::FirstFinger,  Cmd::LastFinger,         Finger,   kArgValue},
};
// clang-format on

std::int16_t Read(InputValue value)
{
    const InputState& input = Input();
    switch (value) {
    case Layer: return static_cast<std::int16_t>(input.CurLayer);
    case Stem: return static_cast<std::int16_t>(input.StemMode);
    case Chord: return static_cast<std::int16_t>(input.ChordMode);
    case Head: return static_cast<std::int16_t>(input.HeadKind);
    case Line: return static_cast<std::int16_t>(input.LineStyle);
    case DrawLine: return static_cast<std::int16_t>(input.DrawLineFlag);
    // The finger is held by the palettes, not by the input state.
    case Finger: return static_cast<std::int16_t>(KeboMenu::GetFingerKind());
    }
    return 0;
}

}  // namespace

// False when no row pairs this value with the command, which is then left unchanged.
bool PutInput(EditCommand& command, InputValue value)
{
    for (const InputSlot& row : kInputSlots) {
        // Both ends belong to the range, as rows for a single command, such as `Space` to `Space`,
        // rely on. The first match ends the search, so where rows for one value overlap, the
        // earlier one decides the slot.
        if (row.value == value && IsBetween(command.CommandId, row.first, row.last)) {
            // Replaces whatever the slot held before.
            command.ArgV[row.slot] = Read(value);
            return true;
        }
    }
    return false;
}

void PutAllInput(EditCommand& command)
{
    // Values without a row are skipped: `Slur`, for one, has rows for Layer, Stem, Line and
    // DrawLine.
    for (const InputValue value : {Layer, Stem, Chord, Head, Line, DrawLine, Finger})
        PutInput(command, value);
}

}  // namespace partora
