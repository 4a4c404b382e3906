/// The printer device: what symbols draw on it goes into a PostScript file.
#pragma once

#include "base/files.h"
#include "base/identifiers.h"
#include "base/print_params.h"
#include "core/graphics/gdevice.h"
#include "core/graphics/slur.h"
#include "print/print_buffer.h"

#include <algorithm>
#include <array>
#include <future>
#include <string>
#include <string_view>
#include <vector>

namespace partora {

/// The blank and line end that end a command, before the line's own end.
inline constexpr std::string_view kEndOfCommand = "\n";

/// A length in drawing units, as an operand.
struct PU {
    double units;
};

/// A number with six decimals, as the points of curves, the dots of chord diagrams and the places of page boxes are
/// written.
struct Fixed {
    double value;
};

/// It prints in black, except that white stays white. The file appears, whole, with `Finish`.
class GPrint : public GDevice {
public:
    GPrint(const Path& file, const PrintParams& format);

    /// False when the file cannot be created.
    [[nodiscard]] bool WriteProlog(const FontSource& fonts);
    void BeginPage(int printedNumber);
    void EndPage() override;
    /// What is drawn until `EndSmaller` is made smaller by `scale`, towards the paper's lower left corner.
    void BeginSmaller(float scale);
    void EndSmaller();
    /// False when anything could not be written.
    [[nodiscard]] bool Finish();
    /// `Finish`, and the file shown in the desktop's viewer. False when no file was written.
    bool PrintFile();

    /// The points in a drawing unit: the magnification of the page format.
    float GetScale() const { return m_scale; }

    /// What a run prints, as its settings chose, and how it marks the copy. They hold from one page loop to the
    /// next.
    enum class Mode { Real = 0, Empty = 1 };
    Mode GetMode() const { return m_mode; }
    void SetMode(Mode mode) { m_mode = mode; }
    bool IsWatermarkOn() const { return m_watermarkOn; }
    void SetWatermarkOn(bool on) { m_watermarkOn = on; }
    WatermarkCode::Type GetWatermarkType() const { return m_watermarkType; }
    void SetWatermarkType(WatermarkCode::Type type) { m_watermarkType = type; }
    /// Of the first page; never below 1.
    int GetFirstPageNumber() const { return m_firstPageNumber; }
    void SetFirstPageNumber(int number) { m_firstPageNumber = std::max(number, 1); }
    /// The three texts of the footer, counted from 1; an unset one is empty.
    std::string GetFingerprintText(int which) const;
    void SetFingerprintText(int which, std::string text);

    /// Writes a line of words, numbers and lengths, with blanks between them. Words are program text: what comes from
    /// a score must pass through `PostScriptString` or `PostScriptText`. A command that ends in a blank and a line end
    /// of its own, as those of the symbols do, passes `kEndOfCommand` last: an empty line follows it.
    template <class... Items>
    void PrintLine(const Items&... items)
    {
        WriteLine(m_buffer, items...);
    }
    /// Bytes as they stand, with no line end after them.
    void PrintText(std::string_view text) { m_buffer.Append(text); }

    /// Of the paper, whatever the scale.
    int GetWidth() const override { return m_paper.width; }
    int GetHeight() const override { return m_paper.height; }
    /// The paper in drawing units at the scale, as the pages are laid out on it.
    PageSize GetLayoutSize() const { return m_page; }
    /// That in points.
    PageSize GetPageSize() const;

    /// Each a line of its own, in whole units; what they draw is stroked by the next command that strokes.
    void MoveTo(GPoint point);
    void LineTo(GPoint point);
    void LineToXY(int x, int y) override { LineTo({x, y}); }
    void LineToPoint(GPoint point) override { LineTo(point); }
    void LineFromTo(GPoint from, GPoint to) override { DrawLine(from, to); }

    void SetColor(Color color) override { SetColor(color, ""); }
    /// `end` is the last word of the line: `kEndOfCommand` where the command is a symbol's.
    void SetColor(Color color, std::string_view end);
    /// The same, written also where the printer is in that colour already.
    void WriteColor(Color color, std::string_view end);
    /// `MoveTo` and `LineTo`: a solid line is left to be stroked with what comes after it.
    void DrawLine(GPoint from, GPoint to, LineStyle style = LineStyle::Solid) override;
    void DrawBand(GPoint from, GPoint to, int thickness) override;
    void DrawRect(const GRect& rect, bool filled) override;
    void DrawEllipse(const GRect& rect, bool filled) override;
    /// A solid curve is filled and stroked; dashes and dots are left for the caller to stroke.
    void DrawSlur(const Slur& slur) override;
    /// The curve sampled into short lines: `style` 0 a filled crescent, 1 dashes, 2 dots; any other nothing.
    void PrintCurve(const Slur& curve, int style);
    void DrawBrace(const GRect& rect) override;
    void DrawBracket(const GRect& rect) override;
    void DrawPicture(GPoint lowerLeft, const Picture& picture) override;
    void DrawText(GPoint pen, std::string_view text, FontSlot slot) override;
    /// A backslash makes the character after it a sign of the music font.
    void DrawString(GPoint upperLeft, std::string_view text, const SystemFont& font) override;

    /// A box's lower left corner, which need not fall on a whole unit.
    struct Corner {
        Corner(GPoint point) : x(point.x), y(point.y) {}
        Corner(int left, int bottom) : x(left), y(bottom) {}
        Corner(double left, double bottom) : x(left), y(bottom) {}
        double x;
        double y;
    };
    /// In grey, with all its pixels, as large as fits into a box without changing its proportions. It
    /// hangs from the upper left corner.
    void DrawFitted(Corner lowerLeft, int boxWidth, int boxHeight, const Picture& picture);
    /// In grey, with all its pixels, over the whole box, whose corner and size are in points: an image score's
    /// page, as its index measured it.
    void DrawStretched(Corner lowerLeft, int boxWidth, int boxHeight, const Picture& picture);
    /// What follows a picture's translation: its scale, over the whole print size of an image score's page or as
    /// large as fits into it without changing its proportions, then the picture in grey and the end of the saved
    /// state.
    void ScaleAndWriteImage(const Picture& picture, int printWidth, int printHeight, bool stretched);
    /// A line of a text box with its base line from `pen`; a backslash makes the character after it a sign of the
    /// music font.
    void ShowBoxLine(Corner pen, std::string_view line, const SystemFont& font);

private:
    void WriteGreyImage(const Picture& picture);
    /// A number and its unit, " PU".
    static constexpr std::size_t kLongestLength = PrintBuffer::kLongestNumber + 3;

    static std::size_t RoomFor(std::string_view word) { return word.size() + 1; }
    static std::size_t RoomFor(int) { return PrintBuffer::kLongestNumber; }
    static std::size_t RoomFor(double) { return PrintBuffer::kLongestNumber; }
    static std::size_t RoomFor(PU) { return kLongestLength; }
    static std::size_t RoomFor(Fixed) { return PrintBuffer::kLongestNumber; }
    static std::size_t RoomFor(GPoint) { return 2 * kLongestLength; }

    static char* Put(char* out, std::string_view word) { return PrintBuffer::PutWord(out, word); }
    static char* Put(char* out, int number) { return PrintBuffer::PutNumber(out, static_cast<long long>(number)); }
    static char* Put(char* out, double number) { return PrintBuffer::PutNumber(out, number); }
    static char* Put(char* out, Fixed number) { return PrintBuffer::PutFixed(out, number.value); }
    static char* Put(char* out, PU length) { return Put(PrintBuffer::PutNumber(out, length.units), "PU"); }
    static char* Put(char* out, GPoint point) { return Put(Put(Put(Put(out, point.x), "PU"), point.y), "PU"); }

    template <class... Items>
    static void WriteLine(PrintBuffer& buffer, const Items&... items)
    {
        char* out = buffer.Room((std::size_t{0} + ... + RoomFor(items)));
        ((out = Put(out, items)), ...);
        // The line's end replaces the blank after its last word.
        out[-1] = '\n';
        buffer.Advance(out);
    }
    /// As short straight lines, the more the longer it is.
    static void WriteSlur(PrintBuffer& buffer, const Slur& curve, LineStyle style);

    void ShowWords(std::string_view text, const SystemFont& font);
    void ShowMusicSign(char code, const SystemFont& font);
    /// The file is written on a thread of its own, while the next pages are laid out; one piece at a time.
    void HandOver();
    /// The piece handed over, with its slurs written into it.
    std::string_view ComposeWriting();

    Path m_path;
    SafeFileWriter m_file;
    PrintBuffer m_buffer;
    PrintBuffer m_writing;  ///< on its way to the file
    /// A slur's points are most of a score's file, so they are written on the writing thread, where the text that
    /// comes before the slur ends.
    struct PendingSlur {
        std::size_t at;
        Slur slur;
        LineStyle style;
    };
    std::vector<PendingSlur> m_slurs;
    std::vector<PendingSlur> m_writingSlurs;  ///< of `m_writing`
    PrintBuffer m_composed;                   ///< `m_writing` with its slurs
    PageSize m_paper;
    PageSize m_page;  ///< In drawing units.
    float m_scale;    ///< The points in one of them.
    int m_pages = 0;
    Mode m_mode = Mode::Real;
    bool m_watermarkOn = false;
    WatermarkCode::Type m_watermarkType = WatermarkCode::Type::StaffModulation;
    int m_firstPageNumber = 1;
    std::array<std::string, 3> m_fingerprints;
    bool m_white = false;
    bool m_whiteBeforeSmaller = false;
    /// Of `m_writing`. Last, so that the writing is over before the file and the bytes go.
    std::future<void> m_written;
};

}  // namespace partora
