/*
 * Decides whether the conditions of a rule hold in the score. MakeCondition finds the kTests row
 * for a subject and a property and keeps a pointer to it; RuskaEvaluate later calls the function
 * of that row with a Situation. A test that needs a figure, measure, mark or priority list that
 * the Situation lacks fails, while comparisons take their numbers from RuskaMeasure. Rows cover
 * runs of properties, so the order of the Token values matters.
 */
#include "textformat/ruska/conditions.h"

#include "core/score/battuta.h"
#include "textformat/ruska/trace.h"

#include <algorithm>
#include <iterator>

namespace partora::ruska {
namespace {

using enum Token;

// The kind is checked before the cast, so null and figures of other kinds give null. `Class` has
// to be the class that `kind` stands for, as the compiler cannot check the pair.
template <class Class>
const Class* As(Kind kind, const Figura* figure)
{
    return figure && figure->GetKind() == kind ? static_cast<const Class*>(figure) : nullptr;
}

const Nota* AsNote(const Figura* figure)
{
    return figure && figure->IsNota() ? static_cast<const Nota*>(figure) : nullptr;
}

bool Compares(const RuskaCondition& condition, const Situation& at)
{
    const auto& [first, sign, second, comparison, threshold] = condition.comparison;
    const float other = RuskaMeasure(second, at.figure);
    // Any sign but Minus adds. With UpperD 5, LowerD 3, Minus, Greater and threshold 1, the value
    // is 2 and the condition holds.
    const float value = RuskaMeasure(first, at.figure) + (sign == Minus ? -other : other);
    switch (comparison) {
    case Greater: return value > threshold;
    case Less: return value < threshold;
    case LessOrEqual: return value <= threshold;
    case GreaterOrEqual: return value >= threshold;
    default: return value == threshold;
    }
}

bool HasSeveralStaves(const RuskaCondition&, const Situation& at)
{
    return at.measure && at.measure->GetNumPentagrammi() > 1;
}

bool LiesInRange(const RuskaCondition& condition, const Situation& at)
{
    // "VAR" reaches 100 steps from the middle line, to either side.
    constexpr double kFarthest = 100;
    if (!at.figure || at.figure->GetKind() == Kind::Accordo)
        return false;
    const auto [low, high] = condition.range;
    const int height = at.figure->GetStaffStep() - kMiddleLineStep;
    // Both ends belong to the range. With low "VAR" and high 0, a note 3 steps below the middle
    // line passes, as -100 <= -3 <= 0.
    return height >= (low == kVar ? -kFarthest : low) && height <= (high == kVar ? kFarthest : high);
}

bool IsChord(const RuskaCondition&, const Situation& at)
{
    return As<Accordo>(Kind::Accordo, at.figure) != nullptr;
}

bool IsOnSideOfStem(const RuskaCondition& condition, const Situation& at)
{
    const Nota* note = AsNote(at.figure);
    // Other signs fail OnStem and OppositeToStem alike, so neither property is the plain negation
    // of the other. The test needs the kinds from Staccato to MartDolce to stay together in Kind.
    if (!note || !at.placed || !IsBetween(at.placed->GetKind(), Kind::Staccato, Kind::MartDolce))
        return false;
    const bool onStem = static_cast<const Indicazione*>(at.placed)->IsAbove() == (note->GetStemLength() > 0);
    return onStem == (condition.property == OnStem);
}

bool HasMeter(const RuskaCondition& condition, const Situation& at)
{
    // The two numbers of "TIME" travel in `range`: low 6 and high 8 ask for 6/8. The parts are
    // compared one by one, so 3/4 does not match that.
    return at.measure && at.measure->GetMeter().numerator == condition.range.low &&
           at.measure->GetMeter().denominator == condition.range.high;
}

bool StemPoints(const RuskaCondition& condition, const Situation& at)
{
    // The direction comes from the Situation and not from the figure's own stem, so the caller
    // must set it; left alone, it is up.
    return at.stemUp == (condition.property == StemUp);
}

bool LiesOn(const RuskaCondition& condition, const Situation& at)
{
    return at.figure && (at.figure->GetStaffStep() % 2 == 0) == (condition.property == OnLine);
}

bool IsInVoice(const RuskaCondition& condition, const Situation& at)
{
    if (!at.measure)
        return false;
    if (!at.measure->SecondLayerUsed())
        return condition.property == InSingleLayer;
    // Even layer indexes are the upper voice. Once the second layer is used, layer 2 satisfies
    // InUpperVoice and InMultiVoice, but not InLowerVoice or InSingleLayer.
    return condition.property == InMultiVoice ||
           condition.property == (at.layer % 2 == 0 ? InUpperVoice : InLowerVoice);
}

bool IsDotted(const RuskaCondition&, const Situation& at)
{
    return at.figure && at.figure->GetDots() > 0;
}

bool HasValue(const RuskaCondition& condition, const Situation& at)
{
    // The words of the values, from the breve down.
    constexpr Token kValues[] = {Breve, Whole, Half, Quarter, Eighth, Note16th, Note32nd, Note64th, Note128th};
    const Nota* note = AsNote(at.figure);
    // The distance from NBreve is the index into kValues, so both must keep the same order: a
    // quarter lies 3 further on and gives Quarter. -1 stands for a figure that is no note.
    const int value = note ? ToInt(note->GetValue()) - ToInt(Kind::NBreve) : -1;
    return value >= 0 && value < std::ssize(kValues) && condition.property == kValues[value];
}

bool IsSmall(const RuskaCondition&, const Situation& at)
{
    return at.figure && at.figure->IsSmall();
}

bool GroupRuns(const RuskaCondition& condition, const Situation& at)
{
    const auto* group = As<GruppoNote>(Kind::GruppoNote, at.figure);
    const Nota* first = group ? group->GetFirstNota() : nullptr;
    if (!first)
        return false;
    // A first note on step 9 and a last one on step 5 give 4, which is FirstUpper. Equal steps
    // give 0 and satisfy neither property.
    const int fall = first->GetStaffStep() - group->GetLastNota()->GetStaffStep();
    return condition.property == FirstUpper ? fall > 0 : fall < 0;
}

bool GroupStemsPoint(const RuskaCondition& condition, const Situation& at)
{
    const auto* group = As<GruppoNote>(Kind::GruppoNote, at.figure);
    const Nota* first = group ? group->GetFirstNota() : nullptr;
    // The first note speaks for the whole group. A stem length of 0 satisfies neither direction.
    return first && (condition.property == StemUp ? first->GetStemLength() > 0 : first->GetStemLength() < 0);
}

/// A sign that the priority list lacks comes before all others.
template <Kind kFirst, Kind kSecond>
bool Precedes(const RuskaCondition&, const Situation& at)
{
    return at.priorities && at.priorities->IndexOf(ToInt(kFirst)) < at.priorities->IndexOf(ToInt(kSecond));
}

template <Kind kSign>
bool Carries(const RuskaCondition&, const Situation& at)
{
    return at.figure && at.figure->FindSign(kSign);
}

bool HasHead(const RuskaCondition& condition, const Situation& at)
{
    const Nota* note = AsNote(at.figure);
    // Head words follow FirstHead in the order of the head kinds, so the sum is the word's token.
    return note && condition.property == FirstHead + static_cast<int>(note->GetHeadKind());
}

// clang-format off
constexpr ConditionTest kTests[] = {
    {Compares,         None,     Equal},
    {HasSeveralStaves, None,     InMultiStaff},
    {IsChord,          None,     InChord},
    {IsOnSideOfStem,   None,     OppositeToStem, OnStem},
    {HasMeter,         None,     Time},
    {LiesInRange,      Note,     OpenRange},
    {StemPoints,       Note,     StemUp, StemDown},
    {LiesOn,           Note,     OnSpace, OnLine},
    {IsInVoice,        Note,     InUpperVoice, InLowerVoice},
    {IsInVoice,        Note,     InMultiVoice},
    {IsInVoice,        Note,     InSingleLayer},
    {IsDotted,         Note,     Dotted},
    {HasValue,         Note,     Note32nd, Breve},
    {IsSmall,          Note,     Small},
    {GroupRuns,        Note,     FirstUpper, FirstLower},
    {GroupStemsPoint,  Notes,    StemUp, StemDown},
    {IsInVoice,        Notes,    InUpperVoice, InLowerVoice},
    {IsInVoice,        Notes,    InSingleLayer},
    {HasHead,          Head,     FirstHead, FirstHead + (kHeadKinds - 1)},
    {Carries<Kind::Staccato>, NoteWith, Staccato},
    {Carries<Kind::Accento>,  NoteWith, Accent},
    {Carries<Kind::Tenuto>,   NoteWith, Tenuto},
    {Precedes<Kind::Staccato, Kind::Tenuto>, Staccato, Tenuto},
    {Precedes<Kind::Tenuto, Kind::Staccato>, Tenuto,   Staccato},
};
// clang-format on

int MeasureChord(Token quantity, const Accordo& chord)
{
    switch (quantity) {
    case NumDown: return chord.CountNotesBelow();
    case NumUp: return chord.CountNotesAbove();
    // Distances have no sign: 3 steps above and 3 steps below the middle line both give 3. The
    // upper one is measured at the last note, the lower one at the first.
    case UpperD: return std::abs(chord.GetLastNota().GetStaffStep() - kMiddleLineStep);
    case LowerD: return std::abs(chord.GetFirstNota().GetStaffStep() - kMiddleLineStep);
    default: return 0;
    }
}

float MeasureGroup(Token quantity, const GruppoNote& group)
{
    switch (quantity) {
    case StaffNumber: return static_cast<float>(group.CountStaves());
    case Mean: return group.GetMean();
    case Delta: return group.GetDelta();
    case BeamDis: return group.GetBeamDistance();
    case Mhl: return group.GetMiddle();
    default: return 0;
    }
}

}  // namespace

RuskaCondition MakeCondition(Token subject, Token property)
{
    // The subject separates rows that share a property: StemUp asks the Situation after Note, but
    // the group's first note after Notes.
    const ConditionTest* found = std::ranges::find_if(kTests, [&](const ConditionTest& test) {
        return test.subject == subject && property >= test.firstProperty && property <= test.lastProperty;
    });
    // An unmatched pair gives a null test, which RuskaEvaluate counts as not held. Otherwise the
    // pointer leads into a constant table and stays valid.
    return {found == std::end(kTests) ? nullptr : found, property};
}

bool RuskaEvaluate(const RuskaCondition& condition, const Situation& situation, std::string* trace)
{
    const bool held = condition.test && condition.test->holds(condition, situation);
    // The line is appended, also for a condition that fails, so one string can collect several
    // conditions.
    if (trace)
        *trace += TraceCondition(condition, held, situation);
    return held;
}

Token GetAskedHead(const RuskaCondition& condition)
{
    // The address of the test function tells a head condition from the others.
    return condition.test && condition.test->holds == HasHead ? condition.property : Token::None;
}

Token GetHeadWord(const Situation& situation)
{
    const Nota* note = AsNote(situation.figure);
    return note ? FirstHead + static_cast<int>(note->GetHeadKind()) : Token::None;
}

float RuskaMeasure(Token quantity, const Figura* figure)
{
    if (quantity == StaffLines) {
        const Battuta* measure = figure ? figure->GetBattuta() : nullptr;
        // Without a measure, a default Pentagramma supplies the count. A negative staff index is
        // read as staff 0.
        return static_cast<float>(
            (measure ? measure->GetStaff(std::max(figure->GetStaff(), 0)) : Pentagramma()).GetLines());
    }
    if (quantity == OnStaffNumber && figure)
        return static_cast<float>(figure->GetStaff());
    // UpperD and LowerD need a first and a last note, so an empty chord is passed over here and
    // ends at 0 below.
    if (const auto* chord = As<Accordo>(Kind::Accordo, figure); chord && !chord->GetMembers().IsEmpty())
        return static_cast<float>(MeasureChord(quantity, *chord));
    const auto* group = As<GruppoNote>(Kind::GruppoNote, figure);
    return group ? MeasureGroup(quantity, *group) : 0;
}

}  // namespace partora::ruska
