/*
 * Tells handles through a shared flag, made when first needed, that their target died.
 */
#include "base/handle.h"

namespace partora {

Watchable::~Watchable()
{
    if (m_life)
        m_life->alive = false;
}

const std::shared_ptr<Watchable::Life>& Watchable::GetLife() const
{
    if (!m_life)
        m_life = std::make_shared<Life>();
    return m_life;
}

}  // namespace partora
