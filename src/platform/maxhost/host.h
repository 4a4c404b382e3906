/// A host for externals that needs no display: it loads them, makes their objects and runs their deferred calls.
#pragma once

#include "platform/maxhost/box.h"
#include "platform/maxhost/scheduler.h"

#include <filesystem>
#include <utility>

namespace maxhost {

/// There is one at a time. The thread that makes it is the main thread, and it must outlive every object.
class Host {
public:
    Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    ~Host();

    static Host& Current();

    /// Opens the module and calls its `main`. A failure is reported on the console.
    bool Load(const std::filesystem::path& module);
    Class& Register(NewFunction create, MenuFunction menu);

    /// These three answer null when the class is unknown or makes nothing.
    std::unique_ptr<Object> New(const std::string& className, const Atoms& arguments = {});
    std::unique_ptr<Box> NewFromMenu(const std::string& className, Patcher& patcher, Point at, int font = 0);
    /// From a message of a patcher file: "#P [hidden] user <class> <arguments>".
    std::unique_ptr<Box> Restore(Patcher& patcher, const Atoms& saved);

    /// Runs the calls that are due, and those that they defer in turn.
    void Pump();
    /// Runs calls as they fall due. False when the time is up before the condition holds.
    bool RunUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);

    std::vector<std::string>& Console() { return m_console; }
    int SetLockout(int state) { return std::exchange(m_lockout, state); }
    bool IsLockedOut() const { return m_lockout != 0; }
    /// The loaded externals have no resources; the host notes which they asked for.
    void CopyResource(std::uint32_t type, int id) { m_copiedResources.emplace_back(type, id); }
    const std::vector<std::pair<std::uint32_t, int>>& CopiedResources() const { return m_copiedResources; }
    Scheduler& GetScheduler() { return m_scheduler; }

private:
    struct CloseModule {
        void operator()(void* module) const;
    };

    static std::unique_ptr<Object> Adopt(std::unique_ptr<Object> object, const Class& objectClass);

    /// First, so that their code is unloaded after the classes and tasks that point into it.
    std::vector<std::unique_ptr<void, CloseModule>> m_modules;
    std::string m_loading;
    std::map<std::string, Class> m_classes;
    Scheduler m_scheduler;
    std::vector<std::string> m_console;
    int m_lockout = 0;
    std::vector<std::pair<std::uint32_t, int>> m_copiedResources;
};

}  // namespace maxhost
