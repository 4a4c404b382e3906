/*
 * Turns one logged command into the forms others need: a name and category, one line of
 * fixed-width text, a full dump, and little-endian bytes. The category from Describe drives the
 * flags and word in FormatLine, while Dump prints the separate classification from GetClass.
 * Serialize builds on the integer and counted-text writers at the end. Nothing here changes the
 * entry.
 */
#include "editor/logs/log_entry.h"

#include "base/text.h"
#include "core/score/score_content.h"

#include <algorithm>

namespace partora {
namespace {

struct CategoryText {
    const char* flags;
    const char* word;
};

CategoryText GetText(LogCategory category)
{
    switch (category) {
    case LogCategory::Insertion: return {"I--", " Insertion "};
    case LogCategory::Deletion: return {"--C", " Delete "};
    case LogCategory::Action: return {"-A-", " Action "};
    case LogCategory::Unknown: break;
    }
    return {"---", " Unknown "};
}

std::string FormatPlace(const LogEntry::Place& place)
{
    // A negative number means the path named nothing, so an empty place reads " M/F: -/-".
    const auto number = [](int value) { return value < 0 ? "-" : std::to_string(value); };
    return " M/F: " + number(place.measure) + "/" + number(place.figure);
}

std::string SerializeInt16(int value)
{
    // Low byte first, and higher bits are dropped: 300 (0x012C) becomes 2C 01.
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

LogEntry::Description LogEntry::Describe() const
{
    const auto isOneOf = [id = command.CommandId](std::initializer_list<Cmd> commands) {
        return std::ranges::count(commands, id) > 0;
    };
    // Must come first, because the last return takes whatever is left as an insertion.
    if (!IsNamedCommand(command.CommandId))
        return {"Sconosciuto", LogCategory::Unknown};
    std::string name = GetCommandName(command);
    if (command.CommandId == Cmd::Delete)
        name += DescribeSymbol();
    if (isOneOf({Cmd::Delete, Cmd::DeleteFigureColumn, Cmd::CutPart, Cmd::DeleteMeasureColumn, Cmd::ClearMeasure}))
        return {name, LogCategory::Deletion};
    if (isOneOf({Cmd::NewScore, Cmd::Load, Cmd::Save, Cmd::Commit, Cmd::Quit, Cmd::UnbeamMeasure}))
        return {name, LogCategory::Action};
    return {name, LogCategory::Insertion};
}

std::string LogEntry::DescribeSymbol() const
{
    const std::string name = GetDeletedSymbolName(command);
    return name.empty() ? "" : " " + name;
}

bool LogEntry::PassesFilter(const LogFilter& filter) const
{
    if ((filter.flags & LogFilter::kMeasure) && first.measure != 0 && first.measure != filter.measure)
        return false;
    if (filter.flags & LogFilter::kPart) {
        // The command holds a part number but the filter a position, so both are resolved to parts
        // and compared by address. An entry whose part is no longer found passes.
        const Spartito* part = CurPartitura().parts.GetSpartito(command.Path1.part);
        if (part && part != CurPartitura().parts.GetAt(filter.part))
            return false;
    }
    return !(filter.flags & LogFilter::kOrigin) || !filter.origin || *filter.origin == origins[1];
}

std::string LogEntry::FormatLine() const
{
    const auto [name, kind] = Describe();
    const CategoryText category = GetText(kind);
    // The name alone takes a column of its own width: the longest of them fits whole.
    return Format(" %s%s%s%s%-30.30s", marked ? "X-" : "-O", remote ? "D-" : "-L", category.flags, category.word,
                  name) +
           FormatPlace(first) + (second.measure < 0 ? "" : "    ") + FormatPlace(second);
}

std::string LogEntry::Dump() const
{
    const auto path = [](int number, const SelectionPath& one) {
        return Format(" Path %d : \n  - Level : %d\n  - Array :%s\n", number, one.level, List(one.Elements()));
    };
    const CommandClass kind = GetClass();
    // The classification enums print as their numbers, so reordering their values changes the
    // dump.
    return Format(" CommandId : %d\n SelectionType : %d\n SelObjType : %d\n", command.CommandId, command.SelectionType,
                  command.SelObjType) +
           path(1, command.Path1) + path(2, command.Path2) +
           Format(" ArgV :%s\n Text : %s\n IsUndo : %s\n CategoryId : %d %d %d", List(command.ArgV), command.Text,
                  command.IsUndo ? "TRUE" : "FALSE", kind.Kind, kind.Category, kind.SubType);
}

std::string LogEntry::Serialize() const
{
    std::string bytes;
    for (std::string_view origin : origins) {
        // Shortens the view only, so the entry keeps its asterisk: "*Local" is written as length 5
        // and "Local".
        if (origin.starts_with('*'))
            origin.remove_prefix(1);
        bytes += WriteCountedText(origin);
    }
    // Seven integers of four bytes each, in this order, with the command last. The done state,
    // stems and lyrics are not written.
    for (const int value :
         {number, first.measure, first.figure, second.measure, second.figure, remote ? 1 : 0, marked ? 1 : 0})
        bytes += SerializeInt32(value);
    return bytes + command.Write();
}

std::string SerializeInt32(int value)
{
    // The shift keeps the sign, so -1 gives four FF bytes.
    return SerializeInt16(value) + SerializeInt16(value >> 16);
}

std::string WriteCountedText(std::string_view text)
{
    // Counts bytes and adds no terminator; an empty text is just four zero bytes.
    return SerializeInt32(static_cast<int>(text.size())).append(text);
}

}  // namespace partora
