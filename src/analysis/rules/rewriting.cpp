/*
 * Reduces a score to one voice by rewriting rules. The output starts as a rest as long as the
 * score, in the score's measures; then each rule is tried at each note of each voice, and its
 * result is inserted, transposed, where the match begins. The output is rebarred once, after the
 * last insertion.
 */
#include "analysis/rules/rule_nodes.h"
#include "analysis/tree/an_score.h"
#include "analysis/tree/score_grid.h"

namespace partora::analysis {

namespace {

/// The interval from the first pitch up to the second, moved into the octave at or above the first: a falling sixth
/// is a rising third.
Interval IntervalAbove(Pitch from, Pitch to)
{
    Interval interval;
    SetIntervalAbove(interval, from, to);
    return interval;
}

bool SameInterval(Pitch from, Pitch to, Pitch otherFrom, Pitch otherTo)
{
    const Interval one = IntervalAbove(from, to);
    const Interval other = IntervalAbove(otherFrom, otherTo);
    return one.number == other.number && one.quality == other.quality;
}

/// Each note carries the condition's text, and each step between two has the condition's interval.
bool MatchesAt(const an_voice& voice, int position, const std::vector<AnNote>& condition)
{
    // Compares n texts and n - 1 intervals; durations play no part. An empty condition skips the
    // loop and fails, which is what makes reading rule.upper[0] in ApplyRule valid.
    for (std::size_t j = 0; j < condition.size(); ++j) {
        const int index = position + static_cast<int>(j);
        const std::optional<AnNote> note = voice.NoteAt(index);
        if (!note || note->text != condition[j].text)
            return false;
        if (j + 1 == condition.size())
            return true;
        const std::optional<AnNote> next = voice.NoteAt(index + 1);
        if (!next || !SameInterval(condition[j].pitch, condition[j + 1].pitch, note->pitch, next->pitch))
            return false;
    }
    return false;
}

void ApplyRule(const RuleSet::Rule& rule, const an_voice& voice, const ScoreGrid& grid, an_voice& output)
{
    // Moves on by one note even after a match, so matches may overlap.
    for (int index = 0; const std::optional<AnNote> first = voice.NoteAt(index); ++index) {
        if (!MatchesAt(voice, index, rule.upper))
            continue;
        // The condition's own first pitch is the reference: if it is C and the match begins on G,
        // a result written as E is inserted as B.
        const FifthsInterval degree = IntervalBetween(rule.upper[0].pitch, first->pitch);
        for (AnNote result : rule.lower) {
            result.onset = first->onset;
            result.pitch = Transpose(result.pitch, degree);
            output.InsertNoteAt(std::move(result), grid.TimeOf(*first));
        }
    }
}

}  // namespace

void an_rewritrule::ApplyRules(const an_score& score)
{
    // Cleared before the early return, so a score without voices leaves no output from an earlier
    // application.
    m_output.reset();
    const std::vector<an_voice*> voices = score.GetVoices();
    if (voices.empty())
        return;
    m_output = std::make_unique<an_part>();
    an_voice& output = m_output->Add<an_voice>();

    ScoreGrid grid(score);
    output.CopyMeasures(grid.GetMeasures());
    output.AppendRest(grid.GetEnd());
    const std::vector<RuleSet::Rule> all = GetRules();
    for (const an_voice* voice : voices) {
        for (const RuleSet::Rule& rule : all)
            ApplyRule(rule, *voice, grid, output);
    }
    output.Rebar();
}

}  // namespace partora::analysis
