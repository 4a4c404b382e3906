/// A disk that, for a scope, works for a given number of writes and renames and then fails for good.
#pragma once

#include "base/files.h"
#include "base/service.h"

namespace partora {

class FailingDisk : public Disk {
public:
    explicit FailingDisk(int goodSteps = 0) : m_stepsLeft(goodSteps) {}

    bool HasFailed() const { return m_stepsLeft < 0; }

    bool Write(std::FILE* file, std::string_view bytes) override
    {
        const bool works = --m_stepsLeft >= 0;
        return Disk::Write(file, works ? bytes : bytes.substr(0, bytes.size() / 2)) && works;
    }

    bool Rename(const Path& from, const Path& to) override { return --m_stepsLeft >= 0 && Disk::Rename(from, to); }

private:
    int m_stepsLeft;
    Provide<Disk> m_installed{*this};
};

}  // namespace partora
