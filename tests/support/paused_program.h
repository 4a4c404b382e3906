/// Another program, in a process of its own, whose work stops once, where it calls the pause it is handed, until the
/// test lets it go on: so that a test can do its own work while the other program is in the middle of a save.
#pragma once

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace partora {

class PausedProgram {
public:
    using Pause = std::function<bool()>;

    /// `work` answers whether it succeeded. Returns once the program has paused, or ended without pausing.
    explicit PausedProgram(const std::function<bool(const Pause&)>& work)
    {
        if (pipe2(m_paused, O_CLOEXEC) != 0 || pipe2(m_goOn, O_CLOEXEC) != 0)
            return;
        m_program = fork();
        if (m_program == 0) {
            const Pause pause = [this] {
                char signal = 0;
                return write(m_paused[1], "p", 1) == 1 && read(m_goOn[0], &signal, 1) == 1;
            };
            _exit(work(pause) ? 0 : 1);
        }
        // Once the program ends, a read of the pipe finds its end and waits no longer.
        Close(m_paused[1]);
        Close(m_goOn[0]);
        char signal = 0;
        m_hasPaused = m_program > 0 && read(m_paused[0], &signal, 1) == 1;
    }

    ~PausedProgram()
    {
        if (m_program > 0 && !m_goingOn.joinable())
            GoOnAfter({});
        Finish();
        Close(m_paused[0]);
        Close(m_goOn[1]);
    }

    PausedProgram(const PausedProgram&) = delete;
    PausedProgram& operator=(const PausedProgram&) = delete;

    bool HasPaused() const { return m_hasPaused; }

    /// It goes on after `delay`, while the test goes on with its own work.
    void GoOnAfter(std::chrono::milliseconds delay)
    {
        m_goingOn = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            std::ignore = write(m_goOn[1], "g", 1);
        });
    }

    /// Ends the program where it stands, as a crash or a kill -9 would.
    void Kill()
    {
        if (m_program > 0) {
            kill(m_program, SIGKILL);
            waitpid(m_program, nullptr, 0);
        }
        m_program = -1;
    }

    /// Waits for the program to end: true when its work succeeded.
    bool Finish()
    {
        if (m_goingOn.joinable())
            m_goingOn.join();
        int status = 0;
        const bool ended = m_program > 0 && waitpid(m_program, &status, 0) == m_program;
        m_program = -1;
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    static void Close(int& end)
    {
        if (end >= 0)
            close(end);
        end = -1;
    }

    int m_paused[2] = {-1, -1};
    int m_goOn[2] = {-1, -1};
    pid_t m_program = -1;
    bool m_hasPaused = false;
    std::thread m_goingOn;
};

}  // namespace partora
