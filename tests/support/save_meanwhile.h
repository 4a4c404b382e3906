/// A disk on which another program, in a process of its own, saves at the moment this one first writes a file: so
/// that a test sees whether the other's save survives this one, which read the file before it.
#pragma once

#include "base/files.h"
#include "base/service.h"
#include "support/paused_program.h"

#include <chrono>
#include <functional>
#include <thread>
#include <utility>

namespace partora {

class SaveMeanwhile : public Disk {
public:
    /// `save` is the other program's work, which answers whether it succeeded. The program starts at once, before
    /// this one holds anything that a process made later would share with it, and waits.
    explicit SaveMeanwhile(const std::function<bool()>& save)
        : m_other([save](const PausedProgram::Pause& pause) { return pause() && save(); })
    {
    }

    bool Write(std::FILE* file, std::string_view bytes) override
    {
        if (!std::exchange(m_started, true)) {
            m_other.GoOnAfter({});
            // A program that waits for this one to finish is not waited for here.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        return Disk::Write(file, bytes);
    }

    /// Whether the other program has saved; it is let go first if this one never wrote.
    bool Await()
    {
        if (!m_started)
            m_other.GoOnAfter({});
        m_started = true;
        return m_other.Finish();
    }

private:
    PausedProgram m_other;
    bool m_started = false;
    Provide<Disk> m_installed{*this};
};

}  // namespace partora
