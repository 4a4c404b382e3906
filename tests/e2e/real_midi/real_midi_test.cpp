// Music that others wrote, through import, saving, reopening, printing and export.
#include "base/print_params.h"
#include "base/text.h"
#include "core/graphics/gboxes.h"
#include "core/score/page_layout.h"
#include "midi/score_midi.h"
#include "print/print_pages.h"
#include "support/score/test_score.h"
#include "symbols/accordo.h"
#include "xmlscore/score_file.h"

#include <gmock/gmock.h>

#include <array>
#include <cstdio>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <thread>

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
        reopened.parts.AppendPart(
            std::move(LoadXML("part.skf", "<SKF_Part>" + SaveXML(part)).value().parts.at(0).part));
    EXPECT_TRUE(LoadPartXML(reopened, "<SKF_Main>" + SaveXML(score)));
    return reopened;
}

std::size_t CountNotes(const std::string& file)
{
    return std::ranges::count(Midi_decoder(file).Decode().MergeTracks(), MidiType::NoteOn, &Midi_struct::Type);
}

constexpr std::string_view kUnplaced = "Some notes could not be placed:";

/// What the import said it left out: a line for each part, "name: unplaced of played".
std::size_t CountUnplaced(const std::vector<std::string>& messages)
{
    std::size_t unplaced = 0;
    for (const std::string& message : messages) {
        if (!message.starts_with(kUnplaced))
            continue;
        for (std::size_t line = message.find('\n'); line != std::string::npos; line = message.find('\n', line + 1)) {
            const std::size_t end = std::min(message.find('\n', line + 1), message.size());
            const std::size_t count = message.rfind(": ", message.rfind(" of ", end)) + 2;
            unplaced += std::stoul(message.substr(count));
        }
    }
    return unplaced;
}

/// When the notes of a track begin, in quarters, and for each channel when its last one does.
struct Onsets {
    std::vector<double> all;
    std::map<int, double> lastByChannel;
};

Onsets OnsetsOf(std::span<const Midi_track> tracks, int division)
{
    Onsets onsets;
    for (const Midi_track& track : tracks) {
        for (const Midi_struct& event : track) {
            if (event.Type() != MidiType::NoteOn)
                continue;
            const double quarter = static_cast<double>(event.time) / division;
            onsets.all.push_back(quarter);
            onsets.lastByChannel[event.Channel()] = std::max(onsets.lastByChannel[event.Channel()], quarter);
        }
    }
    return onsets;
}

/// In quarters, by the first track that states meters.
double MeasureAt(const Midi_song& song, double quarter)
{
    double length = 4;
    for (const Midi_track& track : song.tracks) {
        for (const Midi_struct& event : track) {
            if (event.Is(Meta::TimeSignature) && event.time <= quarter * song.division)
                length = 4.0 * event.MetaContents()[0] / (1 << event.MetaContents()[1]);
        }
        if (std::ranges::any_of(track, [](const Midi_struct& event) { return event.Is(Meta::TimeSignature); }))
            break;
    }
    return length;
}

/// Each track of the file after the first became a part of one staff, whose first voice is its own track. A track
/// may play on several channels; each one's last note is heard within a measure of its time.
void ExpectEveryChannelToLastAsLong(const Midi_song& played, const Midi_song& exported)
{
    ASSERT_EQ(exported.tracks.size(), 1 + 4 * (played.tracks.size() - 1));
    for (std::size_t track = 1; track < played.tracks.size(); ++track) {
        const Onsets before = OnsetsOf(std::span(&played.tracks[track], 1), played.division);
        const Onsets after = OnsetsOf(std::span(exported.tracks).subspan(1 + 4 * (track - 1), 4), exported.division);
        const double lastHeard = after.all.empty() ? -1 : std::ranges::max(after.all);
        for (const auto& [channel, last] : before.lastByChannel) {
            const double measure = MeasureAt(played, last);
            const auto near = [&, last = last](double quarter) { return std::abs(quarter - last) <= measure; };
            EXPECT_TRUE(std::ranges::any_of(after.all, near))
                << "track " << track << " channel " << channel << " ends at quarter " << last << ", its part at "
                << lastHeard;
        }
        if (!before.all.empty()) {
            const double last = std::ranges::max(before.all);
            EXPECT_LE(lastHeard, last + MeasureAt(played, last)) << "track " << track;
        }
    }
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

/// Keeps the box of every piece of what is drawn on it.
class PieceBoxes : public GBoxes {
public:
    std::vector<GRect> Take(const std::function<void()>& draw)
    {
        m_pieces.clear();
        Record(nullptr, draw);
        return std::move(m_pieces);
    }

protected:
    void Cover(const GRect& box) override
    {
        GBoxes::Cover(box);
        m_pieces.push_back(box);
    }

private:
    std::vector<GRect> m_pieces;
};

/// A staff of the page and its ink.
struct StaffOnPage {
    std::string name;
    int top = 0;     ///< its top line
    int bottom = 0;  ///< its bottom line
    std::vector<GRect> ink;
};

/// From the top of the page that the view shows: each staff with its headers and figures, and with the pieces of its
/// part's spanners, lyrics and measure texts that lie nearer to it than to the part's other staves.
std::vector<StaffOnPage> FindStaffInk(const ScoreContent& score)
{
    const std::vector<Spartito*> parts = score.GetViewedParts();
    std::vector<StaffOnPage> staves;
    PieceBoxes boxes;
    for (std::size_t line = 0; !parts.empty() && line < parts.front()->Systems().size(); ++line) {
        for (Spartito* part : parts) {
            const System& system = part->Systems().at(line);
            for (int staff = 0; staff < part->GetNumPentagrammi(); ++staff) {
                const int origin = system.origin.y - part->GetStaffDepth(staff, system);
                StaffOnPage& drawn = staves.emplace_back();
                drawn.name = Format("%s, staff %d of line %zu", part->GetNome().c_str(), staff + 1, line + 1);
                drawn.top = origin + part->GetStaff(staff).GetTopLine();
                drawn.bottom = origin - part->GetStaff(staff).GetDrop();
                drawn.ink = boxes.Take([&] {
                    for (Battuta* measure : system.GetMeasures()) {
                        measure->GetIntestazione(staff).Draw();
                        for (const Layer& layer : measure->GetLayers()) {
                            for (Figura& figure : layer.GetFigures()) {
                                if (figure.GetStaff() == staff)
                                    figure.Draw();
                            }
                        }
                    }
                });
            }
        }
    }
    const std::size_t lines = parts.empty() ? 0 : parts.front()->Systems().size();
    const std::size_t perLine = lines == 0 ? 0 : staves.size() / lines;
    std::size_t first = 0;
    for (Spartito* part : parts) {
        const std::vector<GRect> shared = boxes.Take([part] {
            part->GetSpanners().DrawAll();
            part->GetLyrics().Draw(part->Systems());
            for (const System& system : part->Systems()) {
                for (Battuta* measure : system.GetMeasures())
                    measure->DrawSigns();
            }
        });
        for (const GRect& box : shared) {
            StaffOnPage* nearest = nullptr;
            int nearness = std::numeric_limits<int>::max();
            for (std::size_t line = 0; line < lines; ++line) {
                for (int staff = 0; staff < part->GetNumPentagrammi(); ++staff) {
                    StaffOnPage& candidate = staves.at(line * perLine + first + staff);
                    const int apart = std::max({0, box.bottom - candidate.top, candidate.bottom - box.top});
                    if (apart < nearness) {
                        nearest = &candidate;
                        nearness = apart;
                    }
                }
            }
            if (nearest)
                nearest->ink.push_back(box);
        }
        first += part->GetNumPentagrammi();
    }
    return staves;
}

/// Every page as it is printed: the ink of each staff keeps a staff space from the ink of the staves above and below
/// it, and all of the music a staff space from the footer's letters.
void ExpectPagesThatAPlayerCanRead(ScoreContent& score)
{
    const ViewGuard view;
    CurView().CurViewKind = ViewKind::Print;
    ViewRange& range = *score.range;
    range = {};
    const PrintParams& format = score.GetViewedSetup().print;
    const int measures = score.parts.GetNumBattute();
    // How often each fault was seen, and where first.
    std::map<std::string, std::pair<int, std::string>> faults;
    const auto note = [&](const char* fault, const std::string& where) {
        auto& [count, first] = faults[fault];
        if (count++ == 0)
            first = Format("page %d: %s", range.page, where.c_str());
    };
    for (;; range.first = range.end, ++range.page) {
        LayoutPage(score, format.GetPageSize());
        const std::vector<StaffOnPage> staves = FindStaffInk(score);
        for (std::size_t staff = 0; staff + 1 < staves.size(); ++staff) {
            for (const GRect& above : staves[staff].ink) {
                for (const GRect& below : staves[staff + 1].ink) {
                    if (Meet(above, below, kStaffSpace))
                        note("staves meeting",
                             Format("%s at %d,%d and %s at %d,%d", staves[staff].name.c_str(), above.left, above.bottom,
                                    staves[staff + 1].name.c_str(), below.left, below.top));
                }
            }
        }
        const double pointsPerUnit = format.magnification * range.scale;
        const double footer = kFooterBaseline + kFooterAscent * kFooterSize * format.magnification;
        for (const StaffOnPage& staff : staves) {
            for (const GRect& ink : staff.ink) {
                if (ink.bottom * pointsPerUnit < footer + kStaffSpace * pointsPerUnit)
                    note("music on the footer", Format("%s at %d,%d", staff.name.c_str(), ink.left, ink.bottom));
            }
        }
        if (range.end <= range.first || range.end > measures)
            break;
    }
    for (const auto& [fault, seen] : faults)
        ADD_FAILURE() << seen.first << " times " << fault << ", first on " << seen.second;
}

using RealMidi = testing::TestWithParam<std::string>;

TEST_P(RealMidi, ComesThroughTheWholeProgram)
{
    TestScore score;
    const Path song = kSongs / (GetParam() + ".mid");
    score.editor.Adopt(ImportMidi(song).value());
    const std::string music = EncodeScore(CurPartitura(), SmfFormat::MultiTrack).GetBytes();
    score.editor.Adopt(SavedAndReopened(CurPartitura()));
    EXPECT_TRUE(EncodeScore(CurPartitura(), SmfFormat::MultiTrack).GetBytes() == music);

    // One voice a track cannot hold all that overlaps, and the user is told how much of it was left out.
    const std::string file = ReadFile(song).value();
    const std::size_t played = CountNotes(file);
    const std::size_t kept = CountNotes(music);
    const std::size_t told = CountUnplaced(score.prompts.messages);
    RecordProperty("notes", Format("%zu of %zu", kept, played));
    RecordProperty("unplaced", Format("%zu", told));
    std::cout << Format("%-28s kept %5zu of %5zu notes (%5.1f%%), told of %4zu unplaced\n", GetParam(), kept, played,
                        100.0 * kept / played, told);
    EXPECT_GE(kept, played * 3 / 4);
    EXPECT_EQ(kept + told, played);
    ExpectEveryChannelToLastAsLong(Midi_decoder(file).Decode(), Midi_decoder(music).Decode());

    const TemporaryFolder folder;
    ASSERT_TRUE(WriteFile(folder / "song.mid", music));
    ASSERT_TRUE(WritePrintFile(CurPartitura(), folder / "song.ps"));
    const std::string readBoth = Format(
        "cd '%s' && midicsv song.mid > song.csv && gs -q -sDEVICE=nullpage -o none song.ps", folder.GetPath().string());
    EXPECT_EQ(std::system(readBoth.c_str()), 0);
    // As the file gives the paper. Office printers print nothing within 12 points of its edges.
    const double width = 592;
    const double height = 837;
    constexpr double kEdge = 12;
    const auto boxes = FindInk(folder, "song.ps");
    EXPECT_THAT(boxes, testing::Not(testing::IsEmpty()));
    for (std::size_t page = 0; page < boxes.size(); ++page) {
        const auto [left, bottom, right, top] = boxes[page];
        EXPECT_TRUE(left >= kEdge && bottom >= kEdge && right <= width - kEdge && top <= height - kEdge)
            << "page " << page + 1 << ": " << left << " " << bottom << " " << right << " " << top;
    }
    ExpectPagesThatAPlayerCanRead(CurPartitura());
    // The larger ensembles do not fit on a page of the default format.
    EXPECT_THAT(score.prompts.messages, testing::Each(testing::AnyOf(testing::HasSubstr("Symbols out of page"),
                                                                     testing::StartsWith(kUnplaced))));
    EXPECT_LE(std::ranges::count_if(score.prompts.messages,
                                    [](const std::string& message) { return message.starts_with(kUnplaced); }),
              1);
}

/// Keeps the keys of the notes that are started, on a clock that costs no time.
class HeardKeys : public MidiOutput {
public:
    std::vector<int> keys;

    std::unique_ptr<MidiStream> OpenStream() override { return std::make_unique<Stream>(keys); }

private:
    struct Stream : MidiStream {
        explicit Stream(std::vector<int>& heard) : keys(heard) {}

        void Send(const Midi_struct& message) override
        {
            if (message.Type() == MidiType::NoteOn && message.Byte(1) > 0)
                keys.push_back(message.Byte(0));
        }
        void Advance(std::chrono::microseconds) override {}
        void Pause(bool) override {}

        std::vector<int>& keys;
    };

    Provide<MidiOutput> m_installed{*this};
};

std::vector<int> StartedKeys(const Midi_song& song)
{
    std::vector<int> keys;
    for (const Midi_struct& event : song.MergeTracks()) {
        if (event.Type() == MidiType::NoteOn && event.Byte(1) > 0)
            keys.push_back(event.Byte(0));
    }
    std::ranges::sort(keys);
    return keys;
}

/// The notes of the score that must start a sound of their own: all but those that a tie carries on from the note
/// or chord before them in their voice.
std::set<const DrawObject*> NotesThatStartASound(const ScoreContent& score)
{
    std::set<const DrawObject*> notes;
    for (const Spartito& part : score.parts) {
        // Whether each voice's last note or chord ties on, by the voice's index.
        std::map<int, bool> tiedOn;
        for (const Battuta& measure : part.GetMeasures()) {
            for (const Layer& layer : measure.GetLayers()) {
                bool& tied = tiedOn[layer.GetIndex()];
                layer.ForEachNested([&](Figura& figure) {
                    if (!figure.IsNota()) {
                        tied = tied && figure.GetKind() != Kind::Pausa;
                        return;
                    }
                    bool tiesOn = false;
                    figure.ForSelfAndMembers([&](Figura& member) {
                        if (IsNote(member.GetKind())) {
                            if (!tied)
                                notes.insert(&member);
                            tiesOn = tiesOn || static_cast<Nota&>(member).IsTieStart();
                        }
                    });
                    tied = tiesOn;
                });
            }
        }
    }
    return notes;
}

/// What is played of an imported file is what is exported of it: the same notes at the same keys, each one that
/// a tie does not carry on, and the keys of the file but for the notes that the import said it left out.
TEST_P(RealMidi, IsPlayedAndExportedWithEveryNoteOfItsScore)
{
    TestScore score;
    const Path song = kSongs / (GetParam() + ".mid");
    score.editor.Adopt(ImportMidi(song).value());
    const std::size_t told = CountUnplaced(score.prompts.messages);

    HeardKeys output;
    // Followed only here, once the playing has ended.
    std::vector<Handle<DrawObject>> starts;
    std::unique_ptr<Midi_sequencer> sequencer = MakeSequencer(CurPartitura(), [&](const PlaybackEvent& event) {
        if (event.type == PlaybackEvent::Type::NoteStarts)
            starts.push_back(event.symbol);
    });
    ASSERT_TRUE(sequencer);
    sequencer->Start();
    while (sequencer->GetState() != PlayerState::Stopped)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    sequencer->Stop();
    std::set<const DrawObject*> started;
    for (const Handle<DrawObject>& symbol : starts)
        started.insert(symbol.Get());

    const std::vector<int> exported =
        StartedKeys(Midi_decoder(EncodeScore(CurPartitura(), SmfFormat::MultiTrack).GetBytes()).Decode());
    RecordProperty("exported", Format("%zu", exported.size()));
    ASSERT_FALSE(exported.empty());
    std::vector<int> played = output.keys;
    std::ranges::sort(played);
    EXPECT_TRUE(played == exported) << played.size() << " notes played, " << exported.size() << " exported";

    const std::set<const DrawObject*> notes = NotesThatStartASound(CurPartitura());
    EXPECT_EQ(starts.size(), exported.size());
    std::vector<const DrawObject*> unheard;
    std::ranges::set_difference(notes, started, std::back_inserter(unheard));
    EXPECT_THAT(unheard, testing::IsEmpty()) << "of " << notes.size() << " notes of the score";

    const std::vector<int> inTheFile = StartedKeys(Midi_decoder(ReadFile(song).value()).Decode());
    std::vector<int> notInTheFile;
    std::ranges::set_difference(exported, inTheFile, std::back_inserter(notInTheFile));
    EXPECT_THAT(notInTheFile, testing::IsEmpty());
    EXPECT_EQ(exported.size() + told, inTheFile.size());
}

INSTANTIATE_TEST_SUITE_P(, RealMidi, testing::ValuesIn(FindSongs()), [](const auto& song) { return song.param; });

}  // namespace
}  // namespace partora
