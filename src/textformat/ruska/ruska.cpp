/*
 * Answers the questions of the layout about direction, length, slope, glyph and offset from the
 * loaded rules. A query forms a key and a `Situation`, and passes them through `LookupSide` to the
 * immediate table or through `LookupPosition` to the position table. `RuleTable::Lookup` returns
 * the first action whose conditions all hold, and the query turns it into a value. Without such an
 * action it gives a neutral answer: down, zero, false or nothing. While rules are debugged,
 * look-ups also gather a trace, and for the position table a mark on the placed object decides
 * whether it is shown.
 */
#include "textformat/ruska/ruska.h"

#include "base/prompts.h"
#include "core/score/battuta.h"
#include "textformat/ruska/trace.h"

#include <algorithm>

namespace partora {

using namespace ruska;

namespace {

/// A rule without conditions never applies.
bool Applies(const RuskaRule& rule, const Situation& at, std::string* trace)
{
    // Written before the conditions are looked at, so that a rule without any shows up as tried.
    if (trace)
        *trace += "Checking Rule: " + rule.action.name + " \n";
    // `all_of` is true for an empty list, hence the separate test. It stops at the first condition
    // that fails, and the trace ends there too.
    return !rule.conditions.empty() && std::ranges::all_of(rule.conditions, [&](const RuskaCondition& condition) {
        return RuskaEvaluate(condition, at, trace);
    });
}

/// Every rule of the target in turn, each telling in `trace` how it fared.
const RuskaAction* FindAction(const RuleTable& table, Token key, const Situation& at, std::string* trace)
{
    if (const auto rules = table.find(key); rules != table.end()) {
        for (const RuskaRule& rule : rules->second) {
            if (Applies(rule, at, trace))
                return &rule.action;
        }
    }
    return nullptr;
}

/// Only the rules that the figure's head allows: a long list of head rules costs no more than those of its head.
const RuskaAction* FindAction(const RuleTable& table, Token key, const Situation& at)
{
    const auto rules = table.find(key);
    if (rules == table.end())
        return nullptr;
    auto places = table.heads.find({key, GetHeadWord(at)});
    // A head that no rule of the list asks for has no entry, and the rules that ask for none serve
    // it.
    if (places == table.heads.end())
        places = table.heads.find({key, Token::None});
    // A table without an index is searched in full.
    if (places == table.heads.end())
        return FindAction(table, key, at, nullptr);
    // The places ascend, so the first hit is also the first in the order of trial.
    for (const std::size_t place : places->second) {
        const RuskaRule& rule = rules->second[place];
        if (Applies(rule, at, nullptr))
            return &rule.action;
    }
    return nullptr;
}

Token GetGroupKey(Glyph symbol)
{
    const int group = static_cast<int>(symbol.font) - static_cast<int>(FontSlot::FirstDeclared);
    // A font below the declared slots gives `None`. The parser files no rule under that key, so
    // the look-up finds nothing.
    return group < 0 ? Token::None : Token::FirstGroup + group;
}

float GetLengthToMiddleLine(const Figura& figure)
{
    constexpr float kUsualStem = 3.5F * kStaffSpace;
    const auto distance = [](const Figura* note) {
        return static_cast<float>(kStaffStep * std::abs(note->GetStaffStep() - kMiddleLineStep));
    };
    const Lista<Figura>& notes = figure.GetMembers();
    if (notes.IsEmpty())
        return distance(&figure);
    // The nearer end of the chord counts: with the first note 6 steps from the middle line and the
    // last 2, the length is that of 2 steps. Inner notes are not asked.
    if (notes.GetFirst()->GetStaff() == notes.GetLast()->GetStaff())
        return std::min(distance(notes.GetFirst()), distance(notes.GetLast()));
    InfoBox("RUSKA: STEMHEIGHT rule cannot be used for multistaff chords.\nusing 3.5 stem instead");
    return kUsualStem;
}

/// That of the line from the first note to the last, kept within the range. A level line counts as falling.
float GetBeamSlope(const GruppoNote& group, Range range)
{
    const Nota* first = group.GetFirstNota();
    const GPoint run = first ? group.GetLastNota()->GetPos() - first->GetPos() : GPoint();
    // Covers a group without notes as well, whose run stays at zero, and keeps the division below
    // from a zero divisor.
    if (run.x == 0)
        return 0;
    const double slope = static_cast<double>(run.y) / run.x;
    // With a range of 0.1 to 0.5, a slope of 0.8 gives 0.5, and both -0.02 and 0 give -0.1. Unlike
    // `std::clamp`, this is defined even if the ends are reversed.
    const double steepness = std::abs(slope) < range.low ? range.low : std::min(std::abs(slope), range.high);
    return static_cast<float>(slope > 0 ? steepness : -steepness);
}

}  // namespace

namespace ruska {

const RuskaAction* RuleTable::Lookup(Token key, const Situation& asked, bool debug, const char* label) const
{
    // The immediate rules decide before the stem is known, so to them it points up.
    Situation at = asked;
    at.stemUp = at.stemUp || m_asked == Asked::WhenMade;
    // Objects are laid out again and again, so the position table shows a trace just for a marked
    // one; `debug` alone suffices for the immediate table, where `placed` may be null.
    const bool tracing = debug && (m_asked == Asked::WhenMade || (at.placed && at.placed->IsTraced()));
    if (!tracing)
        return FindAction(*this, key, at);
    // One mark buys one trace, so a further look-up for the object stays silent until it is marked
    // again.
    if (m_asked == Asked::AtEachLayout)
        at.placed->SetTraced(false);
    std::string trace;
    const RuskaAction* action = FindAction(*this, key, at, &trace);
    trace += action ? "Applied Rule: " + action->name : "No rule found!";
    Use<RuleDebugger>().RunDebugRuskaDlg(label, trace, RuskaStateDump(at));
    return action;
}

}  // namespace ruska

Situation Ruska::Describe(const Figura& figure, const DrawObject* placed, bool stemUp) const
{
    // Holds addresses, not copies, so the situation must not outlive the figure or this object's
    // rules.
    return {&figure, figure.GetBattuta(), placed, figure.GetLayerIndex(), stemUp, &m_rules.priorities};
}

RuleDirection Ruska::LookupSide(Token key, const Figura& figure) const
{
    const Situation at = Describe(figure);
    const RuskaAction* action = m_rules.RuskaImmTable.Lookup(key, at, IsRuleDebugging(), "UP/DOWN");
    const auto* note = figure.IsNota() ? static_cast<const Nota*>(&figure) : nullptr;
    const auto upIf = [](bool up) { return up ? RuleDirection::Up : RuleDirection::Down; };
    switch (action ? action->position : Token::None) {
    case Token::StemUp:
    case Token::Above: return RuleDirection::Up;
    case Token::Beam12: return RuleDirection::Beam12;
    case Token::Beam23: return RuleDirection::Beam23;
    // Anything but a note goes by its place on the staff: on or above the middle line's step means
    // up.
    case Token::OppositeToStem: return upIf(note ? !note->IsStemUp() : figure.GetStaffStep() >= kMiddleLineStep);
    // A stem length of zero, or a figure that is no note, gives down.
    case Token::OnStem: return upIf(note && note->GetStemLength() > 0);
    default: return RuleDirection::Down;
    }
}

const RuskaPosAction* Ruska::LookupPosition(Token key, const Situation& at, const char* label) const
{
    return m_rules.RuskaPosTable.Lookup(key, at, IsRuleDebugging(), label);
}

const RuskaPosAction* Ruska::LookupBeaming(const Battuta& measure, int layer, const char* label) const
{
    // The measure stands in as the placed object, and `Lookup` takes its mark away, so it is
    // marked afresh for each question.
    measure.SetTraced(IsRuleDebugging());
    return LookupPosition(Token::Measure, {nullptr, &measure, &measure, layer, true, &m_rules.priorities}, label);
}

RuleDirection Ruska::RuskaStemDir(Kind kind, const Figura& figure) const
{
    return LookupSide(RuskaKeyOfKind(kind), figure);
}

bool Ruska::RuskaGenericPlacement(Glyph symbol, const Figura& figure) const
{
    // The beam answers count as false here, as does a symbol outside the declared groups.
    return LookupSide(GetGroupKey(symbol), figure) == RuleDirection::Up;
}

float Ruska::RuskaStemLength(const Figura& figure, bool up) const
{
    // One query serves two measures: a group of notes gets a slope, another figure a length, and
    // the target of the action found tells how to read the number.
    const bool isGroup = figure.GetKind() == Kind::GruppoNote;
    const RuskaPosAction* action = LookupPosition(RuskaKeyOfKind(figure.GetKind()), Describe(figure, &figure, up),
                                                  isGroup ? "BEAM SLOPE" : "STEM LENGTH");
    switch (action ? action->target : Token::None) {
    case Token::Stem:
        return action->ReachesMiddleLine() ? GetLengthToMiddleLine(figure)
                                           : static_cast<float>(action->length * kStaffSpace);
    case Token::Beam:
        // An angle that reads as given by a range takes the range, (0, 0) when none was given.
        if (isGroup && action->angle == kAngleInRange)
            return GetBeamSlope(static_cast<const GruppoNote&>(figure), action->angleRange.value_or(Range{}));
        return static_cast<float>(action->angle);
    case Token::Measure: return static_cast<float>(action->length);
    default: return 0;
    }
}

double Ruska::RuskaAutoBeaming(const Battuta& measure, int layer) const
{
    const RuskaPosAction* action = LookupBeaming(measure, layer, "AUTO BEAMING");
    // A count of beaming units, so it is not scaled to staff spaces as a stem length is.
    return action ? action->length : 0;
}

bool Ruska::RuskaBeamTuplets(const Battuta& measure, int layer) const
{
    const RuskaPosAction* action = LookupBeaming(measure, layer, "BEAMTUPLETS");
    return action && action->TupletsInBeat();
}

int Ruska::RuskaNoteHead(const Nota& note) const
{
    const RuskaPosAction* action = LookupPosition(Token::Head, Describe(note, &note, note.IsStemUp()), "NOTE HEAD");
    // Zero means either that no rule applies or that its action names no code.
    return action ? action->code : 0;
}

std::optional<GPoint> Ruska::RuskaStemStart(const Nota& note) const
{
    const RuskaPosAction* action =
        LookupPosition(Token::StemStart, Describe(note, &note, note.IsStemUp()), "STEM START");
    if (!action)
        return std::nullopt;
    // Cut to whole numbers, not scaled: 2.7 becomes 2. An empty result keeps "no rule" apart from
    // an offset of zero.
    return GPoint{static_cast<int>(action->dx), static_cast<int>(action->dy)};
}

const RuskaPosAction* Ruska::LookupSign(const Indicazione& sign, const Nota& note, const char* label) const
{
    // Generic signs share one kind, so the group of their glyph tells them apart.
    const Token key =
        sign.GetKind() == Kind::EspGenerica ? GetGroupKey(sign.GetGlyph()) : RuskaKeyOfKind(sign.GetKind());
    return LookupPosition(key, Describe(note, &sign, note.IsStemUp()), label);
}

std::optional<SignPlacement> Ruska::RuskaPosLookupFor(const Indicazione& sign, const Nota& note) const
{
    const RuskaPosAction* action = LookupSign(sign, note, sign.GetSlot() == SignSlot::Articulation ? "STAFF" : "DX DY");
    if (!action)
        return std::nullopt;
    SignPlacement placement{action->GetOffset(note.GetStemLength()), std::nullopt};
    // Left empty for other placements, so the caller can tell "no preference" from on or outside
    // the staff.
    if (action->placement == Token::OnStaff || action->placement == Token::OutsideStaff)
        placement.onStaff = action->placement == Token::OnStaff;
    return placement;
}

GPoint Ruska::RuskaOffset(const Indicazione& sign, const Nota& note) const
{
    const RuskaPosAction* action = LookupSign(sign, note, "DX DY");
    return action ? action->GetOffset(note.GetStemLength()) : GPoint{};
}

}  // namespace partora
