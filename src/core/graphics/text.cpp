#include "core/graphics/text.h"

#include "core/graphics/gscreen.h"

namespace partora {

Extents Text::GetExtents() const
{
    return MeasureText(m_text, m_font);
}

void Text::Draw()
{
    if (GetPos() == GPoint{})
        return;
    CurDevice().SetColor(GetShownColor());
    CurDevice().DrawText(GetShownPos() + GetPenOffset(), m_text, m_font);
}

}  // namespace partora
