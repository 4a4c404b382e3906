/// The printer device: what symbols draw on it goes into a PostScript file.
#pragma once

#include "base/files.h"
#include "core/graphics/gdevice.h"

namespace partora {

struct PaperSize {
    int width;
    int height;
};

/// A length in drawing units, as an operand.
struct PU {
    double units;
};

/// It prints in black, except that white stays white. The file appears, whole, with `Finish`.
class GPrint : public GDevice {
public:
    /// `paper` is in points, `scale` the points in a drawing unit.
    GPrint(const Path& file, PaperSize paper, float scale);

    /// False when the file cannot be created.
    [[nodiscard]] bool WriteProlog(const FontSource& fonts);
    void BeginPage(int printedNumber);
    void EndPage();
    /// False when anything could not be written.
    [[nodiscard]] bool Finish();

    /// Writes a line of words, numbers and lengths, with blanks between them. Words are program text: what comes from
    /// a score must pass through `PostScriptString`.
    template <class... Items>
    void PrintLine(const Items&... items)
    {
        (Put(items), ...);
        m_buffer.back() = '\n';
    }

    float GetScale() const { return m_scale; }
    /// In drawing units.
    int GetWidth() const override { return static_cast<int>(static_cast<float>(m_paper.width) / m_scale); }
    int GetHeight() const override { return static_cast<int>(static_cast<float>(m_paper.height) / m_scale); }
    /// Of the whole drawing units that fit on the paper, in points.
    PaperSize GetPageSize() const;

    void SetColor(Color color) override;
    void DrawLine(GPoint from, GPoint to, LineStyle style = LineStyle::Solid) override;
    void DrawBand(GPoint from, GPoint to, int thickness) override;
    void DrawRect(const GRect& rect, bool filled) override;
    void DrawEllipse(const GRect& rect, bool filled) override;
    void DrawSlur(const Slur& slur) override;
    void DrawBrace(const GRect& rect) override;
    void DrawPicture(GPoint lowerLeft, const Picture& picture) override;
    void DrawText(GPoint pen, std::string_view text, FontSlot slot) override;
    /// A backslash makes the character after it a sign of the music font.
    void DrawString(GPoint upperLeft, std::string_view text, const SystemFont& font) override;

    /// In grey, with all its pixels, as large as fits into a box without changing its proportions.
    void DrawFitted(GPoint lowerLeft, int boxWidth, int boxHeight, const Picture& picture);

private:
    void Put(std::string_view word);
    void Put(int number);
    void Put(double number);
    void Put(PU length);
    void Put(GPoint point);

    void ShowWords(std::string_view text, const SystemFont& font);
    void ShowMusicSign(char code, const SystemFont& font);
    void Flush();

    SafeFileWriter m_file;
    std::string m_buffer;
    PaperSize m_paper;
    float m_scale;
    int m_pages = 0;
    bool m_white = false;
};

}  // namespace partora
