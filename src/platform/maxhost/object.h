/// An object of a patch: the class that an external registers, its messages, its inlets and its outlets.
#pragma once

#include "platform/maxhost/atoms.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace maxhost {

class Box;
class Patcher;

struct Message {
    Symbol* selector;
    Atoms atoms;

    /// For the arguments whose type the handler declared.
    long LongAt(std::size_t index) const { return std::get<long>(atoms[index]); }
    Symbol* SymbolAt(std::size_t index) const { return std::get<Symbol*>(atoms[index]); }
};

/// A missing optional argument arrives as 0 or as the empty symbol. `Any` stands alone and takes all atoms unchecked.
/// `HostOnly` stands alone too: only the host sends that message, through the object's own operation (`Assist`, and a
/// box's `Click`, `Update` and `Psave`), and a patch that sends it is not understood.
enum class ArgType { Long = 1, Symbol = 3, OptionalLong = 5, OptionalSymbol = 7, Any = 8, HostOnly = 9 };

using Handler = std::function<void(Object&, const Message&)>;
/// May refuse its arguments by answering null.
using NewFunction = std::unique_ptr<Object> (*)(const Atoms& arguments);
/// Makes the box that the user picked from the palette, at a point of the patcher, in the patcher's font.
using MenuFunction = std::unique_ptr<Object> (*)(Patcher& patcher, int x, int y, int font);

struct Class {
    struct Method {
        std::vector<ArgType> types;
        Handler handler;
    };

    std::string name;
    NewFunction create;
    MenuFunction menu;
    /// "anything" takes the messages that have no method of their own.
    std::map<std::string, Method> methods;
};

/// Registers the class of the external that is being loaded, under the name of its file.
Class& setup(NewFunction create, MenuFunction menu = nullptr);

/// `handler` is called with the object, as the `Record` that the class creates, and the message.
template <class Record, class Function>
void addmess(Class& objectClass, const std::string& name, std::vector<ArgType> types, Function handler)
{
    objectClass.methods[name] = {std::move(types), [handler](Object& object, const Message& message) {
                                     std::invoke(handler, static_cast<Record&>(object), message);
                                 }};
}

/// Declares a message that only the host sends: `ArgType::HostOnly`.
void addmess(Class& objectClass, const std::string& name, ArgType hostOnly);

/// Holds the patch cords that leave it.
struct Outlet {
    std::vector<std::function<void(const Message&)>> cords;
};

enum class Side { Inlet = 1, Outlet = 2 };

/// Destroying an object drops the deferred calls that still wait for it.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// Writes into `text` the hint for an inlet or outlet, counted from the left; leaves it as it is for one that has
    /// none.
    virtual void Assist(Side side, int index, std::string& text) const;

    /// Calls the message's method. A message that fits none is reported on the console.
    void Send(int inlet, const Message& message);

    const std::string& ClassName() const { return m_class->name; }
    /// The leftmost inlet and one for each proxy, up to the rightmost proxy.
    int InletCount() const { return m_proxyInlets.empty() ? 1 : *m_proxyInlets.rbegin() + 1; }
    int OutletCount() const { return static_cast<int>(m_outlets.size()); }
    Outlet& OutletAt(int index) { return m_outlets.at(index); }

private:
    friend class Host;
    friend class Proxy;
    friend int proxy_getinlet(const Object&);
    friend Outlet& outlet_new(Object&);

    const Class* m_class = nullptr;
    std::set<int> m_proxyInlets;
    int m_currentInlet = 0;
    std::deque<Outlet> m_outlets;
};

/// Makes the object of an external's class; the external's new function answers it.
template <class Record, class... Arguments>
std::unique_ptr<Record> newobject(Arguments&&... arguments)
{
    return std::make_unique<Record>(std::forward<Arguments>(arguments)...);
}

/// Ends an object that the host made, such as a proxy.
template <class Made>
void freeobject(std::unique_ptr<Made> object)
{
    object.reset();
}

/// A further inlet of an object, open while the proxy lives. The object must outlive it.
class Proxy {
public:
    Proxy(Object& owner, int inlet);
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;
    ~Proxy();

private:
    Object& m_owner;
    int m_inlet;
};

/// Opens inlet `inlet` (1 or more) of the object until `freeobject` ends the proxy.
[[nodiscard]] std::unique_ptr<Proxy> proxy_new(Object& object, int inlet);
/// The inlet by which the message being handled came in; 0 is the leftmost.
int proxy_getinlet(const Object& object);

/// The new outlet lands left of those made before.
Outlet& outlet_new(Object& object);
/// An outlet for whole numbers, which lands as `outlet_new`'s do.
Outlet& intout(Object& object);
void outlet_anything(Outlet& outlet, Symbol* selector, Atoms atoms);
void outlet_list(Outlet& outlet, Atoms atoms);
void outlet_int(Outlet& outlet, long value);

/// Holds back the host's own output while an object sends, and answers the state before.
int lockout_set(int state);

/// The type of a list of texts among an external's resources.
constexpr std::uint32_t kStringListResource = 0x53545223;
/// Asks the host to keep a copy of one of the loading external's resources.
void rescopy(std::uint32_t type, int id);

/// Writes one line to the console.
[[gnu::format(printf, 1, 2)]] void post(const char* format, ...);

}  // namespace maxhost
