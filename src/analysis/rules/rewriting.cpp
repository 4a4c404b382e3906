#include "analysis/rules/rule_nodes.h"
#include "analysis/tree/an_score.h"
#include "analysis/tree/score_grid.h"

namespace partora::analysis {

namespace {

/// Intervals are taken upwards and within the octave, so a falling sixth is a rising third.
bool StartsWith(std::span<const AnNote> notes, const std::vector<AnNote>& condition)
{
    if (condition.empty() || notes.size() < condition.size())
        return false;
    for (std::size_t i = 0; i < condition.size(); ++i) {
        if (notes[i].text != condition[i].text)
            return false;
        if (i > 0 && ClassifyInterval(notes[i - 1].pitch, notes[i].pitch) !=
                         ClassifyInterval(condition[i - 1].pitch, condition[i].pitch))
            return false;
    }
    return true;
}

void ApplyRule(const RuleSet::Rule& rule, const an_voice& voice, const ScoreGrid& grid, an_voice& output)
{
    for (int index = 0; index < voice.GetLength(); ++index) {
        const std::span<const AnNote> notes = voice.GetNotes().subspan(index);
        if (!StartsWith(notes, rule.upper))
            continue;
        const FifthsInterval degree = IntervalBetween(rule.upper[0].pitch, notes[0].pitch);
        for (AnNote result : rule.lower) {
            result.pitch = Transpose(result.pitch, degree);
            output.InsertNoteAt(std::move(result), grid.TimeOf(notes[0]));
        }
    }
}

}  // namespace

void an_rewritrule::ApplyRules(const an_score& score)
{
    m_output = std::make_unique<an_part>();
    an_voice& output = m_output->Add<an_voice>();
    const std::vector<an_voice*> voices = score.GetVoices();
    if (voices.empty())
        return;

    const ScoreGrid grid(score);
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
