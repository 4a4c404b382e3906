// The lyrics of a part on paper: the ties under joined words first, then the words with their hyphens and extender
// lines, each where the screen shows it.
#include "core/graphics/gscreen.h"
#include "core/score/spartito.h"
#include "print/print_commands.h"
#include "print/symbol_print.h"

namespace partora {
namespace {

/// Short of the left edge of the figure that ends it, plus this, an extension ends that no syllable follows.
constexpr int kBeyondTheLastFigure = 7;
constexpr char kSkipSeparator = '@';
/// A syllable that holds its place in the layout and prints nothing.
constexpr std::string_view kPlaceholder = "$";

int TextWidth(std::string_view text)
{
    return MeasureText(text, FontSlot::Text).right;
}

/// Writes what a syllable draws, either its ties alone or all else but them.
class LyricPrinter : public LyricPainter {
public:
    enum class Pass { Ties, Words, Nothing };

    LyricPrinter(GPrint& printer, Pass pass) : m_printer(printer), m_pass(pass) {}

    /// An empty word, as a "+" at either end leaves, is written too: it shows nothing.
    void DrawWord(GPoint pen, std::string_view word) override
    {
        if (m_pass == Pass::Words)
            m_printer.PrintLine(PostScriptText(word), pen, "shti", kEndOfCommand);
    }

    void DrawTie(GPoint from, GPoint to) override
    {
        if (m_pass == Pass::Ties)
            m_printer.PrintCurve(Slur(from, to, false), static_cast<int>(LineStyle::Solid));
    }

    /// Left in the path for the next command that strokes: the staff lines of the next part or the lines that begin
    /// the systems.
    void DrawLine(GPoint from, GPoint to) override
    {
        if (m_pass == Pass::Words)
            m_printer.DrawLine(from, to);
    }

    /// On paper a line runs from point to point, not over pixels.
    void DrawHyphen(GPoint start, int length) override { DrawLine(start, start + GPoint{length, 0}); }

private:
    GPrint& m_printer;
    Pass m_pass;
};

bool HasJoinedWords(const Sillaba& syllable)
{
    return syllable.text.find('+') != std::string::npos;
}

/// How far the hyphens or the extender line of the syllable at `index` stop short of the figure that ends it.
int FindEndOffset(const ListaSillabe& lyrics, std::size_t index)
{
    if (const Sillaba* follower = lyrics.FindFollower(index))
        return follower->HalfWidthForNext();
    return lyrics.GetSyllables()[index].end->GetBaseExtents().left - kBeyondTheLastFigure;
}

LyricPrinter::Pass PassOf(char mode)
{
    return mode == 'T'   ? LyricPrinter::Pass::Words
           : mode == 'S' ? LyricPrinter::Pass::Ties
                         : LyricPrinter::Pass::Nothing;
}

}  // namespace

int PrintText(GPrint& printer, const Sillaba& syllable)
{
    const int width = syllable.GetExtents().right;
    const GPoint pen{syllable.start->GetPos().x - syllable.GetTextOffset(width), syllable.GetBaselineY()};
    if (syllable.text != kPlaceholder) {
        LyricPrinter words(printer, LyricPrinter::Pass::Words);
        words.DrawWord(pen, syllable.text);
    }
    return width;
}

int PrintElided(GPrint& printer, const Sillaba& syllable, char mode)
{
    LyricPrinter painter(printer, PassOf(mode));
    return syllable.DrawElided(syllable.line, painter);
}

void PrintElidedRest(GPrint& printer, const Sillaba& syllable, std::string_view rest, GPoint point, char mode)
{
    // The words stand on the base line; only the first tie rises from the height it was given.
    LyricPrinter painter(printer, PassOf(mode));
    const int baseline = syllable.GetBaselineY();
    const int plusWidth = TextWidth("+");
    for (GPoint pen = point;;) {
        const std::size_t plus = rest.find('+');
        if (plus == std::string_view::npos)
            return painter.DrawWord({pen.x, baseline}, rest);
        const std::string_view word = rest.substr(0, plus);
        painter.DrawWord({pen.x, baseline}, word);
        const int tieStart = pen.x + TextWidth(word);
        painter.DrawTie({tieStart, pen.y}, {tieStart + plusWidth, baseline});
        pen = {tieStart + plusWidth, baseline};
        rest.remove_prefix(plus + 1);
    }
}

int PrintElidedWords(GPrint& printer, const Sillaba& syllable)
{
    return PrintElided(printer, syllable, 'T');
}

void PrintExtension(GPrint& printer, const Sillaba& syllable, int limit)
{
    // One that skips its notes has nothing on paper, whatever text it carries.
    if (syllable.separator == kSkipSeparator) {
        syllable.layout->cursor.reset();
        return;
    }
    LyricPrinter words(printer, LyricPrinter::Pass::Words);
    syllable.DrawExtension(limit, words);
}

void Print(GPrint& printer, const ListaSillabe& lyrics)
{
    for (const Sillaba& syllable : lyrics.GetSyllables()) {
        if (syllable.IsBound() && syllable.GetBaselineY() > 0 && HasJoinedWords(syllable))
            PrintElided(printer, syllable, 'S');
    }
    const std::vector<Sillaba>& syllables = lyrics.GetSyllables();
    for (std::size_t index = 0; index < syllables.size(); ++index) {
        const Sillaba& syllable = syllables[index];
        if (!syllable.IsBound())
            continue;
        if (syllable.IsExtended()) {
            if (syllable.GetHeadPiece())
                PrintExtension(printer, syllable, FindEndOffset(lyrics, index));
        } else if (syllable.GetBaselineY() >= 0) {
            HasJoinedWords(syllable) ? PrintElided(printer, syllable, 'T') : PrintText(printer, syllable);
        }
    }
}

void PrintLyrics(GPrint& printer, const Spartito& part)
{
    printer.SetColor(Color::Black);
    const ListaSillabe& lyrics = part.GetLyrics();
    if (lyrics.IsEmpty())
        return;
    lyrics.Layout(part.Systems());
    Print(printer, lyrics);
}

}  // namespace partora
