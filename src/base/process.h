/// The one way to start another program: an argument vector, never a shell.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace partora {

/// The program and its arguments.
using Arguments = std::vector<std::string>;

enum class PathSearch { No, Yes };

/// What a started program keeps until it ends.
using ProgramWatch = std::shared_ptr<const void>;

/// What a program that was watched for a moment came to within it.
enum class Outcome { NotStarted, Running, Succeeded, Failed };

/// Starts programs. A test provides its own to see what would be started.
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual bool Start(const Arguments& arguments, PathSearch search);
    /// Waits at most `watch` for the program to end, so that one that fails at once is told from one that works.
    virtual Outcome StartWatched(const Arguments& arguments, std::chrono::milliseconds watch);
    /// As `Start`, searching the path; `watch` is let go once the program has ended, whenever that is.
    virtual bool StartKeeping(const Arguments& arguments, ProgramWatch watch);
};

/// Starts the program and leaves it to itself: it needs no reaping. False when it could not be started.
bool StartProgram(const Arguments& arguments, PathSearch search = PathSearch::Yes);
/// As `StartProgram`, keeping `watch` while the program runs.
bool StartProgram(const Arguments& arguments, ProgramWatch watch);

/// As `StartProgram`, for a program whose failure shows at once, as a viewer's does that cannot show its file. The
/// program is reaped whenever it ends.
Outcome StartWatchedProgram(const Arguments& arguments, std::chrono::milliseconds watch);

/// The words of a command line that the user configured; double quotes keep blanks within a word. Names from
/// elsewhere are appended to the result, never pasted into the line.
Arguments SplitCommandLine(std::string_view commandLine);

}  // namespace partora
