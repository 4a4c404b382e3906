/*
 * Parses the input as score text and, if that gives a score, lays it out, draws it and reloads
 * what it saves.
 */
#include "fuzzed_score.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace partora;
    static FuzzSetting setting;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto score = ParseScoreText(text, "x"))
        Exercise(*score);
    return 0;
}
