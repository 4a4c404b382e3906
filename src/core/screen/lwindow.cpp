#include "core/screen/lwindow.h"

namespace partora {

void LWindow::Clear()
{
    if (!CurView().CurCanvas)
        return;
    GetMouse().Hide();
    CurView().CurCanvas->Clear(GetColor());
    GetMouse().Show();
}

void LWindow::SetSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

}  // namespace partora
