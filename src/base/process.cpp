#include "base/process.h"

#include "base/service.h"
#include "base/text.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace partora {
namespace {

/// In a forked child, where only async-signal-safe calls are allowed: the program gets no signal mask and no file of
/// ours but the three standard ones, and returns only when it could not be started.
void Execute(char* const* argv, PathSearch search)
{
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
    (search == PathSearch::Yes ? execvp : execv)(argv[0], argv);
}

/// Runs in the forked child. The program is a grandchild, so that the system reaps it; a byte in the pipe says that
/// it never started.
[[noreturn]] void DetachAndExecute(char* const* argv, PathSearch search, int failurePipe)
{
    const pid_t grandchild = fork();
    if (grandchild == 0)
        Execute(argv, search);
    _exit(grandchild <= 0 && write(failurePipe, "!", 1) == 1 ? 1 : 0);
}

std::vector<char*> MakeArgv(const Arguments& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

/// Runs the program in a forked child, which the caller is to reap. None when it could not be started.
std::optional<pid_t> StartChild(const Arguments& arguments)
{
    std::vector<char*> argv = MakeArgv(arguments);
    int failurePipe[2];
    if (arguments.empty() || pipe2(failurePipe, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child == 0) {
        Execute(argv.data(), PathSearch::Yes);
        [[maybe_unused]] const ssize_t told = write(failurePipe[1], "!", 1);
        _exit(127);
    }
    close(failurePipe[1]);
    char failure = 0;
    const bool started = child > 0 && TEMP_FAILURE_RETRY(read(failurePipe[0], &failure, 1)) == 0;
    close(failurePipe[0]);
    if (child > 0 && !started)
        TEMP_FAILURE_RETRY(waitpid(child, nullptr, 0));
    return started ? std::optional(child) : std::nullopt;
}

}  // namespace

bool Launcher::Start(const Arguments& arguments, PathSearch search)
{
    std::vector<char*> argv = MakeArgv(arguments);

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

Outcome Launcher::StartWatched(const Arguments& arguments, std::chrono::milliseconds watch)
{
    const std::optional<pid_t> started = StartChild(arguments);
    if (!started)
        return Outcome::NotStarted;
    const pid_t child = *started;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + watch;
    for (;;) {
        if (TEMP_FAILURE_RETRY(waitpid(child, &status, WNOHANG)) == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Outcome::Succeeded : Outcome::Failed;
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Whenever it ends, it is not left behind as a zombie.
    std::thread([child] { TEMP_FAILURE_RETRY(waitpid(child, nullptr, 0)); }).detach();
    return Outcome::Running;
}

bool Launcher::StartKeeping(const Arguments& arguments, ProgramWatch watch)
{
    const std::optional<pid_t> child = StartChild(arguments);
    if (child) {
        std::thread([child = *child, watch = std::move(watch)]() mutable {
            TEMP_FAILURE_RETRY(waitpid(child, nullptr, 0));
            watch.reset();
        }).detach();
    }
    return child.has_value();
}

bool StartProgram(const Arguments& arguments, ProgramWatch watch)
{
    return !arguments.empty() && Use<Launcher>().StartKeeping(arguments, std::move(watch));
}

bool StartProgram(const Arguments& arguments, PathSearch search)
{
    return !arguments.empty() && Use<Launcher>().Start(arguments, search);
}

Outcome StartWatchedProgram(const Arguments& arguments, std::chrono::milliseconds watch)
{
    return Use<Launcher>().StartWatched(arguments, watch);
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
