/// The free texts and pictures on the pages of a score or a part.
#pragma once

#include "core/graphics/draw_object.h"
#include "core/graphics/gdevice.h"
#include "core/lista.h"

#include <deque>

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

    /// With the text, the font and the alignment; where it stands is for the copy's new place to say.
    std::unique_ptr<Casella> Clone() const override;
    void Draw() override;
    bool Inspect() override;
};

class CasellaImg : public Casella {
public:
    /// With the size and the file; the picture is loaded again where the copy is shown.
    std::unique_ptr<Casella> Clone() const override;
    /// After its file or size has changed.
    void ForgetPicture() { m_picture.reset(); }
    void Draw() override;
    bool Inspect() override;

private:
    std::optional<Picture> m_picture;
};

/// The boxes of one page, in the order in which they were put there.
class Pagina : public Lista<Casella> {
public:
    explicit Pagina(int number = 1) : m_number(number) {}

    /// From 1.
    int GetNumber() const { return m_number; }

private:
    int m_number;
};

/// The pages of a score or a part, in the order in which they were made, whatever their numbers.
class ListaPagine {
public:
    const std::deque<Pagina>& GetPages() const { return m_pages; }
    /// The first page of that number. When there is none, a new one at the end if `create`, else null.
    Pagina* GetPagina(int number, bool create);
    const Pagina* GetPagina(int number) const;

    Casella& AddCasella(std::unique_ptr<Casella> box, int page)
    {
        Casella& added = *box;
        GetPagina(page, true)->InsertEnd(std::move(box));
        return added;
    }
    /// Asks for a new text box at the point, in drawing units, and puts it on the page. False when the user
    /// cancels.
    bool AddTextBox(GPoint point, int page);
    /// Asks for a new picture to fill the rectangle, in drawing units, and puts it on the page. A rectangle too
    /// small to see is refused with a message.
    bool AddImageBox(const GRect& rectangle, int page);

    /// The first box of the page that holds the point.
    Casella* FindCasella(GPoint point, int page) const;
    /// Null when the page does not hold it.
    std::unique_ptr<Casella> RemoveCasella(const DrawObject* box, int page);
    void DrawPagina(int page) const;

private:
    std::deque<Pagina> m_pages;  ///< A page stays where it is while others are added.
};

}  // namespace partora
