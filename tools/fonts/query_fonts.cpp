/*
 * Builds the two fonts in which a query is shown as text, one glyph per character. In the melody
 * font OnStaff draws a stretch of staff under each sign, so that neighbouring characters form one
 * line of music, while the rhythm font has bare notes, a dot and a tie. Code turns the characters
 * that the analysis uses into glyph codes.
 */
#include "query_fonts.h"

#include "analysis/search/query_glyphs.h"
#include "figures.h"

namespace partora::fonts {

namespace {

using namespace analysis;

constexpr double kStep = 3;
constexpr double kLineWidth = 0.7;
constexpr int kBottomLineStep = 2;  // E4
// Steps count lines and spaces alike, so even steps are lines and odd ones spaces.
constexpr int kMiddleLine = 4;
constexpr int kTopLine = 8;

// The unsigned cast keeps characters above 127 from becoming negative codes.
int Code(char glyph)
{
    return static_cast<unsigned char>(glyph == kUndrawableGlyph ? kDrawableGlyph : glyph);
}

/// The lines reach into the next glyph, so that no seam shows.
TrueTypeFont::Glyph OnStaff(Shape sign, double advance)
{
    for (int line = 0; line <= kTopLine; line += 2)
        sign = sign + Line(0, line * kStep, advance + 0.5, line * kStep, kLineWidth);
    return {sign, advance};
}

/// `step` counts from the bottom line.
Shape QuarterNote(int step)
{
    constexpr double kStem = 20;
    constexpr double kLedgerReach = 2;
    const Shape head = Feta("noteheads.s2");
    const double width = head.GetBounds().right;
    const double y = step * kStep;

    // Below the middle line the stem goes up on the right of the head; from that line on it goes
    // down on the left.
    Shape note = head.Move(0, y) + (step < kMiddleLine ? Line(width - 0.4, y + 1, width - 0.4, y + kStem, 0.8)
                                                       : Line(0.4, y - 1, 0.4, y - kStem, 0.8));
    // Visits the lines from the staff to the note and draws those outside the staff. Step 11 gets
    // a ledger line at 10. For step -3 the division truncates towards zero, which starts the loop
    // at -2, the line above the note.
    for (int line = std::min(step / 2 * 2, 0); line <= std::max(step, 0); line += 2) {
        if (line < 0 || line > kTopLine)
            note = note + Line(-kLedgerReach, line * kStep, width + kLedgerReach, line * kStep, kLineWidth);
    }
    return note;
}

}  // namespace

TrueTypeFont MakeMelodyFont()
{
    TrueTypeFont font{std::string(kMelodyFontFace), 40, 46, 20};
    font.glyphs[' '] = OnStaff({}, 6);
    // Raised by two steps, the clef stands on the second line, the G that it names.
    font.glyphs[Code(kClefGlyph)] = OnStaff(Feta("clefs.G").Move(3, 2 * kStep), 24);
    // One index means one pitch in all three tables, so the flat and sharp tables must be at least
    // as long as that of the notes.
    for (std::size_t i = 0; i < kNoteGlyphs.size(); ++i) {
        const int step = static_cast<int>(i) + kLowestQueryStep - kBottomLineStep;
        font.glyphs.insert({Code(kNoteGlyphs[i]), OnStaff(QuarterNote(step).Move(2.5, 0), 18)});
        font.glyphs.insert({Code(kFlatGlyphs[i]), OnStaff(Feta("accidentals.flat").Move(1, step * kStep), 6)});
        font.glyphs.insert({Code(kSharpGlyphs[i]), OnStaff(Feta("accidentals.sharp").Move(0, step * kStep), 7)});
    }
    return font;
}

TrueTypeFont MakeRhythmFont()
{
    TrueTypeFont font{std::string(kRhythmFontFace), 20, 30, 9};
    font.glyphs[' '] = {{}, 3};
    for (std::size_t i = 0; i < kValueGlyphs.size(); ++i) {
        // The + 1 skips the breve: the first character is a whole note.
        const Shape note = WholeNote(static_cast<int>(i) + 1);
        font.glyphs[Code(kValueGlyphs[i])] = {note, note.GetBounds().right + 1};
    }
    font.glyphs[Code(kDotGlyph)] = {Disc(1.5, 0, 1.4), 4};
    // Turned round, the arch hangs below the notes. It spans about -2 to 14 over an advance of 12,
    // and so reaches 2 units under the glyph on either side.
    font.glyphs[Code(kTieGlyph)] = {Arch(16, 3).Rotate(180).Move(14, -4), 12};
    return font;
}

}  // namespace partora::fonts
