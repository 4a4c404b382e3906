// click_bench writes quarter notes into the long score with real clicks in a score window, at the start and on the
// last page, and prints what the editor measured from each click to its redrawn page, in milliseconds. Run it on a
// display of its own, with the score that make_long_score writes:
//     PARTORA_LONG_SCORE=long.mid scripts/with-display build/release/bin/click_bench
#include "editor/editor_fixture.h"
#include "editor/views/response_times.h"
#include "midi/score_midi.h"

#include <iostream>

namespace partora {
namespace {

constexpr int kClicks = 20;

void Report(const std::string& stage, std::vector<double> times)
{
    ASSERT_FALSE(times.empty()) << stage;
    std::ranges::sort(times);
    std::cout << Format("%s\tmedian %.2f\tworst %.2f\tclicks %d", stage.c_str(), times[times.size() / 2], times.back(),
                        static_cast<int>(times.size()))
              << std::endl;
}

class ClickBench : public EditorTest {
protected:
    ClickBench()
    {
        const char* file = std::getenv("PARTORA_LONG_SCORE");
        if (!file)
            throw std::runtime_error("PARTORA_LONG_SCORE names no score");
        std::optional<ScoreContent> score = ImportMidi(file);
        if (!score)
            throw std::runtime_error(std::string("cannot import ") + file);
        score->CompleteAfterLoading();
        static_cast<ScoreContent&>(m_score) = std::move(*score);
    }

    /// Each click adds a note at the end of the first shown measure of the first part.
    std::vector<double> WriteNotes(wxVORozodFrame& frame)
    {
        Type(frame, "key 5");
        const std::size_t before = Responses().GetLatest().size();
        for (int click = 0; click < kClicks; ++click) {
            const Battuta& measure = Measure(1, m_score.range->first);
            Click(frame.GetCanvas(), PointAtEnd(frame, measure, click % 9));
        }
        const auto& latest = Responses().GetLatest();
        std::vector<double> times;
        for (auto time = latest.begin() + static_cast<std::ptrdiff_t>(before); time != latest.end(); ++time)
            times.push_back(time->count());
        return times;
    }
};

TEST_F(ClickBench, FromAClickToTheRedrawnPage)
{
    wxVORozodFrame& frame = Open();
    Report("first_page", WriteNotes(frame));
    Press(frame, ToolId::LastMeasure);
    Settle();
    Report("last_page", WriteNotes(frame));
}

}  // namespace
}  // namespace partora
