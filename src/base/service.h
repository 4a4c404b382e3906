/// How a folder reaches what is built after it: the window toolkit, the formatting rules, the open package.
///
/// The calling folder declares a class of virtual functions whose own bodies do the harmless thing, and calls them
/// through `Use<Interface>()`. The application, or a test, installs the real thing for a scope with `Provide`.
#pragma once

#include <utility>

namespace partora {

/// Makes `provider` the answer of `Use<Interface>()` while it lives. Scopes nest.
template <class Interface>
class Provide {
public:
    explicit Provide(Interface& provider) : m_previous(std::exchange(s_current, &provider)) {}
    ~Provide() { s_current = m_previous; }
    Provide(const Provide&) = delete;
    Provide& operator=(const Provide&) = delete;

    static Interface* Current() { return s_current; }

private:
    static inline Interface* s_current = nullptr;
    Interface* m_previous;
};

/// The installed provider, or a plain `Interface` when there is none.
template <class Interface>
Interface& Use()
{
    if (Interface* provider = Provide<Interface>::Current())
        return *provider;
    static Interface fallback;
    return fallback;
}

}  // namespace partora
