/// The execution time table of a score, a "performance": how long each measure lasts, and where it ends in a recording.
#pragma once

#include "base/files.h"
#include "core/score/spartito.h"

#include <functional>

namespace partora {

struct ExecTable {
    static constexpr const char* kNoAudio = "noaudio";

    struct Step {
        int time = 0;      ///< in milliseconds
        int position = 0;  ///< of the audio thread; 0 when it is not known
    };

    std::string audioFile = kNoAudio;
    /// Step n is measure n; step 0 is unused.
    std::vector<Step> steps;
    /// Whether the steps carry the positions of a recording, as a table read from a file always does, even where
    /// all of them are still 0. The file marks such steps.
    bool positioned = false;
    /// Of the file that it was read from last.
    Path path;

    /// `count` steps of time 0, for `count` of at least 1.
    void AllocExecTable(int count);
    /// The time of the step of that measure of `part`: its duration at its own metronome mark, or else the time of the
    /// step before, scaled by how much longer or shorter this measure is than the one before it.
    void SetTimeExec(const Spartito& part, MeasurePosition measure);
    /// From the text of an ".ett" file. A header that cannot be read is reported, and the steps are read into a table
    /// as long as `current`, whose recording it keeps unless the header begins with a name. None, after a report, when
    /// a step line is malformed or there is no step to read into.
    static std::optional<ExecTable> ReadETT(std::string_view file, const ExecTable& current);
    /// Takes the table of the file at `path`, which becomes the table's path (an empty one reads that path again),
    /// or, where that cannot be opened, of the file of its name in the temporary folder. A file that neither gives
    /// is reported and leaves the table as it was, as one that cannot be read does.
    bool ReadETT(const Path& path);
    /// Reads as the above does, and answers the recording that the table names.
    std::optional<std::string> ReadETTName(const Path& path);
    /// Drops every step; what asks for a time afterwards is told that there is no table.
    void FreeExecTable();
    std::string ToText() const;
    /// Where the path cannot be written, into the temporary folder under the same name. A failure is reported, and
    /// so is a table without steps, which writes nothing.
    bool SaveETT(const Path& path) const;
    /// The same, once no other program saves the file in this way, and only when `mayReplace` then answers true; a
    /// false answer writes nothing anywhere and sets `refused`.
    bool SaveETT(const Path& path, const std::function<bool()>& mayReplace, bool& refused) const;

    /// The recording that the table follows; `kNoAudio` for none.
    void SetAudioFile(std::string name) { audioFile = std::move(name); }
    const std::string& GetAudioFile() const { return audioFile; }
    bool HasAudio() const { return audioFile != kNoAudio; }
    int GetExecCount() const { return static_cast<int>(steps.size()); }
    /// -1 for a step that it does not have; 0, after a report, when it has none at all.
    int GetTimeExec(int step) const;
    /// Zeros for a step that it does not have.
    Step At(int step) const { return step >= 0 && step < std::ssize(steps) ? steps[step] : Step{}; }
};

/// The metronome mark in force at a measure, if any.
std::optional<Metronomo> FindMetronome(const Spartito& part, MeasurePosition position);

/// Whether the file at `path` still holds the table that this program itself last wrote there, and so may be
/// written over without asking.
bool IsOwnETT(const Path& path);
/// From now on the file at `path` is the user's: writing over it asks first.
void DisownETT(const Path& path);
/// Writes the table at `path` when no file is there, when it is this program's own, or when the user, asked
/// "Overwrite <name>?", says so. Another program's save that lands while the user is asked, or while this save waits
/// for that one, is asked about anew. False when nothing was written.
bool SaveETTAsking(const ExecTable& table, const Path& path, const std::string& name);

/// "song.ett" for "a/song.vds".
std::string GetPerformanceName(std::string_view scoreFile);

}  // namespace partora
