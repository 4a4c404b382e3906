/*
 * Decides how to write a note that enters while an earlier one still sounds. `ResolveOverlap`
 * first lets through a note that clearly outlasts the earlier one, then has `EntryOf` name the
 * moment of entry and takes the first row of the table that fits values, entry and condition. An
 * action that needs a tie is turned into a drop when the earlier figure is a chord. Nothing is
 * kept between calls: the answer rests on the overlap and the grid alone.
 */
#include "midi/import/overlap_rules.h"

namespace partora {
namespace {

using enum Value;
using Type = OverlapAction::Type;

/// When the later note enters, as a set.
enum Entry : unsigned {
    Early = 1,   ///< in the first half of the earlier
    Middle = 2,  ///< in its second half, but a dotted sixteenth or more before its end
    Late = 4,    ///< about a sixteenth before its end
    Barely = 8,  ///< about a thirty-second before its end
    NearEnd = Late | Barely,
    SecondHalf = Middle | NearEnd,
    Anywhere = Early | SecondHalf,
};

// A further test that a row can ask for, carried out by `Holds`. The bounds on the space are
// exclusive, except for `SpaceUpTo16th`, which takes in the sixteenth itself.
enum class If {
    Always,
    Single,
    SpaceBelowSmallGap,
    SpaceUpTo16th,
    SingleAndSpaceBelowDotted16th,
    SpaceBelowEighth,
    Chord
};

// The range of the later value includes both ends and relies on `Value` rising with length. Rows
// overlap, so their order matters: `SecondHalf` contains `Barely`, and a row for `Barely` alone
// has to stand above it to have effect. In the same way a row with a condition stands above the
// general one that catches the remaining cases.
struct Rule {
    Value earlier;
    Value shortestLater;
    Value longestLater;
    unsigned entry;
    OverlapAction action;
    If condition = If::Always;
};

// These three name no values, so `MakesTie` is false for them and they also hold when the earlier
// figure is a chord.
constexpr OverlapAction kPlace{Type::Place};
constexpr OverlapAction kAfter{Type::After};
constexpr OverlapAction kChord{Type::Chord};

constexpr OverlapAction AfterShortened(Value earlier)
{
    return {Type::After, earlier};
}

// Sets a value for the later note alone. Although this fills `own`, it makes no tie, which is why
// `MakesTie` looks at the type too.
constexpr OverlapAction AfterAs(Value own)
{
    return {Type::After, {}, {}, own};
}

// With `tiedOn`, the two values add up to the later note in each row of the table: a quarter over
// an eighth is an eighth tied to an eighth. Without it there is no tie.
constexpr OverlapAction ChordOf(Value value, std::optional<Value> tiedOn = {})
{
    return {Type::Chord, value, {}, tiedOn};
}

// The earlier note is split in two tied values, which in each row add up to its length: a dotted
// eighth becomes a sixteenth and an eighth. The later note goes with the first of them.
constexpr OverlapAction JoinFirst(Value first, Value second)
{
    return {Type::JoinFirst, first, second};
}

// Split as in `JoinFirst`, but the later note goes with the second value. If it lasts longer,
// `tiedOn` holds the rest: a half that enters over a quarter gets the quarter's second eighth and
// a dotted quarter.
constexpr OverlapAction JoinSecond(Value first, Value second, std::optional<Value> tiedOn = {})
{
    return {Type::JoinSecond, first, second, tiedOn};
}

// The first rule that applies holds; when none does, the later note is dropped.
// clang-format off
constexpr Rule kRules[] = {
    // earlier     later: from    to             enters           action
    {N16th,        DottedEighth,  DottedEighth,  Anywhere,        ChordOf(N16th, Eighth), If::SpaceBelowEighth},
    {N16th,        DottedEighth,  DottedEighth,  Anywhere,        kPlace},
    {N16th,        N32nd,         Quarter,       SecondHalf,      kAfter},
    {N16th,        N16th,         Dotted16th,    Early,           kChord},
    {N16th,        Eighth,        Eighth,        Early,           ChordOf(N16th, N16th)},
    {N16th,        Quarter,       Quarter,       Early,           kAfter},

    {Dotted16th,   N16th,         N16th,         SecondHalf,      AfterShortened(N16th), If::SpaceBelowSmallGap},
    {Dotted16th,   Eighth,        Eighth,        Late,            AfterShortened(N16th)},
    {Dotted16th,   N32nd,         Eighth,        SecondHalf,      kAfter},
    {Dotted16th,   Eighth,        Eighth,        Early,           ChordOf(Eighth), If::Single},
    {Dotted16th,   N16th,         Eighth,        Early,           kChord},
    {Dotted16th,   DottedEighth,  Quarter,       Anywhere,        AfterShortened(N16th), If::SingleAndSpaceBelowDotted16th},
    {Dotted16th,   DottedEighth,  Quarter,       Anywhere,        kAfter},

    {Eighth,       N32nd,         DottedQuarter, Barely,          kAfter},
    {Eighth,       N16th,         Eighth,        Middle,          kAfter},
    {Eighth,       DottedEighth,  Quarter,       Middle,          kPlace},
    {Eighth,       N16th,         Dotted16th,    Late,            JoinSecond(N16th, N16th)},
    {Eighth,       Eighth,        Eighth,        Late,            JoinSecond(N16th, N16th, N16th)},
    {Eighth,       DottedEighth,  DottedEighth,  Late,            JoinSecond(N16th, N16th, Eighth)},
    {Eighth,       Quarter,       Quarter,       Late,            JoinSecond(N16th, N16th, DottedEighth)},
    {Eighth,       N16th,         N16th,         Early,           JoinFirst(N16th, N16th)},
    {Eighth,       Dotted16th,    Eighth,        Early,           kChord},
    {Eighth,       Quarter,       Quarter,       Early,           ChordOf(Eighth, Eighth)},
    {Eighth,       DottedQuarter, DottedQuarter, Early,           ChordOf(Eighth, Quarter)},

    {DottedEighth, N32nd,         Quarter,       Barely,          kAfter},
    {DottedEighth, DottedQuarter, DottedQuarter, SecondHalf,      kAfter},
    {DottedEighth, N16th,         Dotted16th,    SecondHalf,      JoinSecond(Eighth, N16th)},
    {DottedEighth, Eighth,        Eighth,        SecondHalf,      JoinSecond(N16th, Eighth)},
    {DottedEighth, DottedEighth,  DottedEighth,  SecondHalf,      JoinSecond(Eighth, N16th, Eighth)},
    {DottedEighth, N16th,         Dotted16th,    Early,           JoinFirst(N16th, Eighth)},
    {DottedEighth, Eighth,        Eighth,        Early,           JoinFirst(Eighth, N16th)},
    {DottedEighth, DottedEighth,  DottedEighth,  Early,           kChord},
    {DottedEighth, Quarter,       Quarter,       Early,           ChordOf(Quarter)},
    {DottedEighth, DottedQuarter, DottedQuarter, Early,           ChordOf(Eighth, Quarter)},

    {Quarter,      Dotted16th,    Dotted16th,    Barely,          AfterAs(N16th), If::SpaceUpTo16th},
    {Quarter,      N32nd,         Dotted16th,    Barely,          kAfter},
    {Quarter,      N16th,         Dotted16th,    Late,            JoinSecond(DottedEighth, N16th)},
    {Quarter,      N16th,         Dotted16th,    Early,           JoinFirst(N16th, DottedEighth)},
    {Quarter,      Eighth,        Half,          NearEnd,         kAfter},
    {Quarter,      Eighth,        Eighth,        Middle,          JoinSecond(Eighth, Eighth)},
    {Quarter,      Eighth,        Eighth,        Early,           JoinFirst(Eighth, Eighth)},
    {Quarter,      DottedEighth,  DottedEighth,  Middle,          JoinSecond(Eighth, Eighth, N16th)},
    {Quarter,      DottedEighth,  DottedEighth,  Early,           JoinFirst(DottedEighth, N16th)},
    {Quarter,      Quarter,       Quarter,       Early | Middle,  JoinSecond(Eighth, Eighth, Eighth)},
    {Quarter,      DottedQuarter, DottedQuarter, Middle,          AfterAs(Quarter), If::Chord},
    {Quarter,      DottedQuarter, DottedQuarter, Early | Middle,  JoinSecond(Eighth, Eighth, Quarter)},
    {Quarter,      Half,          Half,          Middle,          JoinSecond(Eighth, Eighth, DottedQuarter)},
    {Quarter,      Half,          Half,          Early,           ChordOf(Quarter, Quarter)},

    {Half,         N32nd,         Dotted16th,    Barely,          kAfter},
    {Half,         Half,          Half,          NearEnd,         kPlace},
    {Half,         Half,          Half,          Early | Middle,  JoinSecond(Quarter, Quarter, Quarter)},
};
// clang-format on

Entry EntryOf(const Overlap& overlap, const Quantiser& grid)
{
    // More than half of the earlier note is still to sound, so the later one came in its first
    // half; exactly half counts as the second. This test comes first, so in a short note an
    // overlap below a dotted sixteenth can still be early. In a quarter of 480 ticks, an overlap
    // of 300 is `Early` and one of 240 is `Middle`, as it is not below a dotted sixteenth of 180.
    if (2 * overlap.ticks > grid.Length(overlap.earlier))
        return Early;
    if (overlap.ticks <= grid.SmallGap())
        return Barely;
    return overlap.ticks < grid.Length(Dotted16th) ? Late : Middle;
}

bool Holds(If condition, const Overlap& overlap, const Quantiser& grid)
{
    switch (condition) {
    case If::Always: return true;
    case If::Single: return !overlap.earlierIsChord;
    case If::Chord: return overlap.earlierIsChord;
    case If::SpaceBelowSmallGap: return overlap.space < grid.SmallGap();
    case If::SpaceUpTo16th: return overlap.space <= grid.Length(N16th);
    case If::SingleAndSpaceBelowDotted16th: return !overlap.earlierIsChord && overlap.space < grid.Length(Dotted16th);
    case If::SpaceBelowEighth: return overlap.space < grid.Length(Eighth);
    }
    // Reached only by a value outside the enumeration; each named condition returns above.
    return false;
}

/// A much longer note is simply written after a short one.
bool OutlastsEarlier(const Overlap& overlap)
{
    // Holds whatever the later note is, which is why the table has no rows for an earlier
    // thirty-second or shorter.
    if (overlap.earlier <= N32nd)
        return true;
    // This answer is final: a long note over a dotted quarter is not tested further here and goes
    // on to the table.
    if (overlap.laterIsLong)
        return overlap.earlier <= Quarter || overlap.earlier == Half;
    if (overlap.earlier <= Dotted16th)
        return overlap.later > Quarter;
    // The limits meet the table, whose rows for an earlier eighth or dotted eighth go up to a
    // dotted quarter: a half over an eighth is placed at once, a dotted quarter over it is looked
    // up.
    return overlap.earlier <= DottedEighth && overlap.later > DottedQuarter;
}

// True when the action needs a tie: a second value means that the earlier note is split, and an
// `own` value on a chord means that the later note is tied on.
bool MakesTie(const OverlapAction& action)
{
    return action.second || (action.type == Type::Chord && action.own);
}

}  // namespace

OverlapAction ResolveOverlap(const Overlap& overlap, const Quantiser& grid)
{
    if (OutlastsEarlier(overlap))
        return kPlace;
    const Entry entry = EntryOf(overlap, grid);
    // An eighth that enters a quarter of 480 ticks with 360 left is `Early`; it passes over the
    // `NearEnd` and `Middle` rows and stops at `JoinFirst(Eighth, Eighth)`. If the quarter is a
    // chord, that tie makes it a drop, and the search does not go on to later rows. A chord that
    // should be treated otherwise needs its own row above, as `If::Chord` does for a dotted
    // quarter.
    for (const Rule& rule : kRules) {
        if (rule.earlier == overlap.earlier && overlap.later >= rule.shortestLater &&
            overlap.later <= rule.longestLater && (rule.entry & entry) && Holds(rule.condition, overlap, grid))
            return overlap.earlierIsChord && MakesTie(rule.action) ? OverlapAction{} : rule.action;
    }
    // An earlier dotted quarter has no row at all, so any note that overlaps it ends here.
    return {};
}

}  // namespace partora
