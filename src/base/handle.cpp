#include "base/handle.h"

namespace partora {

Watchable::~Watchable()
{
    if (!m_life)
        return;
    m_life->alive = false;
    for (const auto& watcher : m_life->watchers) {
        if (const auto onDeath = watcher.lock())
            (*onDeath)();
    }
}

const std::shared_ptr<Watchable::Life>& Watchable::GetLife() const
{
    if (!m_life)
        m_life = std::make_shared<Life>();
    return m_life;
}

DeathWatch::DeathWatch(const Watchable& target, std::function<void()> onDeath)
    : m_onDeath(std::make_shared<std::function<void()>>(std::move(onDeath)))
{
    auto& watchers = target.GetLife()->watchers;
    std::erase_if(watchers, [](const auto& watcher) { return watcher.expired(); });
    watchers.push_back(m_onDeath);
}

}  // namespace partora
