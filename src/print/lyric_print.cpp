// The lyrics of a part on paper: the ties under joined words first, then the words with their hyphens and extender
// lines, each where the screen shows it.
#include "core/score/spartito.h"
#include "print/print_commands.h"
#include "print/symbol_print.h"

#include <variant>

namespace partora {
namespace {

struct Word {
    GPoint pen;
    std::string text;
};

struct Line {
    GPoint from;
    GPoint to;
};

class LyricPrinter : public LyricPainter {
public:
    explicit LyricPrinter(GPrint& printer) : m_printer(printer) {}

    void DrawWord(GPoint pen, std::string_view word) override
    {
        if (!word.empty())
            m_marks.emplace_back(Word{pen, std::string(word)});
    }

    void DrawTie(GPoint from, GPoint to) override { m_printer.DrawSlur(Slur(from, to, false)); }

    void DrawLine(GPoint from, GPoint to) override { m_marks.emplace_back(Line{from, to}); }
    /// On paper a line runs from point to point, not over pixels.
    void DrawHyphen(GPoint start, int length) override { DrawLine(start, start + GPoint{length, 0}); }

    /// The ties come first, so that the path of a curve cannot take the hyphens and extender lines along: they are
    /// left in the path for the next command that strokes, the staff lines of the next part or the lines that begin
    /// the systems.
    void PrintMarks()
    {
        for (const auto& mark : m_marks) {
            if (const auto* word = std::get_if<Word>(&mark))
                m_printer.PrintLine(PostScriptString(word->text), word->pen, "shti", kEndOfCommand);
            else
                m_printer.DrawLine(std::get<Line>(mark).from, std::get<Line>(mark).to);
        }
    }

private:
    GPrint& m_printer;
    std::vector<std::variant<Word, Line>> m_marks;
};

}  // namespace

void PrintLyrics(GPrint& printer, const Spartito& part)
{
    printer.SetColor(Color::Black);
    LyricPrinter lyrics(printer);
    part.GetLyrics().Draw(part.Systems(), lyrics);
    lyrics.PrintMarks();
}

}  // namespace partora
