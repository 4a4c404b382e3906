/*
 * Carries out the commands of the Analysis menu. OnAnalysisCommand picks a helper, which asks the
 * window for whatever the command needs and, where notes are analysed, builds a fresh an_score
 * from the open score. Results go to a page of occurrences, a database page, an export or new
 * parts in the score. Commands that add parts end in ScoreChanged, which marks the package
 * modified and has the window lay out its parts again. Rule sets travel between database and score
 * through templates that take their texts and functions from RuleSetTexts. A cancelled question
 * ends a command without output.
 */
#include "analysis/analysis_commands.h"

#include "analysis/harmony/chord_table.h"
#include "analysis/result_page.h"
#include "analysis/rules/rule_scores.h"
#include "analysis/score/result_parts.h"
#include "analysis/score/score_reader.h"
#include "analysis/score/score_writer.h"
#include "analysis/search/motive_search.h"
#include "analysis/search/query_text.h"
#include "analysis/store/normal_form.h"
#include "analysis/store/rule_store.h"
#include "base/prompts.h"
#include "core/score/partitura.h"
#include "core/score/score_services.h"

namespace partora::analysis {

namespace {

// Narrows the database search by melody. The search of the open score uses the same dialog but
// passes kCriterionKinds instead.
constexpr std::array kMelodyKinds = {CriterionKind::Notes, CriterionKind::Interval, CriterionKind::ApproxInterval,
                                     CriterionKind::Outline};
constexpr std::array kRhythmKinds = {CriterionKind::Rhythm, CriterionKind::RelativeRhythm};

/// A new part moves those below it, so all are laid out again.
void ScoreChanged(AnalysisWindow& window)
{
    Use<ScorePackage>().NotifyModified();
    // The request goes out without a list and the score fills it in; if none comes back, there is
    // nothing to lay out.
    HookRequest request(HookRequest::kPartList, 0);
    window.GetScore().Hook0(&request);
    if (request.list)
        window.Relayout(*request.list);
}

// Runs one output function on a fresh analysis. What the function returns is ignored, so the score
// is marked modified and laid out again even if no part was added.
template <class Output>
void Write(AnalysisWindow& window, Output output)
{
    output(*BuildFromScore());
    ScoreChanged(window);
}

QueryDisplay Display(QueryDialog dialog, const std::string& query)
{
    switch (dialog) {
    case QueryDialog::Melody: return {Drawable(PitchGlyphText(query)), kMelodyFontFace, 7};
    case QueryDialog::Rhythm: return {RhythmGlyphText(query), kRhythmFontFace, 5};
    default: return {query};
    }
}

// The query is asked first, so cancelling costs no analysis. The voice made from the query is a
// temporary that lives until ShowOccurrences returns.
void SearchScore(AnalysisWindow& window, QueryDialog dialog, KindFilter kinds)
{
    if (const auto query = window.AskQuery(dialog))
        ShowOccurrences(window, BuildFromScore(), NewQueryVoice(*query)->GetNotes(), Display(dialog, *query), kinds);
}

void SearchDatabase(AnalysisWindow& window, const std::vector<an_voice*>& voices, KindFilter kinds)
{
    auto page = std::make_unique<ResultPage>();
    page->Open(460, 640);
    page->SetPage(SearchInDatabase(voices, kinds));
    window.ShowPage(std::move(page));
}

void SearchDatabase(AnalysisWindow& window, QueryDialog dialog, KindFilter kinds)
{
    // The search gets a bare pointer to a temporary voice, which lasts until the end of this
    // statement and so outlives the call.
    if (const auto query = window.AskQuery(dialog))
        SearchDatabase(window, {NewQueryVoice(*query).get()}, kinds);
}

/// Offers the criteria that some voice of the score has.
std::optional<std::vector<CriterionKind>> AskKinds(AnalysisWindow& window, const an_score& score)
{
    const std::vector<an_voice*> voices = score.GetVoices();
    // Both lists grow together, so a row the user picks is also an index into the offered kinds.
    // If the voices have only the second and fourth of kCriterionKinds, row 1 means the fourth.
    std::vector<CriterionKind> offered;
    std::vector<std::string> names;
    for (const CriterionKind kind : kCriterionKinds) {
        if (std::ranges::any_of(voices, [&](const an_voice* voice) { return voice->FindRepresentation(kind); })) {
            offered.push_back(kind);
            names.emplace_back(GetName(kind));
        }
    }

    const auto rows = window.AskCriteria(names);
    // Cancelling gives no value, whereas confirming with nothing ticked gives an empty list, and
    // the callers go on with that.
    if (!rows)
        return std::nullopt;
    std::vector<CriterionKind> chosen;
    for (const int row : *rows)
        chosen.push_back(offered.at(row));
    return chosen;
}

void FindParticularMotives(AnalysisWindow& window)
{
    const std::unique_ptr<an_score> score = BuildFromScore();
    if (const auto kinds = AskKinds(window, *score)) {
        OutputMotivePart(*score, *kinds);
        ScoreChanged(window);
    } else {
        // The analysis may have opened the progress box, which closes only when the window paints.
        // No part was added that would cause a repaint, so one is asked for here.
        window.Refresh();
    }
}

void SearchDatabaseByChosenKinds(AnalysisWindow& window)
{
    const std::unique_ptr<an_score> score = BuildFromScore();
    if (const auto kinds = AskKinds(window, *score))
        SearchDatabase(window, score->GetVoices(), *kinds);
}

/// What differs between the commands on the two kinds of rule set.
template <class Set>
struct RuleSetTexts;

// Lets LoadSet, SaveSet and WithChosenSet be written once for both kinds. A further kind of set
// needs a specialisation with these same members.
template <>
struct RuleSetTexts<an_chordset> {
    static constexpr RuleSetKind kKind = RuleSetKind::Harmony;
    static constexpr char kHowToMake[] = "Not implemented yet; To create a new set of harmony rules, create a new "
                                         "Talvo object, create your harmony rules, and save it";
    static constexpr char kAskName[] = "Enter name of harmony rules:";
    static constexpr char kAskOverride[] = "There is already a harmony set with this name. Do you want to override it?";
    static void FromScore(an_chordset& set, const ScoreContent& score) { set.FromScore(score); }
    static void ToScore(const an_chordset& set, Partitura& score) { set.ToScore(score); }
    static std::unique_ptr<an_node> Load(ContainerId id) { return LoadChordSet(id); }
};

template <>
struct RuleSetTexts<an_rewritrule> {
    static constexpr RuleSetKind kKind = RuleSetKind::Rewriting;
    static constexpr char kHowToMake[] = "Not implemented yet; To create a new rewriting rule, create a new Talvo "
                                         "object, create your rewriting rule, and save it";
    static constexpr char kAskName[] = "Enter name of rewriting rules:";
    static constexpr char kAskOverride[] =
        "There is already a rewriting rule with this name. Do you want to override it?";
    static void FromScore(an_rewritrule& set, const ScoreContent& score) { set.RulesFromScore(score); }
    static void ToScore(const an_rewritrule& set, Partitura& score) { set.RulesToScore(score); }
    static std::unique_ptr<an_node> Load(ContainerId id) { return LoadRuleSet(id); }
};

/// Calls `use` with the stored set that the user chooses.
template <class Set, class Action>
void WithChosenSet(AnalysisWindow& window, Action use)
{
    const std::optional<ContainerId> chosen = window.ChooseRuleSet(RuleSetTexts<Set>::kKind);
    // A cancelled choice, a set that does not load and a node of another type all end as a null
    // pointer, and `use` is then not called. The loaded node is freed on return, so `use` must not
    // keep a reference to the set.
    const std::unique_ptr<an_node> loaded = chosen ? RuleSetTexts<Set>::Load(*chosen) : nullptr;
    if (auto* set = dynamic_cast<Set*>(loaded.get()))
        use(*set);
}

template <class Set>
void LoadSet(AnalysisWindow& window)
{
    WithChosenSet<Set>(window, [&](const Set& set) {
        RuleSetTexts<Set>::ToScore(set, window.GetScore());
        ScoreChanged(window);
    });
}

template <class Set>
void SaveSet()
{
    Set set;
    do {
        const auto name = Use<Prompts>().AskText(RuleSetTexts<Set>::kAskName, "Input Text", "", BoxOwner::ActiveWindow);
        if (!name)
            return;
        // The name goes into the set first because IsNameTaken looks it up there. An empty name is
        // asked for again without a message, and a taken one is asked for again unless the user
        // agrees to override; only cancelling leaves the loop otherwise.
        set.SetName(*name);
    } while (set.GetName().empty() || (IsNameTaken(set) && !AskOkCancel(RuleSetTexts<Set>::kAskOverride, "")));

    // The score is read only once the name is settled, so a cancelled save does no work on it.
    RuleSetTexts<Set>::FromScore(set, CurPartitura());
    if (!set.Save())
        MessageBox("The rules could not be stored in the database.", "Message", Icon::Error);
}

void ApplyChosenRules(AnalysisWindow& window)
{
    // The output part belongs to the rules, so it is copied into a new part of the score while
    // they are still alive. Rules that produce no output add no part.
    WithChosenSet<an_rewritrule>(window, [&](an_rewritrule& rules) {
        Write(window, [&](const an_score& score) {
            rules.ApplyRules(score);
            if (const an_part* output = rules.GetOutputPart())
                WriteToSpartito(*output, NewSpartitoLike(Kind::CViolino));
        });
    });
}

}  // namespace

void OnAnalysisCommand(AnalysisCommand command, AnalysisWindow& window)
{
    using enum AnalysisCommand;
    switch (command) {
    case SearchText: return SearchScore(window, QueryDialog::Text, kCriterionKinds);
    case SearchMelody: return SearchScore(window, QueryDialog::Melody, kCriterionKinds);
    case SearchRhythm: return SearchScore(window, QueryDialog::Rhythm, kRhythmKinds);
    case SearchHarmonicPattern: return MessageBox("Not implemented yet");

    case Reduction: return Write(window, OutputReduction);
    case FiguredBass: return Write(window, OutputFiguredBass);
    case Tonalities: return Write(window, OutputTonalities);
    case Motives: return Write(window, [](const an_score& score) { OutputMotivePart(score, kMotiveKinds); });
    case ParticularMotives: return FindParticularMotives(window);
    case EnharmonicSpelling: OutputRespelledParts(); return ScoreChanged(window);
    case AddEmptyPart: NewSpartitoLike(Kind::CViolino); return ScoreChanged(window);

    case NewHarmonyRules: return MessageBox(RuleSetTexts<an_chordset>::kHowToMake);
    case LoadHarmonyRules: return LoadSet<an_chordset>(window);
    case SaveHarmonyRules:
    case SaveHarmonyRulesAs: return SaveSet<an_chordset>();
    case SetDefaultHarmonyRules:
        // The chosen set is freed when this command ends; the table builds chords of its own from
        // it and does not need it afterwards.
        return WithChosenSet<an_chordset>(window, [](const auto& set) { Use<ChordTable>().SetCurrentChordSet(set); });

    case NewRewritingRules: return MessageBox(RuleSetTexts<an_rewritrule>::kHowToMake);
    case LoadRewritingRules: return LoadSet<an_rewritrule>(window);
    case SaveRewritingRulesAs: return SaveSet<an_rewritrule>();
    case ApplyRewritingRules: return ApplyChosenRules(window);

    case ExportTNF:
        // The identifier is checked before the costly analysis. The call is qualified because the
        // `using enum` above makes plain ExportTNF mean the enumerator.
        if (const auto objectId = window.GetObjectId())
            analysis::ExportTNF(*BuildFromScore(), *objectId);
        return;
    case DatabaseMelody: return SearchDatabase(window, QueryDialog::Melody, kMelodyKinds);
    case DatabaseRhythm: return SearchDatabase(window, QueryDialog::Rhythm, kRhythmKinds);
    // The temporary score owns the voices and lives until the search returns, so their pointers
    // stay valid throughout.
    case DatabaseGeneral: return SearchDatabase(window, BuildFromScore()->GetVoices(), kCriterionKinds);
    case DatabaseParticular: return SearchDatabaseByChosenKinds(window);

    case SaveRewritingRules:
    case HarmonyRulesMenu:
    case RewritingRulesMenu:
    case DatabaseMenu: return;
    }
}

}  // namespace partora::analysis
