#include "editor/logs/log_entry.h"

#include "base/text.h"

#include <algorithm>

namespace partora {
namespace {

struct Category {
    const char* flags;
    const char* word;
};

Category GetCategory(Cmd id, bool named)
{
    const auto isOneOf = [id](std::initializer_list<Cmd> commands) { return std::ranges::count(commands, id) > 0; };
    if (!named)
        return {"---", " Unknown "};
    if (isOneOf({Cmd::Delete, Cmd::DeleteFigureColumn, Cmd::CutPart, Cmd::DeleteMeasureColumn, Cmd::ClearMeasure}))
        return {"--C", " Delete "};
    if (isOneOf({Cmd::NewScore, Cmd::Load, Cmd::Save, Cmd::Commit, Cmd::Quit, Cmd::UnbeamMeasure}))
        return {"-A-", " Action "};
    return {"I--", " Insertion "};
}

std::string FormatPlace(const LogEntry::Place& place)
{
    const auto number = [](int value) { return value < 0 ? "-" : std::to_string(value); };
    return " M/F: " + number(place.measure) + "/" + number(place.figure);
}

std::array<int, 11> GetElements(const SelectionPath& path)
{
    return {path.part,           static_cast<int>(path.container),
            ToInt(path.measure), path.layer,
            path.figure[0],      path.figure[1],
            path.figure[2],      path.symbol,
            path.staffPosition,  path.accidentalSlot,
            path.accidentalCount};
}

/// The element that holds the innermost figure's number; 0 for a path without a figure.
int GetLevel(const SelectionPath& path)
{
    constexpr int kBeforeFigures = 3;
    const int depth = static_cast<int>(std::ranges::find(path.figure, 0) - path.figure.begin());
    return depth == 0 ? 0 : kBeforeFigures + depth;
}

std::string SerializeInt16(int value)
{
    return {static_cast<char>(value), static_cast<char>(value >> 8)};
}

template <class Numbers>
std::string List(const Numbers& numbers)
{
    std::string text;
    for (const int number : numbers)
        text += Format(" %d", number);
    return text;
}

}  // namespace

std::string LogEntry::FormatLine() const
{
    const std::string name = GetCommandName(command);
    const Category category = GetCategory(command.CommandId, !name.empty());
    return Format(" X--L%s%-30.30s", category.flags, category.word + (name.empty() ? "Sconosciuto" : name)) +
           FormatPlace(first) + (second.measure < 0 ? "" : "    ") + FormatPlace(second);
}

std::string LogEntry::Dump() const
{
    const auto path = [](int number, const SelectionPath& one) {
        return Format(" Path %d : \n  - Level : %d\n  - Array :%s\n", number, GetLevel(one), List(GetElements(one)));
    };
    const CommandClass kind = GetClass();
    return Format(" CommandId : %d\n SelectionType : %d\n SelObjType : %d\n", command.CommandId, command.SelectionType,
                  command.SelObjType) +
           path(1, command.Path1) + path(2, command.Path2) +
           Format(" ArgV :%s\n Text : %s\n IsUndo : %s\n CategoryId : %d %d %d", List(command.ArgV), command.Text,
                  command.IsUndo ? "TRUE" : "FALSE", kind.Kind, kind.Category, kind.SubType);
}

std::string LogEntry::Serialize() const
{
    // Every entry is the local master's own, has no number, and stays marked until the log is cleared.
    constexpr int kNumber = 0, kRemote = 0, kMarked = 1;
    std::string bytes;
    for (const char* origin : {"Local", "Davavorir", "None"})
        bytes += SerializeCountedText(origin);
    for (const int value : {kNumber, first.measure, first.figure, second.measure, second.figure, kRemote, kMarked})
        bytes += SerializeInt32(value);
    return bytes + SerializeCommand(command);
}

std::string SerializeCommand(const EditCommand& command)
{
    std::string bytes = SerializeInt32(static_cast<int>(command.CommandId)) +
                        SerializeInt32(static_cast<int>(command.SelectionType)) +
                        SerializeInt32(static_cast<int>(command.SelObjType));
    for (const SelectionPath& path : {command.Path1, command.Path2, command.Path3}) {
        bytes += SerializeInt16(GetLevel(path));
        for (const int element : GetElements(path))
            bytes += SerializeInt16(element);
    }
    for (const int argument : command.ArgV)
        bytes += SerializeInt16(argument);
    return bytes + SerializeCountedText(command.Text);
}

std::string SerializeInt32(int value)
{
    return SerializeInt16(value) + SerializeInt16(value >> 16);
}

std::string SerializeCountedText(std::string_view text)
{
    return SerializeInt32(static_cast<int>(text.size())).append(text);
}

}  // namespace partora
