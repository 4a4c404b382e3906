/// The free texts and pictures on the pages of a score or a part.
#pragma once

#include "core/graphics/draw_object.h"
#include "core/graphics/gdevice.h"
#include "core/lista.h"

#include <map>

namespace partora {

class Casella : public DrawObject {
public:
    static constexpr int kInitialSize = 10;

    /// In page units, which are drawing units times the zoom. `y` is the top of a text, the bottom of a picture.
    float x = 0;
    float y = 0;
    /// In drawing units.
    int height = kInitialSize;
    int width = kInitialSize;
    /// The text, or the name of the picture's file in the package.
    std::string content;

    virtual std::unique_ptr<Casella> Clone() const = 0;
    void MoveTo(GPoint point);
    Extents GetExtents() const override { return {.up = height, .right = width}; }
    /// (`x`, `y`) in drawing units.
    GPoint GetCorner() const;
};

enum class Alignment { Left, Right, Centre };

class CasellaTxt : public Casella {
public:
    SystemFont font{.pointSize = 20};
    Alignment alignment = Alignment::Centre;

    std::unique_ptr<Casella> Clone() const override { return std::make_unique<CasellaTxt>(*this); }
    void Draw() override;
    bool Inspect() override;
};

class CasellaImg : public Casella {
public:
    std::unique_ptr<Casella> Clone() const override { return std::make_unique<CasellaImg>(*this); }
    /// After its file or size has changed.
    void ForgetPicture() { m_picture.reset(); }
    void Draw() override;
    bool Inspect() override;

private:
    std::optional<Picture> m_picture;
};

using Pagina = Lista<Casella>;

class ListaPagine {
public:
    /// By page number, from 1.
    const std::map<int, Pagina>& GetPages() const { return m_pages; }
    Casella& AddCasella(std::unique_ptr<Casella> box, int page)
    {
        Casella& added = *box;
        m_pages[page].InsertEnd(std::move(box));
        return added;
    }
    Casella* FindCasella(GPoint point, int page) const;
    /// Null when it is on no page.
    std::unique_ptr<Casella> RemoveCasella(const DrawObject* box);
    void DrawPagina(int page) const;

private:
    std::map<int, Pagina> m_pages;
};

}  // namespace partora
