#include "base/process.h"

#include "base/service.h"
#include "base/text.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace partora {
namespace {

/// Runs in the forked child, where only async-signal-safe calls are allowed. The program is a grandchild, so that
/// the system reaps it; a byte in the pipe says that it never started.
[[noreturn]] void DetachAndExecute(char* const* argv, PathSearch search, int failurePipe)
{
    const pid_t grandchild = fork();
    if (grandchild == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
        (search == PathSearch::Yes ? execvp : execv)(argv[0], argv);
    }
    _exit(grandchild <= 0 && write(failurePipe, "!", 1) == 1 ? 1 : 0);
}

}  // namespace

bool Launcher::Start(const Arguments& arguments, PathSearch search)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int failurePipe[2];
    if (pipe2(failurePipe, O_CLOEXEC) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0)
        DetachAndExecute(argv.data(), search, failurePipe[1]);
    close(failurePipe[1]);

    char failure = 0;
    const bool started = child > 0 && TEMP_FAILURE_RETRY(read(failurePipe[0], &failure, 1)) == 0;
    close(failurePipe[0]);
    if (child > 0)
        TEMP_FAILURE_RETRY(waitpid(child, nullptr, 0));
    return started;
}

bool StartProgram(const Arguments& arguments, PathSearch search)
{
    return !arguments.empty() && Use<Launcher>().Start(arguments, search);
}

Arguments SplitCommandLine(std::string_view commandLine)
{
    Arguments words;
    bool inWord = false;
    bool quoted = false;
    for (const char c : commandLine) {
        if (IsSpace(c) && !quoted) {
            inWord = false;
            continue;
        }
        if (!std::exchange(inWord, true))
            words.emplace_back();
        if (c == '"')
            quoted = !quoted;
        else
            words.back() += c;
    }
    return words;
}

}  // namespace partora
