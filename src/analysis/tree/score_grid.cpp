/*
 * Lays the voices of a score over one shared series of measures. Each voice is first reduced to
 * what it writes in each measure. Then the longest such length is kept by measure number, and the
 * constructor turns the result into rest-filled measures with running start times.
 */
#include "analysis/tree/score_grid.h"

namespace partora::analysis {

namespace {

struct Fill {
    RawRatio timeSignature;
    Fraction length;
};

/// What is written in each measure. The measures' own lengths will not do: a pick-up's includes what is tied onwards.
std::vector<Fill> FillsOf(const an_voice& voice)
{
    std::vector<Fill> fills(voice.GetMeasures().size());
    Fraction tiedOnwards;
    // Runs backwards because a last note's duration includes what it ties into later measures, so
    // their overhangs must be summed first. Onset 3/4, duration 1/2 and an overhang of 1/4 in the
    // next measure give 3/4 + 1/2 - 1/4 = 1.
    for (std::size_t index = fills.size(); index-- > 0;) {
        const an_measure& measure = *voice.GetMeasures()[index];
        Fraction written = measure.GetOverhang();
        if (const std::span<const AnNote> notes = voice.GetNotes(measure); !notes.empty()) {
            written = notes.back().onset + notes.back().duration - tiedOnwards;
            tiedOnwards = 0;
        }
        // Added after the reset above, since this overhang belongs to a note of an earlier
        // measure.
        if (measure.GetOverhang() > 0)
            tiedOnwards += measure.GetOverhang();
        fills[index] = {measure.GetTimeSignature(), std::min(written, measure.GetTimeSignature().Length())};
    }
    return fills;
}

std::vector<Fill> LongestFills(const an_score& score)
{
    std::vector<Fill> longest;
    for (const an_voice* voice : score.GetVoices()) {
        for (std::size_t index = 0; const Fill& fill : FillsOf(*voice)) {
            // A voice with more measures than those before it extends the list. On equal lengths
            // the earlier voice's time signature stays.
            if (index == longest.size())
                longest.push_back(fill);
            else if (fill.length > longest[index].length)
                longest[index] = fill;
            ++index;
        }
    }
    return longest;
}

}  // namespace

ScoreGrid::ScoreGrid(const an_score& score)
{
    for (const Fill& fill : LongestFills(score)) {
        const Fraction length = fill.length > 0 ? fill.length : fill.timeSignature.Length();
        an_measure& measure = m_measures.AddMeasure(fill.timeSignature);
        measure.SetLength(length);
        m_measures.AppendRest(length);
        measure.SetNFigures(1);
        // Lengths 1/4, 1 and 1 give starts 0, 1/4, 5/4 and 9/4.
        m_starts.push_back(m_starts.back() + length);
    }
}

}  // namespace partora::analysis
