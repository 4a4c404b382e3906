/// One command of the action log, and the forms in which it is shown and stored.
#pragma once

#include "editor/logs/command_class.h"
#include "editor/logs/lyrics_record.h"
#include "editor/logs/stems_record.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace partora {

/// How the changes list sorts a command. The numbers are the system's own.
enum class LogCategory { Insertion = 0, Deletion = 1, Action = 2, Unknown = 10 };

/// Which entries the changes list shows; with no flag set, all of them.
struct LogFilter {
    static constexpr int kMeasure = 1;
    static constexpr int kPart = 2;
    static constexpr int kOrigin = 4;

    int flags = 0;
    int measure = 0;  ///< that of an entry's first path, unless that has none (0)
    int part = 0;     ///< the place of the part in the score, from 0
    /// The name that the score gives the chosen origin; none when it gives none, and then every origin passes.
    std::optional<std::string> origin;
};

struct LogEntry {
    /// Where the entries that this editor adds come from. The second is what the origin filter compares.
    static constexpr std::string_view kOrigins[] = {"Local", "Davavorir", "None"};
    /// The longest origin kept.
    static constexpr std::size_t kMaxOrigin = 49;

    /// Where a path led when the command ran; -1 for what it did not name.
    struct Place {
        int measure = -1;
        int figure = -1;
    };

    EditCommand command;
    Place first;
    Place second;
    bool done = false;         ///< It has been undone.
    bool marked = true;        ///< New, until the edits are committed.
    Handle<DrawObject> shown;  ///< what shows the mark
    bool withNext = false;     ///< Logged by the same edit as the entry after it: a deleted figure's signs and notes.
    std::shared_ptr<const LyricsChange> lyrics;  ///< of a deleted figure that had syllables
    int number = 0;                              ///< 0 for every entry that this editor adds
    std::array<std::string, 3> origins{std::string(kOrigins[0]), std::string(kOrigins[1]), std::string(kOrigins[2])};
    bool remote = false;               ///< received from elsewhere
    std::optional<StemsChange> stems;  ///< of the part of a command that this editor carried out

    struct Description {
        std::string name;
        LogCategory category;

        bool operator==(const Description&) const = default;
    };

    CommandClass GetClass() const { return CommandClass::Classify(command); }
    /// Its name and category in the changes list, by its command: "Sconosciuto" and unknown for a command that the
    /// list does not know.
    Description Describe() const;
    /// For a deletion, the name of the deleted symbol after a blank; empty where the list names none.
    std::string DescribeSymbol() const;

    bool PassesFilter(const LogFilter& filter) const;

    /// Its line in the changes list.
    std::string FormatLine() const;
    /// Every field of the command.
    std::string Dump() const;
    /// Its record in a log file, after the tag.
    std::string Serialize() const;
};

/// The binary forms of log files. Integers are little-endian.
std::string SerializeInt32(int value);
/// The length, then the characters.
std::string WriteCountedText(std::string_view text);

}  // namespace partora
