/// As much of a component model as the order filter needs: counted objects that are asked for their interfaces, made
/// by the factories of shared modules that the registry names.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace com {

/// Failures have the top bit set.
enum HRESULT : std::uint32_t {
    S_OK = 0,
    S_FALSE = 1,
    E_PENDING = 0x8000000A,
    E_NOTIMPL = 0x80004001,
    E_NOINTERFACE = 0x80004002,
    E_FAIL = 0x80004005,
    CLASS_E_NOAGGREGATION = 0x80040110,
    CLASS_E_CLASSNOTAVAILABLE = 0x80040111,
    REGDB_E_CLASSNOTREG = 0x80040154,
    E_INVALIDARG = 0x80070057,
    INET_E_DOWNLOAD_FAILURE = 0x800C0008,
};

/// Names a class or an interface. Ours are texts: a class's is also its key in the registry.
using GUID = std::string_view;

struct IUnknown {
    static constexpr GUID kId = "IUnknown";

    /// On success the caller owns one reference.
    virtual HRESULT QueryInterface(GUID id, void** object) = 0;
    virtual unsigned AddRef() = 0;
    virtual unsigned Release() = 0;

protected:
    ~IUnknown() = default;
};

struct IClassFactory : IUnknown {
    static constexpr GUID kId = "IClassFactory";

    /// With `outer` the new object becomes part of that one, and only its `IUnknown` may be asked for.
    virtual HRESULT CreateInstance(IUnknown* outer, GUID id, void** object) = 0;
    /// Keeps the module from being unloaded.
    virtual HRESULT LockServer(bool lock) = 0;
};

/// Owns one reference.
template <class Interface>
class ComPtr {
public:
    explicit ComPtr(Interface* object = nullptr) : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }

    ComPtr(ComPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}

    ComPtr& operator=(ComPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }

    ~ComPtr()
    {
        if (m_object)
            m_object->Release();
    }

    Interface* Get() const { return m_object; }
    Interface* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    /// Lets go of its object, and answers where a call may put the next.
    void** Put()
    {
        *this = ComPtr();
        return reinterpret_cast<void**>(&m_object);
    }

private:
    Interface* m_object;
};

/// Loads the module that is registered for the class, for good, and has its factory make an object.
HRESULT CoCreateInstance(GUID classId, IUnknown* outer, GUID id, void** object);

/// A named type of a type library, with its help text.
struct TypeInfo {
    std::string_view name;
    std::string_view help;
    GUID id;
};

/// What a module declares of its classes, so that clients know them without loading it.
struct TypeLibrary {
    TypeInfo library;
    std::string_view version;
    TypeInfo coclass;
    /// Dual, and with no methods of its own.
    TypeInfo defaultInterface;
};

/// What a module tells of itself without being run: its texts by number, its description and version, and its type
/// library.
struct ModuleResources {
    std::span<const std::pair<int, std::string_view>> strings;
    std::string_view description;
    std::array<std::uint16_t, 4> version;
    TypeLibrary typeLibrary;

    /// Empty when the module has no text of that number.
    std::string_view String(int id) const;
};

/// Loads the module for good; null when it cannot be loaded or has no resources.
const ModuleResources* GetModuleResources(const std::string& path);

/// A box with one OK button. The client shows it; if it has not said how, the text goes to the error stream.
void MessageBox(const std::string& text, const std::string& caption);
using MessageBoxHandler = std::function<void(const std::string& text, const std::string& caption)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace com

/// What the module of a server exports: its resources, and four entry points.
extern "C" {
extern const com::ModuleResources kModuleResources;
com::HRESULT DllCanUnloadNow();
com::HRESULT DllGetClassObject(com::GUID classId, com::GUID id, void** object);
com::HRESULT DllRegisterServer();
com::HRESULT DllUnregisterServer();
}
