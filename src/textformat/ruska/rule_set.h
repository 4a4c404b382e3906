/// What a rule file says: actions, the rules that choose among them, the order of signs, and extra symbols.
#pragma once

#include "symbols/formatting_rules.h"
#include "textformat/ruska/keywords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace partora::ruska {

/// What a length, slope or offset is when the action does not give it.
constexpr double kNotGiven = 99;
/// What "VAR" stands for in the place of a number.
constexpr double kVar = 371;
/// What the angle of an action holds when a range gives it.
constexpr double kAngleInRange = 111;

struct Range {
    double low = 0;
    double high = 0;
};

/// What to do. Lengths and offsets are in staff spaces. An immediate action holds only its name, variant, target,
/// relation and position; the others keep their defaults there.
struct RuskaAction {
    std::string name;
    Token variant = Token::None;  ///< `Default` or `Alternative`
    Token target = Token::None;
    Token relation = Token::None;
    Token position = Token::None;

    Token placement = Token::None;
    /// Of a stem; for a measure, the number of its beaming units; `StemHeight` as a number for a stem that reaches
    /// the middle line.
    double length = kNotGiven;
    int code = 0;
    double dx = kNotGiven;
    double dy = kNotGiven;
    Range lengthRange = {-kNotGiven, kNotGiven};
    Range dxRange = {-kNotGiven, kNotGiven};
    Range dyRange = {-kNotGiven, kNotGiven};
    double scale = kNotGiven;
    /// `kAngleInRange` when the angle is given as a range.
    double angle = kNotGiven;
    std::optional<Range> angleRange;
    Token direction = Token::None;  ///< `Downwards` or `Upwards`
    std::array<double, 4> couples = {};
    Token beatGrouping = Token::None;  ///< `On` or `Off`

    bool ReachesMiddleLine() const { return length == static_cast<double>(Token::StemHeight); }
    bool TupletsInBeat() const { return beatGrouping == Token::On; }
    /// In drawing units. A horizontal offset counts differently on each side of a stem.
    GPoint GetOffset(int stemLength) const;
};

/// An action of the position table, the one record that both tables hold.
using RuskaPosAction = RuskaAction;

/// `first [sign second] comparison threshold`
struct Comparison {
    Token first = Token::None;
    Token sign = Token::None;
    Token second = Token::None;
    Token comparison = Token::None;
    double threshold = 0;
};

struct ConditionTest;

struct RuskaCondition {
    const ConditionTest* test = nullptr;  ///< Null for the forms that the grammar allows and that never hold.
    Token property = Token::None;
    Range range = {};  ///< of a position; for a meter, its numerator and denominator
    Comparison comparison = {};
};

struct RuskaRule {
    std::vector<RuskaCondition> conditions;
    RuskaAction action;
    /// The kind of note head that one of its conditions asks for; no other figure can take the rule.
    Token head = Token::None;
};

struct TokenPairHash {
    std::size_t operator()(const std::pair<Token, Token>& pair) const noexcept
    {
        const auto first = static_cast<std::uint64_t>(static_cast<std::uint32_t>(pair.first));
        return std::hash<std::uint64_t>{}(first << 32U | static_cast<std::uint32_t>(pair.second));
    }
};

/// For a target and the word of a head kind, the places in the target's list of the rules that a note with that
/// head can take: those that ask for no head, and those that ask for that one. `Token::None` stands for any other
/// figure, and for a head that no rule of the list asks for.
using HeadIndex = std::unordered_map<std::pair<Token, Token>, std::vector<std::size_t>, TokenPairHash>;

struct Situation;

/// The rules by their action's target, each list in the order in which it is tried. Every layout asks them for each
/// sign, so they are found by hashing.
class RuleTable : public std::unordered_map<Token, std::vector<RuskaRule>> {
public:
    enum class Asked {
        WhenMade,      ///< once, when a symbol is made: which way, which side
        AtEachLayout,  ///< how long, how far, which glyph
    };

    explicit RuleTable(Asked asked) : m_asked(asked) {}

    /// The action of the first rule of the key whose conditions all hold, or null. While `debug` is on, the rules
    /// tried are shown to the rule debugger under `label`; a table asked at each layout shows them only for a placed
    /// object that is marked, and takes its mark away. The immediate table asks as if the stem pointed up.
    const RuskaAction* Lookup(Token key, const Situation& at, bool debug, const char* label) const;

    HeadIndex heads;

private:
    Asked m_asked;
};

struct RuleSet {
    RuleTable RuskaImmTable{RuleTable::Asked::WhenMade};
    RuleTable RuskaPosTable{RuleTable::Asked::AtEachLayout};
    RuskaPriorityList priorities;
    RuskaSymbols symbols;
};

}  // namespace partora::ruska
