/*
 * Makes objects of classes that live in shared modules. The registry gives the module's path, the
 * module's exported entry point gives a factory, and the factory makes the object. The module's
 * resources are reached through the same kind of loading, and message boxes go to a handler held
 * here for the whole process.
 */
#include "platform/com/com.h"

#include "base/prompts.h"
#include "platform/com/registry.h"

#include <algorithm>
#include <dlfcn.h>

namespace com {
namespace {

MessageBoxHandler s_messageBoxHandler;

}  // namespace

HRESULT CoCreateInstance(GUID classId, IUnknown* outer, GUID id, void** object)
{
    *object = nullptr;
    // The path is the key's own value, and the registry file is read afresh on each call.
    const std::string path = Registry().Get("CLSID\\" + std::string(classId) + "\\InprocServer32");
    if (path.empty())
        return REGDB_E_CLASSNOTREG;
    // Stays open, since the objects made below run the module's code.
    void* const module = dlopen(path.c_str(), RTLD_NOW);
    void* const entry = module ? dlsym(module, "DllGetClassObject") : nullptr;
    if (!entry)
        return CLASS_E_CLASSNOTAVAILABLE;

    ComPtr<IClassFactory> factory;
    const HRESULT result =
        reinterpret_cast<decltype(&DllGetClassObject)>(entry)(classId, IClassFactory::kId, factory.Put());
    return result == S_OK ? factory->CreateInstance(outer, id, object) : result;
}

std::string_view ModuleResources::String(int id) const
{
    const auto found = std::ranges::find(strings, id, &std::pair<int, std::string_view>::first);
    return found == strings.end() ? std::string_view() : found->second;
}

const ModuleResources* GetModuleResources(const std::string& path)
{
    void* const module = dlopen(path.c_str(), RTLD_NOW);
    return module ? static_cast<const ModuleResources*>(dlsym(module, "kModuleResources")) : nullptr;
}

void MessageBox(const std::string& text, const std::string& caption)
{
    if (s_messageBoxHandler)
        s_messageBoxHandler(text, caption);
    else
        partora::MessageBox(text, caption);
}

void SetMessageBoxHandler(MessageBoxHandler handler)
{
    s_messageBoxHandler = std::move(handler);
}

}  // namespace com
