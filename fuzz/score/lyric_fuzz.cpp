/*
 * Reads the input as lyrics for a fixed part of two measures and exercises the score with them. It
 * then deletes a measure and requires that the remaining lyrics can be saved and read again. Input
 * that is not accepted as lyrics ends the run quietly.
 */
#include "fuzzed_score.h"
#include "xmlscore/lyric_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace partora;
    static FuzzSetting setting;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string notes = " LAYER 1 BF 1 N4 HN 1 EF BF 2 N4 HN 2 EF BF 3 N2 HN 3 EF BL SGL EM";
    auto score = ParseScoreText("BP BPR BM 1,1" + notes + " BM 2,2" + notes + " EPR EP", "x");
    Spartito& part = *score->parts.GetFirst();
    if (auto lyrics = ReadLyr(text, &part)) {
        part.GetLyrics() = std::move(*lyrics);
        Exercise(*score);
        // The lyrics must already be in the part, or the deletion would have no syllables to deal
        // with.
        part.GetMeasures().DeleteBattuta(*part.GetMeasures().At(1));
        // Every syllable still stands on a figure of the part, and the file reads back.
        const std::optional<std::string> file = SalvaLyr(part.GetLyrics(), {1});
        if (!file || !ReadLyr(*file, &part))
            std::abort();
    }
    return 0;
}
