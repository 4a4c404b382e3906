// The analysis of four parts of 500 measures, and a search among 1,000 stored scores.
#include "analysis/harmony/harmony.h"
#include "analysis/score/score_reader.h"
#include "analysis/search/motive_part.h"
#include "analysis/search/motive_search.h"
#include "analysis/search/search_pages.h"
#include "analysis/store/normal_form.h"
#include "analysis/support/private_database.h"
#include "analysis/support/typed_score.h"
#include "base/files.h"

#include <benchmark/benchmark.h>

#include <random>

namespace partora::analysis {
namespace {

/// Each measure is one of so many different ones, of seven notes each.
std::string Compose(int measures, int different, std::mt19937& random)
{
    std::vector<std::string> stock(different);
    for (std::string& measure : stock) {
        // One quarter and six eighths make 1/4 + 6/8 = 1, so every shuffle fills a measure of the
        // same length.
        std::array values = {4, 8, 8, 8, 8, 8, 8};
        std::ranges::shuffle(values, random);
        for (const int value : values)
            measure += Format("%c4/%d ", static_cast<char>('A' + random() % 7), value);
    }
    // The piece opens with the first of the stock and draws the rest, so `different` must be at
    // least 1. A measure may be drawn twice or not at all: 499 draws from a stock of 500 miss
    // about 37 percent of it.
    std::string music = stock[0];
    for (int measure = 1; measure < measures; ++measure)
        music += "|" + stock[random() % different];
    return music;
}

void ComposeQuartet(TypedScore& score, const benchmark::State& state)
{
    // The fixed seed gives the same music on each run. One generator serves all four parts, so
    // each part goes on from where the last left it instead of repeating it.
    std::mt19937 random(1);
    for (int part = 0; part < 4; ++part)
        score.AddPart(Compose(500, static_cast<int>(state.range()), random));
}

void AnalyseWithHarmony(benchmark::State& state)
{
    TypedScore score;
    ComposeQuartet(score, state);
    // Reading the score is timed here too, while `SearchMotives` does it once before its loop.
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeTonalitySegments(AggregateChords(Quantize(*BuildFromScore()))));
}

template <auto Search>
void SearchMotives(benchmark::State& state)
{
    TypedScore score;
    ComposeQuartet(score, state);
    const auto analysed = BuildFromScore();
    for (auto _ : state)
        benchmark::DoNotOptimize(Search(*analysed));
}

OccurrenceList FindOnly(const an_score& score)
{
    return FindMotives(score, kMotiveKinds);
}

MotiveLayout FindAndLayOut(const an_score& score)
{
    return BuildMotivePart(score, kMotiveKinds);
}

void SearchAThousandScores(benchmark::State& state)
{
    const TemporaryFolder home;
    // Set before the database is made, so that anything that looks up these folders finds the
    // temporary one. As `home` is declared before `server`, it also outlives it.
    setenv("XDG_CONFIG_HOME", home.GetPath().c_str(), 1);
    setenv("XDG_DATA_HOME", home.GetPath().c_str(), 1);
    const PrivateDatabase server;
    std::mt19937 random(1);
    for (int id = 0; id < 1000; ++id) {
        TypedScore score;
        score.AddPart(Compose(32, 6, random));
        ExportTNF(*BuildFromScore(), std::to_string(id));
    }

    // The loop passes a bare pointer, so the voice has to be owned here until the last search.
    const auto query = NewQueryVoice("C4,;D4,;E4,;");
    constexpr std::array kinds = {CriterionKind::Notes, CriterionKind::Interval, CriterionKind::ApproxInterval,
                                  CriterionKind::Outline};
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchInDatabase(std::array{query.get()}, kinds));
}

// From one measure repeated throughout to hardly any repetition.
BENCHMARK(AnalyseWithHarmony)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchMotives<FindOnly>)->Arg(1)->Arg(20)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchMotives<FindAndLayOut>)->Arg(1)->Arg(20)->Arg(500)->Unit(benchmark::kMillisecond);
// With a fixed count the function is not called again to find one, which would store the thousand
// scores anew. Real time includes waiting, which CPU time leaves out.
BENCHMARK(SearchAThousandScores)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace partora::analysis

BENCHMARK_MAIN();
