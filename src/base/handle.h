/// The one weak reference: whatever can outlive its target holds a `Handle`, which turns null when the target dies.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace partora {

/// Base of everything that a `Handle` can name. Identity is not copied: handles stay with the object they were made of.
class Watchable {
public:
    Watchable() = default;
    Watchable(const Watchable&) {}
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): it copies nothing
    Watchable& operator=(const Watchable&) { return *this; }

protected:
    ~Watchable();

private:
    template <class>
    friend class Handle;

    struct Life {
        bool alive = true;
    };
    const std::shared_ptr<Life>& GetLife() const;

    mutable std::shared_ptr<Life> m_life;  ///< Made on demand: most objects are never watched.
};

/// Used like a `T*`. Any thread may carry or copy one; only the target's own thread may make or follow it.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : m_target(target), m_life(target ? target->Watchable::GetLife() : nullptr) {}

    /// Null when there was no target, or it is gone.
    T* Get() const { return m_life && m_life->alive ? m_target : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* m_target = nullptr;
    std::shared_ptr<const Watchable::Life> m_life;
};

}  // namespace partora
