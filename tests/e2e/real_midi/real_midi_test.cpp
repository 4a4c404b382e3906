// Music that others wrote, through import, saving, reopening, printing and export.
#include "base/text.h"
#include "midi/score_midi.h"
#include "print/print_pages.h"
#include "support/score/test_score.h"
#include "xmlscore/score_file.h"

#include <gmock/gmock.h>

#include <array>
#include <cstdio>
#include <sstream>

namespace partora {
namespace {

/// Of the package openttd-openmsx.
const Path kSongs = "/usr/share/games/openttd/baseset/openmsx";

std::vector<std::string> FindSongs()
{
    std::vector<std::string> names;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(kSongs, missing)) {
        if (entry.path().extension() == ".mid")
            names.push_back(entry.path().stem());
    }
    std::ranges::sort(names);
    return names;
}

ScoreContent SavedAndReopened(const ScoreContent& score)
{
    ScoreContent reopened;
    for (const Spartito& part : score.parts)
        reopened.parts.AppendPart(LoadXML("part.skf", "<SKF_Part>" + WritePartBody(part)).value().part);
    EXPECT_TRUE(LoadPartXML(reopened, "<SKF_Main>" + WriteMainBody(score)));
    return reopened;
}

std::size_t CountNotes(const std::string& file)
{
    return std::ranges::count(Midi_decoder(file).Decode().MergeTracks(), MidiType::NoteOn, &Midi_struct::Type);
}

/// Each page's box of ink, in points, as Ghostscript finds it.
std::vector<std::array<double, 4>> FindInk(const TemporaryFolder& folder, const std::string& file)
{
    const std::string command =
        Format("cd '%s' && gs -q -dSAFER -sDEVICE=bbox -o /dev/null '%s' 2> ink.txt", folder.GetPath().string(), file);
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::vector<std::array<double, 4>> boxes;
    std::istringstream lines(ReadFile(folder / "ink.txt").value_or(""));
    for (std::string line; std::getline(lines, line);) {
        std::array<double, 4> box{};
        if (std::sscanf(line.c_str(), "%%%%HiResBoundingBox: %lf %lf %lf %lf", &box[0], &box[1], &box[2], &box[3]) == 4)
            boxes.push_back(box);
    }
    return boxes;
}

using RealMidi = testing::TestWithParam<std::string>;

TEST_P(RealMidi, ComesThroughTheWholeProgram)
{
    TestScore score;
    const Path song = kSongs / (GetParam() + ".mid");
    score.editor.Adopt(ImportMidi(song).value());
    const std::string music = EncodeScore(CurScore(), SmfFormat::MultiTrack).GetBytes();
    score.editor.Adopt(SavedAndReopened(CurScore()));
    EXPECT_TRUE(EncodeScore(CurScore(), SmfFormat::MultiTrack).GetBytes() == music);

    // One voice a track cannot hold all that overlaps.
    const std::size_t played = CountNotes(ReadFile(song).value());
    RecordProperty("notes", Format("%zu of %zu", CountNotes(music), played));
    EXPECT_GE(CountNotes(music), played * 3 / 4);

    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "song.mid", music));
    ASSERT_TRUE(WritePrintFile(CurScore(), folder / "song.ps"));
    const std::string readBoth = Format(
        "cd '%s' && midicsv song.mid > song.csv && gs -q -sDEVICE=nullpage -o none song.ps", folder.GetPath().string());
    EXPECT_EQ(std::system(readBoth.c_str()), 0);
    // As the file gives the paper. Ghostscript clips what leaves it a point inside its edge.
    const double width = 592;
    const double height = 837;
    const auto boxes = FindInk(folder, "song.ps");
    EXPECT_THAT(boxes, testing::Not(testing::IsEmpty()));
    for (std::size_t page = 0; page < boxes.size(); ++page) {
        const auto [left, bottom, right, top] = boxes[page];
        EXPECT_TRUE(left > 1 && bottom > 1 && right < width - 1 && top < height - 1)
            << "page " << page + 1 << ": " << left << " " << bottom << " " << right << " " << top;
    }
    // The larger ensembles do not fit on a page of the default format.
    EXPECT_THAT(score.prompts.messages, testing::Each(testing::HasSubstr("Symbols out of page")));
}

INSTANTIATE_TEST_SUITE_P(, RealMidi, testing::ValuesIn(FindSongs()), [](const auto& song) { return song.param; });

}  // namespace
}  // namespace partora
