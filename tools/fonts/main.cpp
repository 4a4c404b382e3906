// make_fonts FOLDER writes the screen bitmaps, the metrics and the printer's outlines of all our fonts.
#include "base/files.h"
#include "figures.h"
#include "font.h"
#include "query_fonts.h"
#include "typeface.h"

#include <cmath>
#include <iostream>

namespace partora::fonts {
namespace {

std::vector<Font> MakeMusicFonts()
{
    Font Music{"musica__", "musicfont2"};
    Font SmallMusic{"musica2_", "music2font2"};
    Font Music2{"music2a_"};

// The `font` argument is pasted in as a variable, so it must name one of the three fonts above.
// The shape is variadic because commas within braces would otherwise split it into several macro
// arguments.
#define GLYPH(name, font, code, ...) font.Add(code, #name, __VA_ARGS__);
// The shape expression is evaluated inside the loop and may use `i`, so the glyphs of a run can
// differ. Their names get the number appended, from 0 on.
#define GLYPH_RUN(name, font, code, count, ...)                                                                        \
    for (int i = 0; i < (count); ++i)                                                                                  \
        font.Add((code) + i, #name + std::to_string(i), __VA_ARGS__);
// Assigns the entry directly, without the ink and duplicate checks of Font::Add. It replaces
// whatever the code held before.
#define METRICS(name, code, ...) Music.glyphs[code] = {#name, __VA_ARGS__};
#include "core/graphics/glyphs.def"

    // Music2 has no PostScript name, so SaveAll writes no .pfa file for it.
    return {Music, SmallMusic, Music2};
}

/// The fonts that the shipped rule file declares. The codes of each run from "A" on.
std::vector<Font> MakeDeclaredFonts()
{
    using Signs = std::vector<std::pair<const char*, Shape>>;
    // Codes follow from the position in the list: the first sign is "A", the second "B". Inserting
    // or removing a sign shifts the codes of those after it, so a new one belongs at the end.
    // Centre puts the reference point in the middle of the ink, whatever position the typeface
    // gave it.
    const auto make = [](const char* fileStem, const char* postScriptName, const Signs& signs) {
        Font font{fileStem, postScriptName, 65};
        int code = 'A';
        for (const auto& [name, shape] : signs)
            font.Add(code++, name, shape.Centre());
        return font;
    };
    // The heads reach 3 below their middle, so raised by 12 they begin at y 9. The stick runs up
    // to 9.5 and overlaps them by half a unit, which leaves no gap.
    const auto mallet = [](const Shape& head) { return head.Move(0, 12) + Line(0, 0, 0, 9.5, 1); };
    return {
        make("generic1", "genericfont1",
             {{"Espressivo", Feta("scripts.espr")},
              {"PortatoAbove", Feta("scripts.uportato")},
              {"PortatoBelow", Feta("scripts.dportato")},
              {"Caesura", Feta("scripts.caesura.straight")}}),
        make("generic2", "genericfont2",
             {{"SnapPizzicato", Feta("scripts.snappizzicato")},
              {"Thumb", Feta("scripts.thumb")},
              {"HalfOpen", Feta("scripts.halfopen")}}),
        make("generic3", "genericfont3",
             {{"UpPrall", Feta("scripts.upprall")},
              {"DownPrall", Feta("scripts.downprall")},
              {"PrallUp", Feta("scripts.prallup")},
              {"PrallDown", Feta("scripts.pralldown")}}),
        make("percuss1", "percussionsfont1",
             {{"SoftMallet", mallet(Ring(0, 0, 3))},
              {"HardMallet", mallet(Disc(0, 0, 3))},
              {"Brush", mallet(Line(0, -3, -3, 3, 0.8) + Line(0, -3, 0, 3, 1) + Line(0, -3, 3, 3, 0.8))}}),
        make("pedals1", "pedalsfont1",
             {{"HeelAbove", Feta("scripts.upedalheel")},
              {"HeelBelow", Feta("scripts.dpedalheel")},
              {"ToeAbove", Feta("scripts.upedaltoe")},
              {"ToeBelow", Feta("scripts.dpedaltoe")}}),
    };
}

// Adds the printable characters of both halves of the 8-bit code range; the codes between them
// stay empty. The loop counts in int, and the + 0 makes the pairs ints as well, because 0xFF
// doesn't fit into a signed char.
Font MakeLetters(Font font, const Typeface& face, int size)
{
    for (const auto& [first, last] : {std::pair{'!' + 0, '~' + 0}, {0xA1, 0xFF}}) {
        for (int code = first; code <= last; ++code) {
            const auto character = static_cast<char>(code);
            font.AddLetter(code, face.Hinted(character, size), face.Text({&character, 1}, size),
                           static_cast<int>(std::lround(face.Advance(character, size))));
        }
    }
    // The blank is there from the start and has no ink, so it just takes the typeface's width in
    // place of its default of 4.
    font.glyphs[' '].advance = static_cast<int>(std::lround(face.Advance(' ', size)));
    return font;
}

Font MakeTextFont()
{
    constexpr int kCheckMark = 254;
    // The printer sets these texts in Times 14: the screen's letters take the same room.
    Font font = MakeLetters({"arial2__"}, TextFace(), 14);
    const Bitmap checkMark = Rasterise(Line(0, 4, 3, 0, 1.6) + Line(3, 0, 8, 9, 1.6));
    // AddLetter overwrites, so the mark takes the place of the letter that MakeLetters put at this
    // code. Its outline can stay empty, as this font has no PostScript name and isn't printed.
    font.AddLetter(kCheckMark, checkMark, {}, ExtentsOf(checkMark).right + 2);
    return font;
}

Font MakeBraceFont()
{
    Font font{"par_____", "parfont2", 95};
    font.Add('D', "Brace", Brace(124).AtPen());
    return font;
}

// Throws on failure, which ends the run at the first file that can't be written; main then reports
// it.
void Save(const Path& file, std::string_view bytes)
{
    if (!WriteFile(file, bytes))
        throw std::runtime_error("cannot write " + file.string());
}

void SaveAll(const Path& folder)
{
    // The fonts of this list are complete before the folder is created, so a glyph that Font::Add
    // rejects stops the run before anything is written.
    std::vector<Font> fonts = MakeMusicFonts();
    std::ranges::move(MakeDeclaredFonts(), std::back_inserter(fonts));
    fonts.push_back(MakeTextFont());
    fonts.push_back(MakeLetters({"bigfont_", "bigtextfont", 35}, BoldFace(), 22));

    std::filesystem::create_directories(folder);
    for (const Font& font : fonts) {
        Save(folder / (font.fileStem + ".fon"), MakeFon(font));
        Save(folder / (font.fileStem + ".tbl"), MakeTbl(font));
        if (!font.postScriptName.empty())
            Save(folder / (font.fileStem + ".pfa"), MakePfa(font));
    }
    Save(folder / "la______.ttf", MakeTtf(MakeMelodyFont()));
    Save(folder / "Rhythm.ttf", MakeTtf(MakeRhythmFont()));
    // The brace is kept out of the list because it gets just the printer's file, with no bitmap or
    // metrics.
    const Font brace = MakeBraceFont();
    Save(folder / (brace.fileStem + ".pfa"), MakePfa(brace));
}

}  // namespace
}  // namespace partora::fonts

int main(int argc, char** argv)
try {
    // The folder is the sole argument. Errors thrown here or deeper down end in the handler below,
    // which prints them and returns 1, so that a calling build can notice the failure.
    if (argc != 2)
        throw std::runtime_error("usage: make_fonts FOLDER");
    partora::fonts::SaveAll(argv[1]);
    return 0;
} catch (const std::exception& error) {
    std::cerr << "make_fonts: " << error.what() << '\n';
    return 1;
}
