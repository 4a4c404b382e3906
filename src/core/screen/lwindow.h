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
    /// Keeps at most `kMaxTitle` characters of it, and answers how many.
    std::size_t SetTitle(std::string_view title)
    {
        m_title = title.substr(0, kMaxTitle);
        return m_title.size();
    }

    /// Fills the window's rectangle with its colour; what lies around it stays.
    void Clear();
    /// The screen's clip rectangle becomes the window's, until `EndClip` gives back the one before.
    void BeginClip();
    void EndClip();

    /// A frame with a caption band above the window, and the title in it.
    void Draw() override;

protected:
    void SetSize(int width, int height);

private:
    int m_width = 0;
    int m_height = 0;
    std::string m_title;
    GRect m_savedClip;
};

}  // namespace partora
