/// A disk of a few kilobytes of a test's own: a file system in memory, mounted over one folder in a child process
/// that has a mount table of its own, so that a write meets a full disk as it would on a real one. A failure in the
/// child reaches the parent as the child's exit.
#pragma once

#include "base/files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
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

namespace small_disk_detail {

inline bool WriteProcFile(const char* name, const std::string& text)
{
    std::FILE* file = std::fopen(name, "we");
    if (file == nullptr)
        return false;
    const bool written = std::fputs(text.c_str(), file) >= 0;
    return std::fclose(file) == 0 && written;
}

/// Gives the calling process a mount table of its own. Root has one at once; any other user first takes a user
/// table of its own in which it is root, with its own user and group mapped onto themselves.
inline bool UnshareMounts()
{
    if (unshare(CLONE_NEWNS) == 0)
        return true;
    const uid_t user = getuid();
    const gid_t group = getgid();
    return unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && WriteProcFile("/proc/self/setgroups", "deny") &&
           WriteProcFile("/proc/self/uid_map", std::to_string(user) + " " + std::to_string(user) + " 1") &&
           WriteProcFile("/proc/self/gid_map", std::to_string(group) + " " + std::to_string(group) + " 1");
}

}  // namespace small_disk_detail

/// Runs the checks in a child process that sees a disk of that many bytes at the folder, which starts empty. A
/// system that grants the process no mount table of its own fails the test, naming the step that was refused.
inline void RunOnSmallDisk(const Path& folder, std::size_t bytes, const std::function<void()>& checks)
{
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0) << std::strerror(errno);
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipe[0]);
        const std::string size = "size=" + std::to_string(bytes);
        const char* refused = !small_disk_detail::UnshareMounts()                               ? "unshare"
                              : mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ? "private /"
                              : mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0   ? "mount tmpfs"
                                                                                                : nullptr;
        if (refused != nullptr) {
            const std::string why = std::string(refused) + ": " + std::strerror(errno);
            [[maybe_unused]] const auto written = ::write(pipe[1], why.data(), why.size());
            _exit(2);
        }
        ::close(pipe[1]);
        // Nothing may leave the child but its answer: the test's end belongs to the parent.
        try {
            checks();
        } catch (const std::exception& exception) {
            ADD_FAILURE() << exception.what();
        }
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    ::close(pipe[1]);
    std::string why;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        why.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(why.empty()) << "no small disk could be made: " << why;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace partora
