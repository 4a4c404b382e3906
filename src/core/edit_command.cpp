/*
 * Turns a command into the bytes of its log record, low byte first whatever the machine's own
 * order.
 */
#include "core/edit_command.h"

namespace partora {
namespace {

void AppendInt16(std::string& bytes, int value)
{
    bytes += static_cast<char>(value);
    bytes += static_cast<char>(value >> 8);
}

void AppendInt32(std::string& bytes, int value)
{
    // The low half goes first: 0x12345678 becomes 78 56 34 12.
    AppendInt16(bytes, value);
    AppendInt16(bytes, value >> 16);
}

}  // namespace

std::string EditCommand::Write() const
{
    std::string bytes;
    AppendInt32(bytes, static_cast<int>(CommandId));
    AppendInt32(bytes, static_cast<int>(SelectionType));
    AppendInt32(bytes, static_cast<int>(SelObjType));
    for (const SelectionPath* path : {&Path1, &Path2, &Path3}) {
        AppendInt16(bytes, path->level);
        for (const int element : path->Elements())
            AppendInt16(bytes, element);
    }
    for (const int argument : ArgV)
        AppendInt16(bytes, argument);
    // Everything up to and including this count takes 118 bytes: 12 for the numbers, 72 for the
    // paths, 30 for the arguments and 4 here.
    AppendInt32(bytes, static_cast<int>(Text.size()));
    return bytes + Text;
}

}  // namespace partora
