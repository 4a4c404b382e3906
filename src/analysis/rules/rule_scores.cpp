/*
 * Translates a rule set to and from a score of two parts, one measure to a rule, by way of an
 * analysis score that is built for the call. In both directions part 0 holds the conditions or
 * chords and part 1 the results.
 */
#include "analysis/rules/rule_scores.h"

#include "analysis/score/score_reader.h"
#include "analysis/score/score_writer.h"

namespace partora::analysis {

namespace {

void AddRuleMeasure(an_voice& voice, const std::vector<AnNote>& notes)
{
    an_measure& measure = voice.AddMeasure({2, 4});
    for (const AnNote& note : notes) {
        voice.AppendNote(note);
        // A note of duration zero adds nothing, so a chord with durations 0, 0, 1/4 lengthens the
        // measure by 1/4.
        measure.SetLength(measure.GetLength() + note.duration);
    }
}

}  // namespace

void AddRulesFromScore(const an_score& score, RuleSet& set)
{
    const an_voice* upper = score.GetFirstVoice(0);
    const an_voice* lower = score.GetFirstVoice(1);
    if (!upper || !lower)
        return;
    for (const an_measure* measure : upper->GetMeasures()) {
        // Measures are paired by number, not by position, and the lower part may lack one.
        const an_measure* below = lower->GetMeasure(measure->GetNumber());
        // Only the first note below becomes the result; any others in that measure are ignored.
        if (below && !lower->GetNotes(*below).empty())
            set.AddRule(measure->GetNumber(), upper->GetNotes(*measure), lower->GetNotes(*below).front());
    }
}

std::unique_ptr<an_score> BuildRuleScore(const RuleSet& set)
{
    auto score = std::make_unique<an_score>();
    an_voice& upper = score->Add<an_part>(0).Add<an_voice>();
    an_voice& lower = score->Add<an_part>(1).Add<an_voice>();
    for (const RuleSet::Rule& rule : set.GetRules()) {
        AddRuleMeasure(upper, rule.upper);
        AddRuleMeasure(lower, rule.lower);
    }
    upper.Rebar();
    lower.Rebar();
    return score;
}

void an_rewritrule::RulesFromScore(const ScoreContent& score)
{
    // Nothing is cleared first: the new rules are added to a set that may hold some already.
    AddRulesFromScore(*BuildFromScore(score), *this);
}

void an_rewritrule::RulesToScore(Partitura& score) const
{
    WriteBack(*BuildRuleScore(*this), score);
}

void an_chordset::FromScore(const ScoreContent& score)
{
    AddRulesFromScore(*BuildFromScore(score), *this);
}

void an_chordset::ToScore(Partitura& score) const
{
    WriteBack(*BuildRuleScore(*this), score);
}

}  // namespace partora::analysis
