/*
 * Carries messages between objects. `Send` looks the selector up in the class's methods, fits the
 * atoms to the types that the method declares and calls its handler, while the outlet functions
 * pass a message to each cord in turn. Proxies open the inlets other than 0, and the remaining
 * free functions mostly forward to the current host.
 */
#include "platform/maxhost/object.h"

#include "platform/maxhost/host.h"

#include <algorithm>
#include <cstdarg>
#include <limits>
#include <optional>
#include <utility>

namespace maxhost {
namespace {

std::optional<Atom> Convert(const Atom& atom, ArgType type)
{
    if (type == ArgType::Symbol || type == ArgType::OptionalSymbol)
        return std::holds_alternative<Symbol*>(atom) ? std::optional(atom) : std::nullopt;
    if (const float* real = std::get_if<float>(&atom)) {
        constexpr double kLimit = std::numeric_limits<int>::max();
        // Cuts off the fraction, so 2.9 becomes 2 and -2.9 becomes -2. Large values are limited
        // before the cast, as a `float` can exceed what a `long` holds: 1e12 becomes 2147483647.
        return static_cast<long>(std::clamp(double{*real}, -kLimit, kLimit));
    }
    return std::holds_alternative<long>(atom) ? std::optional(atom) : std::nullopt;
}

std::optional<Atom> DefaultOf(ArgType type)
{
    switch (type) {
    case ArgType::OptionalLong: return 0L;
    case ArgType::OptionalSymbol: return gensym("");
    default: return std::nullopt;
    }
}

/// Surplus atoms are ignored.
std::optional<Atoms> FitArguments(const Atoms& given, const std::vector<ArgType>& types)
{
    Atoms fitted;
    for (const ArgType type : types) {
        // Hands over the whole list unconverted, including atoms already fitted.
        if (type == ArgType::Any)
            return given;
        // Each round adds one atom, so the size is also the index of the next. For `OptionalLong`
        // and `OptionalSymbol`, the single atom 2.7 gives 2 and the default symbol. An atom of the
        // wrong kind fails even where it could have been left out.
        const auto atom = fitted.size() < given.size() ? Convert(given[fitted.size()], type) : DefaultOf(type);
        if (!atom)
            return std::nullopt;
        fitted.push_back(*atom);
    }
    return fitted;
}

}  // namespace

Class& setup(NewFunction create, MenuFunction menu)
{
    return Host::Current().Register(create, menu);
}

void addmess(Class& objectClass, const std::string& name, ArgType hostOnly)
{
    // Without a handler, `Send` refuses the message.
    objectClass.methods[name] = {{hostOnly}, {}};
}

Object::~Object()
{
    // Deferred calls would otherwise run on a destroyed object.
    Host::Current().GetScheduler().Cancel(this);
}

void Object::Assist(Side, int, std::string&) const {}

void Object::Send(int inlet, const Message& message)
{
    const char* const selector = message.selector->name.c_str();
    auto method = m_class->methods.find(selector);
    // The handler of "anything" still receives the original selector.
    if (method == m_class->methods.end())
        method = m_class->methods.find("anything");
    // A message that only the host sends has no handler here.
    if (method == m_class->methods.end() || !method->second.handler || (inlet != 0 && !m_proxyInlets.contains(inlet)))
        return post("%s: doesn't understand \"%s\"", ClassName().c_str(), selector);

    const std::optional<Atoms> arguments = FitArguments(message.atoms, method->second.types);
    if (!arguments)
        return post("%s: bad arguments for message \"%s\"", ClassName().c_str(), selector);

    // An answer may be patched back into the object while it is still handling this message.
    const int outerInlet = std::exchange(m_currentInlet, inlet);
    method->second.handler(*this, {message.selector, *arguments});
    m_currentInlet = outerInlet;
}

Proxy::Proxy(Object& owner, int inlet) : m_owner(owner), m_inlet(inlet)
{
    // The owner must outlive the proxy, whose destructor still writes to it.
    m_owner.m_proxyInlets.insert(m_inlet);
}

Proxy::~Proxy()
{
    m_owner.m_proxyInlets.erase(m_inlet);
}

std::unique_ptr<Proxy> proxy_new(Object& object, int inlet)
{
    return std::make_unique<Proxy>(object, inlet);
}

int proxy_getinlet(const Object& object)
{
    return object.m_currentInlet;
}

Outlet& outlet_new(Object& object)
{
    // The newest outlet stands first, so the last one made leads the list.
    return object.m_outlets.emplace_front();
}

Outlet& intout(Object& object)
{
    return outlet_new(object);
}

void outlet_anything(Outlet& outlet, Symbol* selector, Atoms atoms)
{
    const Message message{selector, std::move(atoms)};
    for (const auto& cord : outlet.cords)
        cord(message);
}

void outlet_list(Outlet& outlet, Atoms atoms)
{
    outlet_anything(outlet, gensym("list"), std::move(atoms));
}

void outlet_int(Outlet& outlet, long value)
{
    outlet_anything(outlet, gensym("int"), {value});
}

int lockout_set(int state)
{
    return Host::Current().SetLockout(state);
}

void rescopy(std::uint32_t type, int id)
{
    Host::Current().CopyResource(type, id);
}

void post(const char* format, ...)
{
    va_list values;
    va_start(values, format);
    char* line = nullptr;
    const int length = vasprintf(&line, format, values);
    va_end(values);
    // On failure `line` is undefined and must not be freed.
    if (length < 0)
        return;
    Host::Current().Console().emplace_back(line);
    std::free(line);
}

}  // namespace maxhost
