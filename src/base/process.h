/// The one way to start another program: an argument vector, never a shell.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace partora {

/// The program and its arguments.
using Arguments = std::vector<std::string>;

enum class PathSearch { No, Yes };

/// Starts programs. A test provides its own to see what would be started.
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual bool Start(const Arguments& arguments, PathSearch search);
};

/// Starts the program and leaves it to itself: it needs no reaping. False when it could not be started.
bool StartProgram(const Arguments& arguments, PathSearch search = PathSearch::Yes);

/// The words of a command line that the user configured; double quotes keep blanks within a word. Names from
/// elsewhere are appended to the result, never pasted into the line.
Arguments SplitCommandLine(std::string_view commandLine);

}  // namespace partora
