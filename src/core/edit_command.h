/// The record in which every change to a score travels: from the palette to the score, on to the symbol that carries
/// it out, and into the action log.
#pragma once

#include "core/command_id.h"
#include "core/kind.h"
#include "core/measure_id.h"

#include <algorithm>
#include <array>
#include <string>

namespace partora {

/// How a command gets its target.
enum class SelectionType : std::int32_t {
    None = 0,
    Immediate = 1,
    Unclicked = 2,
    Rectangle = 3,
    TwoClicks = 4,
    Insertion = 5,  ///< at the clicked point
    Symbol = 6,     ///< the symbol under the click
    Placement = 7,  ///< puts down the score's placement object
};

/// How deep a click looks.
enum class SelObjType : std::int32_t {
    Symbol = 0,  ///< the deepest symbol under the point
    Part = 1,
    Measure = 2,     ///< with the staff position of the click
    MeasureByX = 3,  ///< by horizontal position alone
    Figure = 4,
    NoteOrChord = 5,
    SingleNote = 6,  ///< also within a chord
    Group = 7,
};

enum class PathContainer : std::int16_t { None = 0, Measures = 1, Spanners = 2, Brackets = 3 };

/// Names an object of the score by numbers, so that it can be found again after the click.
struct SelectionPath {
    std::int16_t part = 0;
    PathContainer container = PathContainer::None;
    MeasureKey measure = MeasureKey::None;
    std::int16_t layer = 0;  ///< from 1
    /// Sequence numbers: a figure of the layer, a member of that group or chord, a note of a chord in a group.
    std::array<std::int16_t, 3> figure{};
    std::int16_t symbol = 0;  ///< The kind of an attached sign or the number of a spanner; 0 for the figure itself.
    std::int16_t staffPosition = 0;
    std::int16_t accidentalSlot = 0;  ///< from 1
    std::int16_t accidentalCount = 0;
    /// Where the innermost figure's number stands: 4 at the top of a layer, one more for each chord or beamed group
    /// around it; 0 when the path names no figure.
    std::int16_t level = 0;

    /// The eleven numbers of the path, in the order in which log files keep them.
    std::array<int, 11> Elements() const
    {
        return {part,           static_cast<int>(container),
                ToInt(measure), layer,
                figure[0],      figure[1],
                figure[2],      symbol,
                staffPosition,  accidentalSlot,
                accidentalCount};
    }

    bool operator==(const SelectionPath&) const = default;
};

/// Where a figure stands: the path that a measure writes for it.
using PosFigura = SelectionPath;

constexpr std::int16_t kLayerTopLevel = 4;

/// The arguments of a command that inserts a figure.
constexpr int kArgStep = 0;   ///< without its sign
constexpr int kArgLayer = 1;  ///< from 1
constexpr int kArgStemMode = 2;
constexpr int kArgSpaceCode = 2;  ///< the command of a clef or key signature, or 0 for a space
constexpr int kArgInto = 3;       ///< into the figure named, instead of after it
constexpr int kArgReference = 4;
constexpr int kArgAtStart = 5;
constexpr int kArgStepIsPositive = 7;
constexpr int kArgHeadKind = 8;
/// Of a clef or key signature within a measure that reached the measures after it: the clef or key command that gives
/// them what they had without it. `Path2` names the last of them.
constexpr int kArgCarriedOver = 8;
constexpr int kArgStaff = 9;
constexpr int kArgSmall = 11;
constexpr int kArgChordNumber = 13;
constexpr int kArgSpaceSize = 13;
constexpr int kArgStatus = 14;

/// The arguments of a command that attaches a sign, or draws a spanner.
constexpr int kArgSide = 0;
constexpr int kArgValue = 1;
/// Of a sign's command: set to 1 by a click on a figure whose measure holds a second voice, else left as it came.
constexpr int kArgSecondVoice = 2;
constexpr int kArgSpannerLayer = 0;
constexpr int kArgSpannerSide = 3;
constexpr int kArgTupletLine = 4;
constexpr int kArgLineStyle = 7;
constexpr int kArgGlyph = 13;
constexpr int kArgDigit = 14;

/// Where a command puts a sign or a stem.
enum class Side : std::int16_t { Below = 0, Above = 1, Automatic = 2 };

/// Arguments that mean the same in every command.
constexpr int kArgSequenceNumber = 6;  ///< given by an insertion
constexpr int kArgVariant = 9;
constexpr int kArgColor = 10;
constexpr int kArgSubVariant = 11;
constexpr int kArgKind = 12;  ///< of the symbol concerned

struct EditCommand {
    static constexpr std::size_t kMaxText = 200;

    Cmd CommandId{};
    partora::SelectionType SelectionType = partora::SelectionType::None;
    partora::SelObjType SelObjType = partora::SelObjType::Symbol;
    SelectionPath Path1;
    SelectionPath Path2;  ///< the other end of a spanner or a range
    SelectionPath Path3;
    std::array<std::int16_t, 15> ArgV{};
    std::string Text;
    /// Set while the command undoes a logged one: symbols then take the logged values instead of computing them.
    bool IsUndo = false;
    /// Clear for a command sent without a text, as against an empty one: the score that stores it keeps the text of
    /// the command it had.
    bool HasText = true;

    /// Leaves the command with its number and the way it is aimed, and nothing else: every path, argument and the
    /// text are emptied, and it is no undo.
    void Clear()
    {
        Path1 = {};
        Path2 = {};
        Path3 = {};
        ArgV = {};
        Text.clear();
        IsUndo = false;
        HasText = true;
    }

    /// Its record in a log file, integers little-endian: the three numbers, each path after its depth, the arguments
    /// and the counted text. Whether it is an undo, and its class, are not kept.
    std::string Write() const;
};

/// Every field of `source`, with no more of its text than a command carries.
inline void CopyEditCommand(EditCommand& target, const EditCommand& source)
{
    target = source;
    target.Text.resize(std::min(target.Text.size(), EditCommand::kMaxText));
}

/// Forgets the targets of the first and second paths; the third stays.
inline void ClearCommandArgs(EditCommand& command)
{
    command.Path1 = {};
    command.Path2 = {};
}

/// What `SymCommand` answers.
enum class CommandResult {
    Done = 0,
    Refused = 1,  ///< nothing was changed
    Unknown = 2,  ///< not a command of that symbol
};

constexpr CommandResult DoneIf(bool done)
{
    return done ? CommandResult::Done : CommandResult::Refused;
}

}  // namespace partora
