// The module's resources and its four entry points: its class factory and its entries in the registry.
#include "orderfilter/talvo_order_filter.h"
#include "platform/com/registry.h"

#include <dlfcn.h>
#include <filesystem>

using namespace com;
using namespace orderfilter;

namespace {

constexpr std::pair<int, std::string_view> kStrings[] = {{100, "TalvoOrderFilter"}};

}  // namespace

extern "C" const ModuleResources kModuleResources{
    .strings = kStrings,
    .description = "TalvoOrderFilter Module",
    .version = {1, 0, 0, 1},
    .typeLibrary = {.library = {"TalvoOrderFilterLib", "TalvoOrderFilter 1.0 Type Library",
                                "{61ABD99B-E8CD-4956-A9F5-A942D1184C4C}"},
                    .version = "1.0",
                    .coclass = {"TalvoOrderFilterPP", "TalvoOrderFilterPP Class",
                                "{389654EF-2BD6-4D84-B0D2-9DD6C433F1D1}"},
                    .defaultInterface = {"ITalvoOrderFilterPP", "ITalvoOrderFilterPP Interface",
                                         "{69079755-0685-4504-A0A9-8CFD44F4D64C}"}},
};

namespace {

const TypeLibrary& kTypes = kModuleResources.typeLibrary;
const std::string kClassId(kTypes.coclass.id);
const std::string kTypeLibraryId(kTypes.library.id);
const std::string kClassName(kTypes.coclass.help);
const std::string kProgId = "TalvoOrderFilter.TalvoOrderFilterPP";
const std::string kVersionedProgId = kProgId + ".1";

const std::string kClassKey = "CLSID\\" + kClassId;
const std::string kFilterKey = "PROTOCOLS\\Filter\\text/talvoorder";
const std::string kTypeLibraryKey = "TypeLib\\" + kTypeLibraryId;
const std::string kInterfaceKey = "Interface\\" + std::string(kTypes.defaultInterface.id);

/// There is one, which lives as long as the module.
class Factory final : public IClassFactory {
public:
    HRESULT QueryInterface(GUID id, void** object) override
    {
        *object = id == IUnknown::kId || id == IClassFactory::kId ? this : nullptr;
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }

    unsigned AddRef() override { return ++ModuleUses(); }
    unsigned Release() override { return --ModuleUses(); }

    HRESULT CreateInstance(IUnknown* outer, GUID id, void** object) override
    {
        return TalvoOrderFilterPP::Create(outer, id, object);
    }

    HRESULT LockServer(bool lock) override
    {
        ModuleUses() += lock ? 1 : -1;
        return S_OK;
    }
};

std::string ModulePath()
{
    Dl_info module{};
    dladdr(&kClassId, &module);
    return std::filesystem::absolute(module.dli_fname);
}

/// Registering writes the class and the filter anew and only adds to the names of the class.
Registry RegistryWithoutFilter(bool keepNames)
{
    Registry registry;
    for (const std::string& key : {kClassKey, kFilterKey, kTypeLibraryKey, kInterfaceKey})
        registry.Remove(key);
    if (!keepNames) {
        registry.Remove(kProgId);
        registry.Remove(kVersionedProgId);
    }
    return registry;
}

}  // namespace

HRESULT DllCanUnloadNow()
{
    return ModuleUses() == 0 ? S_OK : S_FALSE;
}

HRESULT DllGetClassObject(GUID classId, GUID id, void** object)
{
    static Factory factory;
    *object = nullptr;
    return classId == kClassId ? factory.QueryInterface(id, object) : CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT DllRegisterServer()
{
    const std::pair<std::string, std::string> defaults[] = {
        {kVersionedProgId, kClassName},
        {kVersionedProgId + "\\CLSID", kClassId},
        {kProgId, kClassName},
        {kProgId + "\\CLSID", kClassId},
        {kProgId + "\\CurVer", kVersionedProgId},
        {kClassKey, kClassName},
        {kClassKey + "\\ProgID", kVersionedProgId},
        {kClassKey + "\\VersionIndependentProgID", kProgId},
        {kClassKey + "\\Programmable", ""},
        {kClassKey + "\\InprocServer32", ModulePath()},
        {kClassKey + "\\TypeLib", kTypeLibraryId},
        {kFilterKey, "TalvoOrderFilter MIME Filter"},
        {kTypeLibraryKey + "\\" + std::string(kTypes.version), std::string(kTypes.library.help)},
        {kTypeLibraryKey + "\\" + std::string(kTypes.version) + "\\0\\win32", ModulePath()},
        {kInterfaceKey, std::string(kTypes.defaultInterface.help)},
        {kInterfaceKey + "\\TypeLib", kTypeLibraryId},
    };
    Registry registry = RegistryWithoutFilter(true);
    for (const auto& [key, data] : defaults)
        registry.Set(key, Registry::kDefault, data);
    registry.Set(kClassKey + "\\InprocServer32", "ThreadingModel", "Apartment");
    registry.Set(kFilterKey, "CLSID", kClassId);
    return registry.Save() ? S_OK : E_FAIL;
}

HRESULT DllUnregisterServer()
{
    return RegistryWithoutFilter(false).Save() ? S_OK : E_FAIL;
}
