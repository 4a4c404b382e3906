/*
 * Builds the texts of the rule trace by putting conditions to a situation and spelling out the
 * answers. StateDump asks RuskaEvaluate one condition after another and collects the answers, its
 * sections running in the order in which Make calls them. TraceCondition gets a condition whose
 * answer is already known and only words it. Both go through Describe, so a condition reads the
 * same in the dump and in the trace. Many questions are left out when the situation lacks the
 * measure, figure or placed object that they need.
 */
#include "textformat/ruska/trace.h"

#include "base/text.h"
#include "core/score/battuta.h"
#include "core/view_state.h"
#include "symbols/editing_options.h"

namespace partora::ruska {
namespace {

using enum Token;

std::string Spell(Token token)
{
    if (token == StaffNumber)
        return "STAFFSPAN";
    return token == Equal ? "==" : ReplaceAll(GetWord(token), "_HEAD", "");
}

// kVar has to be caught before the cast. Other bounds lose their fraction: 2.7 reads "2".
std::string SpellBound(double bound)
{
    return bound == kVar ? "VAR" : std::to_string(static_cast<int>(bound));
}

// The condition must have its test, since the subject is read through it at once. Each text brings
// its own line break, so callers append none.
std::string Describe(const RuskaCondition& condition)
{
    const Token subject = condition.test->subject;
    const auto [low, high] = condition.range;
    const auto& [first, sign, second, comparison, threshold] = condition.comparison;
    switch (condition.property) {
    case Equal: return Spell(first) + Spell(sign) + Spell(second) + Spell(comparison) + Format("%f\n", threshold);
    case OpenRange: return Format("NOTE[%s;%s]\n", SpellBound(low), SpellBound(high));
    case Time: return Format("TIME=%d;%d\n", static_cast<int>(low), static_cast<int>(high));
    default:
        // Staccato and Tenuto as subjects get the word of Preceed before the property:
        // Add(Staccato, {Tenuto}) spells Staccato, Preceed and Tenuto in a row.
        return Spell(subject) + (subject == Staccato || subject == Tenuto ? Spell(Preceed) : "") +
               Spell(condition.property) + " \n";
    }
}

// Keeps a reference to the situation, so it must not outlive it. m_text only grows: a second Make
// would append every section again, which is why RuskaStateDump uses a fresh object for each dump.
class StateDump {
public:
    explicit StateDump(const Situation& at) : m_at(at) {}

    std::string Make();

private:
    bool Is(Kind kind) const { return m_at.figure && m_at.figure->GetKind() == kind; }
    /// A group's lines of its notes need a first and a last note, a chord's lines of its notes any note at all.
    bool IsGroupOfNotes() const
    {
        // Is guards the cast: it is false without a figure and for any other kind.
        return Is(Kind::GruppoNote) && static_cast<const GruppoNote*>(m_at.figure)->GetFirstNota();
    }
    bool IsChordOfNotes() const { return Is(Kind::Accordo) && !m_at.figure->GetMembers().IsEmpty(); }
    void AddAnswer(bool yes, const std::string& line) { m_text += (yes ? "YES     " : "NO      ") + line; }
    void Add(Token subject, std::initializer_list<Token> properties);
    void AddValues(const char* format, std::initializer_list<Token> quantities);
    void AddSurroundings();
    void AddSide();
    void AddVoices(const char* subject);
    void AddPosition();
    void AddGroupAndValue();
    void AddQuantities();

    const Situation& m_at;
    std::string m_text = "State   Token \n------------------------------\n";
};

// Describe reads through the condition's test, so list only pairs for which MakeCondition supplies
// one.
void StateDump::Add(Token subject, std::initializer_list<Token> properties)
{
    for (const Token property : properties) {
        const RuskaCondition condition = MakeCondition(subject, property);
        AddAnswer(RuskaEvaluate(condition, m_at), Describe(condition));
    }
}

// The format must take one floating-point value and end the line. Callers check the kind of the
// figure first.
void StateDump::AddValues(const char* format, std::initializer_list<Token> quantities)
{
    for (const Token quantity : quantities)
        m_text += "        " + Spell(quantity) + Format(format, RuskaMeasure(quantity, m_at.figure));
}

void StateDump::AddSurroundings()
{
    if (m_at.measure) {
        Add(Note, {InSingleLayer, InMultiVoice});
        const bool multiStaff = RuskaEvaluate(MakeCondition(None, InMultiStaff), m_at);
        m_text += multiStaff ? "YES\t INMULTISTAFF \n" : "NO      INMULTISTAFF \n";
    }
    if (m_at.figure)
        Add(None, {InChord});
    if (m_at.placed)
        AddSide();
}

/// The state tells the side of every sign from the articulations to the declared symbols, where the conditions know
/// only the articulations.
void StateDump::AddSide()
{
    const Kind kind = m_at.placed->GetKind();
    const Nota* note = m_at.figure && m_at.figure->IsNota() ? static_cast<const Nota*>(m_at.figure) : nullptr;
    if (kind == Kind::None) {
        m_text += "NA      OPPOSITETOSTEM \nNA      ONSTEM \n";
    } else if (note && IsBetween(kind, Kind::Staccato, Kind::EspGenerica)) {
        // A positive stem length counts as up, zero or less as down. A sign above a note with stem
        // length 3.5 is on the stem, and so is one below a note with length -3.5; a sign above the
        // latter is opposite.
        const bool onStem = static_cast<const Indicazione*>(m_at.placed)->IsAbove() == (note->GetStemLength() > 0);
        AddAnswer(!onStem, "OPPOSITETOSTEM \n");
        AddAnswer(onStem, "ONSTEM \n");
    } else {
        Add(None, {OppositeToStem, OnStem});
    }
}

/// The state names the first two voices only, where a condition takes every even or odd one.
void StateDump::AddVoices(const char* subject)
{
    // The measure must be there, which callers check. With a second layer in use, layer 0 answers
    // YES to upper and layer 1 to lower; without one, or for layer 2, both lines say NO.
    const bool second = m_at.measure->SecondLayerUsed();
    AddAnswer(second && m_at.layer == 0, Format("%sINMULTIVOICEUPPER \n", subject));
    AddAnswer(second && m_at.layer == 1, Format("%sINMULTIVOICELOWER \n", subject));
}

void StateDump::AddPosition()
{
    const bool isNote = m_at.figure && !Is(Kind::GruppoNote);
    if (isNote)
        Add(NoteWith, {Staccato, Accent, Tenuto});
    // A chord has no single height to show. The number counts from the middle line: a staff step
    // two above kMiddleLineStep gives 2, one below it gives -1.
    if (isNote && !Is(Kind::Accordo))
        m_text += Format("        NOTE [%d]\n", m_at.figure->GetStaffStep() - kMiddleLineStep);
    if (m_at.measure)
        AddVoices("NOTE");
    Add(Note, {StemUp, StemDown});
    if (isNote)
        Add(Note, {OnSpace, OnLine, Dotted});
}

void StateDump::AddGroupAndValue()
{
    if (m_at.measure) {
        Add(Notes, {InSingleLayer});
        AddVoices("NOTES");
    }
    if (IsGroupOfNotes())
        Add(Notes, {StemUp, StemDown});
    if (m_at.figure)
        Add(Note, {Note32nd, Note64th, Note128th, Eighth, Quarter, Half, Whole, Breve, Small, Note16th});
    if (IsGroupOfNotes())
        Add(Note, {FirstUpper, FirstLower});
    Add(Staccato, {Tenuto});
    Add(Tenuto, {Staccato});
}

void StateDump::AddQuantities()
{
    if (m_at.measure)
        m_text +=
            Format("        TIME=%d;%d\n", m_at.measure->GetMeter().numerator, m_at.measure->GetMeter().denominator);
    if (IsChordOfNotes()) {
        AddValues("=%.0f\n", {UpperD, LowerD});
        // 99 is what a count holds for none.
        for (const Token count : {NumUp, NumDown}) {
            const float value = RuskaMeasure(count, m_at.figure);
            m_text += "        " + Spell(count) + Format("=%.0f\n", value == kNotGiven ? 0 : value);
        }
    }
    // The lines below cast the figure to GruppoNote, so any other kind, or no figure, has to leave
    // here. Chords have had their lines by then.
    if (!Is(Kind::GruppoNote))
        return;
    AddValues("=%f\n", {Mean, Mhl, Delta, BeamDis});
    if (m_at.measure) {
        const GroupStems stems = static_cast<const GruppoNote*>(m_at.figure)->GetStemDir();
        m_text += stems == GroupStems::Staff12 ? "YES\t BEAM12 \n" : "NO      BEAM12 \n";
        AddAnswer(stems == GroupStems::Staff23, "BEAM23 \n");
    }
}

std::string StateDump::Make()
{
    AddSurroundings();
    AddPosition();
    AddGroupAndValue();
    AddQuantities();
    // Adding to FirstHead reaches each head only while the head tokens stand in one unbroken run
    // of kHeadKinds. Without a figure the loop never starts.
    for (int head = 0; m_at.figure && head < kHeadKinds; ++head)
        Add(Head, {FirstHead + head});
    return m_text;
}

}  // namespace

bool IsRuleDebugging()
{
    // A view whose tracing has passed on to insertion (Running) no longer counts.
    return Options().RuskaInsertionDebug || CurView().RuskaDebugMode == RuskaDebugMode::Armed;
}

std::string TraceCondition(const RuskaCondition& condition, bool held, const Situation& situation)
{
    const bool isRange = condition.property == OpenRange;
    // Asked before anything else, so a chord gets an empty text whether the range held or not,
    // even while debugging.
    if (isRange && situation.figure && situation.figure->GetKind() == Kind::Accordo)
        return {};
    const char* answer = held ? "  verified: " : "  failed  : ";
    // A missing test must return here, before Describe reads through it. A range from -2 to 3 that
    // held gives "  verified: NOTE[-2;3]" and a line break while debugging, otherwise just "
    // verified: " with no line break.
    if (!condition.test || (isRange && !IsRuleDebugging()))
        return answer;
    return answer + Describe(condition);
}

std::string RuskaStateDump(const Situation& situation)
{
    return StateDump(situation).Make();
}

}  // namespace partora::ruska
