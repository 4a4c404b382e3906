/// Runs checks in a child process that the modes of files bind even when the tests run as the superuser.
#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace partora {

/// The child gives up the right to pass over the modes of files and folders; what its checks find wrong fails the test.
inline void RunAsOwnerOnly(const std::function<void()>& checks)
{
    const pid_t child = fork();
    if (child == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct capabilities[2]{};
        syscall(SYS_capget, &header, capabilities);
        for (const unsigned capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            capabilities[capability / 32].effective &= ~(1u << (capability % 32));
        if (syscall(SYS_capset, &header, capabilities) != 0)
            _exit(2);
        checks();
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace partora
