// The generated fonts, as the screen and a PostScript interpreter read them.
#include "base/directories.h"
#include "base/text.h"
#include "core/graphics/gscreen.h"

#include <gtest/gtest.h>

namespace partora {
namespace {

// Lists the glyphs of the shared definition file once, then checks that list two ways: each glyph
// has screen pixels, and, except in Music2, its PostScript outline ends about where its screen
// advance does.
struct NamedGlyph {
    const char* name;
    Glyph glyph;
};

std::vector<NamedGlyph> GetAllGlyphs()
{
    std::vector<NamedGlyph> all;
// A run becomes one entry per code under a single name: code 64 with count 3 gives 64, 65 and 66.
#define GLYPH_RUN(name, slot, code, count, ...)                                                                        \
    for (int i = 0; i < (count); ++i)                                                                                  \
        all.push_back({#name, {static_cast<GlyphCode>((code) + i), FontSlot::slot}});
#define GLYPH(name, slot, code, ...) GLYPH_RUN(name, slot, code, 1)
#define METRICS(...)
#include "core/graphics/glyphs.def"
    return all;
}

TEST(Fonts, HavePixelsForEveryGlyph)
{
    for (const auto& [name, glyph] : GetAllGlyphs())
        EXPECT_TRUE(Screen().GetFont(glyph.font).HasPixels(glyph.code)) << name;
}

TEST(Fonts, PrintEveryMusicGlyphAsFarRightAsTheScreenShowsIt)
{
    std::vector<NamedGlyph> printed = GetAllGlyphs();
    std::erase_if(printed, [](const NamedGlyph& one) { return one.glyph.font == FontSlot::Music2; });
    std::string program = *ReadFromFontDir("musica__.pfa") + '\n' + *ReadFromFontDir("musica2_.pfa") + '\n';
    for (const auto& [name, glyph] : printed) {
        // pathbbox leaves left, bottom, right and top on the stack, so the first pop drops the top
        // and = prints the right edge, one line per glyph in list order.
        program += Format("/%s findfont 66 scalefont setfont newpath 0 0 moveto <%02x> false charpath flattenpath "
                          "pathbbox pop = pop pop\n",
                          glyph.font == FontSlot::Music ? "musicfont2" : "music2font2", glyph.code);
    }
    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "in.ps", program));
    const std::string command = Format("cd '%s' && gs -q -dNODISPLAY -dBATCH in.ps > out", folder.GetPath().string());
    ASSERT_EQ(std::system(command.c_str()), 0);

    const std::string output = *ReadFile(folder / "out");
    const std::vector<std::string_view> rightEdges = SplitLines(output);
    // Edges are matched to glyphs by index alone, so one extra or absent line would shift the
    // rest.
    ASSERT_EQ(rightEdges.size(), printed.size());
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const auto& [name, glyph] = printed[i];
        // Needed beside the next check, which for an advance of 2 accepts 0 to 3 and so would pass
        // an empty outline.
        EXPECT_GT(LeadingReal(rightEdges[i]), 0) << name;
        EXPECT_NEAR(LeadingReal(rightEdges[i]), Screen().GetFont(glyph.font).GetAdvance(glyph.code) - 0.5, 1.5) << name;
    }
}

}  // namespace
}  // namespace partora
