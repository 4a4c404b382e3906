/*
 * Gives the same input to both XML readers on one score: parts from LoadXML are appended first,
 * and the score is exercised only if LoadPartXML then succeeds.
 */
#include "fuzzed_score.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace partora;
    static FuzzSetting setting;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ScoreContent score;
    if (auto loaded = LoadXML("x", text)) {
        for (LoadedPart& part : loaded->parts)
            score.parts.AppendPart(std::move(part.part));
    }
    if (LoadPartXML(score, text))
        Exercise(score);
    return 0;
}
