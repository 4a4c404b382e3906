/*
 * Loads modules, records the classes that they register and makes objects of them by name. `Load`
 * runs a module's `main`, whose registration goes through `Current`, so a host must exist first.
 * Objects then come from `New`, `NewFromMenu` or `Restore`, and `Pump` and `RunUntil` run the
 * calls waiting in the scheduler.
 */
#include "platform/maxhost/host.h"

#include <dlfcn.h>

namespace maxhost {
namespace {

Host* s_current = nullptr;

std::unique_ptr<Box> AsBox(std::unique_ptr<Object> object)
{
    if (!dynamic_cast<Box*>(object.get()))
        return nullptr;
    // Released only after the check, so that an object that is no box is still freed.
    return std::unique_ptr<Box>(static_cast<Box*>(object.release()));
}

}  // namespace

Host::Host()
{
    s_current = this;
}

Host::~Host()
{
    s_current = nullptr;
}

Host& Host::Current()
{
    return *s_current;
}

void Host::CloseModule::operator()(void* module) const
{
    dlclose(module);
}

bool Host::Load(const std::filesystem::path& module)
{
    std::unique_ptr<void, CloseModule> handle(dlopen(module.c_str(), RTLD_NOW));
    void* const entry = handle ? dlsym(handle.get(), "main") : nullptr;
    if (!entry) {
        post("%s", dlerror());
        return false;
    }
    m_modules.push_back(std::move(handle));
    // Set before `main` runs, as `Register` takes the class's name from it: "dir/dial.so"
    // registers "dial".
    m_loading = module.stem();
    return reinterpret_cast<int (*)()>(entry)() == 0;
}

Class& Host::Register(NewFunction create, MenuFunction menu)
{
    return m_classes[m_loading] = {m_loading, create, menu};
}

std::unique_ptr<Object> Host::Adopt(std::unique_ptr<Object> object, const Class& objectClass)
{
    // The class is attached after the create function has returned, so a constructor cannot use it
    // yet.
    if (object)
        object->m_class = &objectClass;
    return object;
}

std::unique_ptr<Object> Host::New(const std::string& className, const Atoms& arguments)
{
    const auto found = m_classes.find(className);
    return found == m_classes.end() ? nullptr : Adopt(found->second.create(arguments), found->second);
}

std::unique_ptr<Box> Host::NewFromMenu(const std::string& className, Patcher& patcher, Point at, int font)
{
    const auto found = m_classes.find(className);
    if (found == m_classes.end() || !found->second.menu)
        return nullptr;
    return AsBox(Adopt(found->second.menu(patcher, at.x, at.y, font), found->second));
}

std::unique_ptr<Box> Host::Restore(Patcher& patcher, const Atoms& saved)
{
    auto next = saved.begin();
    const auto take = [&](const char* word) {
        const bool found = next != saved.end() && *next == Atom(gensym(word));
        // Adds 1 on a match and 0 otherwise, so without "hidden" the same word is tested against
        // "user".
        next += found;
        return found;
    };
    if (!take("#P"))
        return nullptr;
    const bool hidden = take("hidden");
    if (!take("user") || next == saved.end())
        return nullptr;

    Atoms arguments(next, saved.end());
    const std::string className = AtomToText(arguments.front());
    // The patcher takes the place of the class's name: "#P user dial 10 20" passes on the patcher,
    // 10 and 20.
    arguments.front() = &patcher;
    std::unique_ptr<Box> box = AsBox(New(className, arguments));
    if (box)
        box->SetHidden(hidden);
    return box;
}

void Host::Pump()
{
    while (m_scheduler.RunNext({})) {
    }
}

bool Host::RunUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = Scheduler::Clock::now() + limit;
    // Tested before the clock, so a condition that already holds succeeds even with a limit of 0.
    while (!condition()) {
        if (Scheduler::Clock::now() >= deadline)
            return false;
        m_scheduler.RunNext(deadline);
    }
    return true;
}

}  // namespace maxhost
