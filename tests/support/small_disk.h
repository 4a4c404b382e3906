/// A disk of a few kilobytes of a test's own: a file system in memory, mounted over one folder in a child process
/// that has a mount table of its own, so that a write meets a full disk as it would on a real one.
#pragma once

#include "base/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace partora {

/// Fills the disk that holds the folder with a file of that name, until it takes no more.
inline void FillDisk(const Path& file)
{
    std::FILE* filler = std::fopen(file.c_str(), "wbe");
    ASSERT_NE(filler, nullptr) << std::strerror(errno);
    const std::string block(512, 'f');
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
    }
    std::fclose(filler);
}

/// Runs the checks in a child process that sees a disk of that many bytes at the folder, which starts empty. False,
/// having run nothing, where the system lets the process have no mount table of its own.
inline bool RunOnSmallDisk(const Path& folder, std::size_t bytes, const std::function<void()>& checks)
{
    constexpr int kNoNamespace = 77;
    const pid_t child = fork();
    if (child == 0) {
        const std::string size = "size=" + std::to_string(bytes);
        const bool mounted = unshare(CLONE_NEWNS) == 0 &&
                             mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                             mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) == 0;
        if (!mounted)
            _exit(kNoNamespace);
        // Nothing may leave the child but its answer: the test's end belongs to the parent.
        try {
            checks();
        } catch (const std::exception& exception) {
            ADD_FAILURE() << exception.what();
        }
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    const bool ran = !WIFEXITED(status) || WEXITSTATUS(status) != kNoNamespace;
    EXPECT_TRUE(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || !ran)) << status;
    return ran;
}

}  // namespace partora
