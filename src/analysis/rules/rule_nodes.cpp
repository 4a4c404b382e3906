/*
 * Converts between rule nodes, whose notes are stored as attribute text, and plain lists of notes.
 * Writing goes from AddRule through AddNote to SetNote; reading goes back from GetRules through
 * GetNotes to GetNote. A condition or result that a stored rule lacks reads as an empty list, not
 * as an error.
 */
#include "analysis/rules/rule_nodes.h"

namespace partora::analysis {

namespace {

/// A set from the database may lack any child.
std::vector<AnNote> NotesOf(const NoteSequence* sequence)
{
    return sequence ? sequence->GetNotes() : std::vector<AnNote>();
}

}  // namespace

AnNote an_figurecontainer::GetNote() const
{
    // The tag replaces whatever text the figure held, and a missing duration, read as -1/1,
    // becomes zero so that it cannot shrink a sum of durations.
    AnNote note = ParseNote(GetContent());
    note.duration = std::max(note.duration, Fraction());
    note.SetText(GetAttribute("Tag").value_or(""));
    return note;
}

std::string an_figurecontainer::WriteContent(int /*first*/, int /*count*/) const
{
    const std::optional<std::string> figure = GetAttribute("Figure");
    if (!figure)
        return "";
    // As read: a note without a duration keeps the -1/1 that tells it from one that lasts nothing.
    AnNote note = ParseNote(*figure);
    note.SetText(GetAttribute("Tag").value_or(""));
    return NoteText(note);
}

void an_figurecontainer::SetNote(const AnNote& note)
{
    SetFigure(NoteText(note));
    SetTag(note.text);
}

std::vector<AnNote> NoteSequence::GetNotes() const
{
    std::vector<AnNote> notes;
    for (const an_figurecontainer* figure : ChildrenOf<an_figurecontainer>())
        notes.push_back(figure->GetNote());
    return notes;
}

void NoteSequence::AddNote(const AnNote& note)
{
    // The count before the insertion is the new figure's number: after two notes the third gets 2.
    Add<an_figurecontainer>(static_cast<int>(ChildrenOf<an_figurecontainer>().size())).SetNote(note);
}

std::vector<AnNote> an_chordtemplate::GetResult() const
{
    return NotesOf(GetChild<an_ruleresult>());
}

std::optional<std::string> an_chordtemplate::GetLabel() const
{
    const an_ruleresult* result = GetChild<an_ruleresult>();
    const an_figurecontainer* label = result ? result->GetChild<an_figurecontainer>() : nullptr;
    // Without the second test, a figure that holds only a tag would give that tag as the label,
    // since GetNote takes its text from there.
    if (!label || !label->GetAttribute("Figure"))
        return std::nullopt;
    return label->GetNote().text;
}

std::vector<RuleSet::Rule> an_rewritrule::GetRules() const
{
    std::vector<Rule> rules;
    // A rule without a condition stays in the list with an empty upper side, which MatchesAt never
    // matches.
    for (const an_singlerule* rule : ChildrenOf<an_singlerule>())
        rules.push_back({NotesOf(rule->GetCondition()), NotesOf(rule->GetResult())});
    return rules;
}

void an_rewritrule::AddRule(int number, std::span<const AnNote> upper, const AnNote& result)
{
    auto& rule = Add<an_singlerule>(number);
    rule.Add<an_ruleresult>().AddNote(result);
    auto& condition = rule.Add<an_rulecondition>();
    for (const AnNote& note : upper)
        condition.AddNote(note);
}

std::vector<RuleSet::Rule> an_chordset::GetRules() const
{
    std::vector<Rule> rules;
    for (const an_chordtemplate* chord : ChildrenOf<an_chordtemplate>())
        rules.push_back({chord->GetNotes(), chord->GetResult()});
    return rules;
}

void an_chordset::AddRule(int number, std::span<const AnNote> upper, const AnNote& result)
{
    auto& chord = Add<an_chordtemplate>(number);
    chord.Add<an_ruleresult>().AddNote(result);
    for (const AnNote& note : upper) {
        chord.AddNote(note);
        // Within a chord only the last note has a duration other than zero, so that note ends the
        // loop once it is stored: durations of 0, 0, 1/4, 1/4 keep three notes.
        if (!note.duration.IsZero())
            break;
    }
}

}  // namespace partora::analysis
