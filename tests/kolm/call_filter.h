/// Makes the system refuse some of its calls to a test, as it does when a process has used up what they ask for.
#pragma once

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <span>
#include <sys/prctl.h>

namespace kolm {

/// From now on the calling thread, and every thread that it starts, has its system calls judged by the filter; false
/// when the system takes no filter.
inline bool FilterSystemCalls(std::span<sock_filter> filter)
{
    const sock_fprog program{.len = static_cast<unsigned short>(filter.size()), .filter = filter.data()};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

}  // namespace kolm
