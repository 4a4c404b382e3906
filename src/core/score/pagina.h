/// The free texts and pictures on the pages of a score or a part.
#pragma once

#include "base/files.h"
#include "core/graphics/draw_object.h"
#include "core/graphics/gdevice.h"
#include "core/lista.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace partora {

class Casella : public DrawObject {
public:
    static constexpr int kInitialSize = 10;
    /// How far from the page's corner a box may stand, either way, in page units: as far as a file keeps it.
    static constexpr float kFarthest = 10'000;

    /// In page units, which are drawing units times the zoom. `y` is the top of a text, the bottom of a picture.
    float x = 0;
    float y = 0;
    /// In drawing units.
    int height = kInitialSize;
    int width = kInitialSize;

    /// The text, or the name of the picture's file in the package.
    std::string GetContent() const { return m_content; }

    virtual std::unique_ptr<Casella> Clone() const = 0;
    void MoveTo(GPoint point);
    Extents GetExtents() const override { return {.up = height, .right = width}; }
    /// (`x`, `y`) in drawing units.
    GPoint GetCorner() const;

protected:
    std::string m_content;
};

enum class Alignment { Left, Right, Centre };

class CasellaTxt : public Casella {
public:
    Alignment alignment = Alignment::Centre;

    /// May hold line feeds.
    void SetText(std::string text) { m_content = std::move(text); }
    SystemFont GetFont() const { return m_font; }
    void SetFont(SystemFont font) { m_font = std::move(font); }

    /// With the text, the font and the alignment; where it stands is for the copy's new place to say.
    std::unique_ptr<Casella> Clone() const override;
    void Draw() override;
    /// Each line of the text at its place in the box, as the alignment puts it, on the current device.
    void DrawText();
    bool Inspect() override;

private:
    SystemFont m_font{.pointSize = 20};
};

/// A scanned page of an image score, as its index describes it.
struct PageImage {
    Path file;
    int width = 0;  ///< In pixels, as the index gives them.
    int height = 0;
    /// The index's lines that follow the page's own: its measures and links.
    std::vector<std::string> lines;
};

class CasellaImg : public Casella {
public:
    /// The name of the picture's file in the package, without a folder.
    void SetFileName(std::string name) { m_content = std::move(name); }
    /// With the size and the file; the picture is loaded again where the copy is shown.
    std::unique_ptr<Casella> Clone() const override;
    /// Keeps the file's picture, fitted into that size; a file that cannot be read leaves the box without one, to
    /// be tried again when it is next drawn.
    void LoadImage(const Path& path, int boxHeight, int boxWidth);
    /// A page of an image score is drawn from its own file, at the size that its index gives.
    void SetPageImage(PageImage page) { m_page = std::move(page); }
    const PageImage* GetPageImage() const { return m_page ? &*m_page : nullptr; }
    PageImage* GetPageImage() { return m_page ? &*m_page : nullptr; }
    void Draw() override;
    bool Inspect() override;

private:
    std::optional<Picture> m_picture;
    std::optional<PageImage> m_page;
};

/// Hands the file of the package's picture of that name to `read`, when there is one. A copy taken out of a pack
/// for it is deleted afterwards.
void WithPictureFile(const std::string& name, const std::function<void(const Path&)>& read);

/// The boxes of one page, in the order in which they were put there.
class Pagina : public Lista<Casella>, public DrawObject {
public:
    explicit Pagina(int number = 1) : m_number(number) {}

    /// From 1.
    int GetNumber() const { return m_number; }

    /// The page answers a small square of its own; its boxes have their own extents.
    Extents GetExtents() const override { return {.up = kExtent, .right = kExtent}; }
    void Draw() override;
    /// Takes the box off the page and deletes it. False when the page does not hold it.
    bool DeleteSym(const DrawObject& box) override;

private:
    static constexpr int kExtent = 20;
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
    /// A copy of `box` on that page, made when it is missing, at `point`, lowered by its height once it has been
    /// given a size.
    Casella& DropCopy(const Casella& box, GPoint point, int page);
    /// Asks for a new picture to fill the rectangle, in drawing units, and puts it on the page. A rectangle too
    /// small to see is refused with a message.
    bool AddImageBox(const GRect& rectangle, int page);
    /// Builds the pages of an image score, one picture box to a page, from the index of the part of that name or of
    /// "Main Score". False when the index cannot be read; then no page is made.
    bool LoadImagePages(const std::string& name);

    /// The first box of the page that holds the point.
    Casella* FindCasella(GPoint point, int page) const;
    /// Null when the page does not hold it.
    std::unique_ptr<Casella> RemoveCasella(const DrawObject* box, int page);
    void DrawPagina(int page);

private:
    std::deque<Pagina> m_pages;  ///< A page stays where it is while others are added.
};

}  // namespace partora
