/// A titled rectangle of a canvas: the base of the score windows. Its position is its lower left corner.
#pragma once

#include "core/screen/scr_object.h"

namespace partora {

class LWindow : public ScrObject {
public:
    static constexpr std::size_t kMaxTitle = 199;

    LWindow() { SetColor(kWindowBackColor); }

    Extents GetExtents() const override { return {.up = m_height, .right = m_width}; }

    const std::string& GetTitle() const { return m_title; }
    void SetTitle(std::string_view title) { m_title = title.substr(0, kMaxTitle); }

    /// Fills the current canvas with the window's colour.
    void Clear();

protected:
    void SetSize(int width, int height);

private:
    int m_width = 0;
    int m_height = 0;
    std::string m_title;
};

}  // namespace partora
