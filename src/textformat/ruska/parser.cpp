/*
 * Turns the text of a rule file into a `RuleSet` by recursive descent with one lexeme of
 * look-ahead. `ParseRules` owns the result and runs one `Parser`; `ReadFile` takes statement after
 * statement, and the first word of each picks the method that reads it. Names are looked up as
 * they are read, so a declaration counts only for what follows it. `Finish` then puts the rules in
 * the order of trial and indexes them by note head, which the look-ups in ruska.cpp rely on. Text
 * that does not fit the grammar throws `SyntaxError`, and then no rules are returned.
 */
#include "textformat/ruska/parser.h"

#include "base/text.h"
#include "textformat/ruska/conditions.h"
#include "textformat/ruska/scanner.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <new>
#include <set>

namespace partora::ruska {
namespace {

using enum Token;

// Conditions past this count are still read and must still fit the grammar, but they are not kept.
constexpr std::size_t kMostConditions = 20;
// Each declared group takes a font slot from `FirstDeclared` on, so the slots left there set the
// limit.
constexpr int kMostGroups = kFontSlots - static_cast<int>(FontSlot::FirstDeclared);
/// Keeps what the layout computes from a number within its integers.
constexpr double kLargestNumber = 10'000;

/// As deep as the conditions of one list may nest: each one joined to the next holds two symbols open.
constexpr int kMostNestedSymbols = 420;

// Carries only the reason, since `ParseRules` asks the parser itself for the line and the lexeme.
struct SyntaxError {
    const char* what = "syntax error";
};

/// A name that cannot be copied is reported here; the load then fails (`ParseRules`).
template <class Copy>
auto CopyOrReport(Copy copy, const char* what, int line)
{
    try {
        return copy();
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "\nError at line %d ---> %s %s %d\n", line, "allocation", what, 0);
        throw;
    }
}

// `m_next` is the one lexeme seen but not yet consumed. The reading methods find it on the first
// lexeme of their part and leave it on the first one they did not take.
class Parser {
public:
    Parser(std::string_view text, std::string& messages) : m_scanner(text, messages), m_messages(messages) {}

    RuleSet ReadFile();
    // The scanner is one lexeme ahead, so this is the line reached with `m_next`, which may lie
    // below that of the last lexeme consumed.
    int GetLine() const { return m_scanner.GetLine(); }
    std::string GetLexeme() const { return std::string(m_next.text); }

private:
    // The address of the table tells which kind of statement made the action; `ReadRule` compares
    // it with the table of its own rule.
    struct DefinedAction {
        const RuleTable* table;
        RuskaAction action;
    };

    bool At(Token token) const { return m_next.meaning.token == token; }
    // Tests a single bit, so a word with several roles answers to each of them, and the order of
    // the checks in the callers decides how it is read.
    bool At(Role role) const { return m_next.meaning.roles & role; }
    Lexeme Advance() { return std::exchange(m_next, m_scanner.Next()); }
    bool Accept(auto wanted);
    Lexeme Expect(auto wanted);
    Token ExpectToken(Role role) { return Expect(role).meaning.token; }
    /// A setting's word and its "=".
    bool AcceptSetting(Token setting);
    void ExpectSetting(Token setting);

    double ReadNumeral(Token form);
    double ReadNumber();
    Range ReadRange();
    double ReadValue(Range& range);

    void ReadStatement();
    void ReadGroup();
    void ReadSymbol();
    void ReadPriorities();
    void ReadAction(const RuleTable& table);
    Token ReadActionTarget();
    void ReadPlacement(RuskaAction& action);
    void ReadSettings(RuskaAction& action);
    void ReadRule(RuleTable& table);
    std::vector<RuskaCondition> ReadConditions();
    std::optional<RuskaCondition> ReadCondition();
    std::optional<RuskaCondition> ReadConditionAbout(const Keyword& first);
    // A quoted group yields just the token `Quoted`; its name is neither looked up nor kept.
    Token ReadConditionTarget() { return Accept(Quoted) ? Quoted : ExpectToken(kTarget); }
    RuskaCondition ReadComparison();

    void Finish();

    Scanner m_scanner;
    std::string& m_messages;
    // Has to be declared after `m_scanner`: members are initialised in the order of declaration,
    // and this one scans the first lexeme at once.
    Lexeme m_next = m_scanner.Next();
    RuleSet m_rules;
    // One name space for both tables. The keys are views, so the characters behind a lexeme must
    // outlive the map.
    std::map<std::string_view, DefinedAction> m_actions;
    /// Whether a "RULEIMM", and whether a "RULEPOS", has made no action since it was last read, because it named one
    /// already made. While one has not, the next name that is no action's becomes an empty action of its table, of
    /// the immediate table first.
    bool m_immediatePending = false;
    bool m_positionPending = false;
};

bool Parser::Accept(auto wanted)
{
    const bool found = At(wanted);
    if (found)
        Advance();
    return found;
}

Lexeme Parser::Expect(auto wanted)
{
    if (!At(wanted))
        throw SyntaxError();
    return Advance();
}

bool Parser::AcceptSetting(Token setting)
{
    const bool found = At(setting);
    if (found)
        ExpectSetting(setting);
    return found;
}

void Parser::ExpectSetting(Token setting)
{
    Expect(setting);
    Expect(Equal);
}

double Parser::ReadNumeral(Token form)
{
    // The bound also lets the callers cast to `int` without overflow: 25000 reads as 10000.
    return std::clamp(LeadingReal(Expect(form).text), -kLargestNumber, kLargestNumber);
}

double Parser::ReadNumber()
{
    return Accept(Var) ? kVar : ReadNumeral(At(Real) ? Real : Integer);
}

Range Parser::ReadRange()
{
    // The two ends are not compared, so `low` may exceed `high`, and either may be `kVar`.
    Expect(OpenRange);
    const double low = ReadNumber();
    Expect(Semicolon);
    const double high = ReadNumber();
    Expect(CloseRange);
    return {low, high};
}

/// A number, or a range that goes to `range` and leaves the number not given.
double Parser::ReadValue(Range& range)
{
    if (!At(OpenRange))
        return ReadNumber();
    // A range from 2 to 3 is stored in `range`, and the caller's number becomes 99, its value for
    // not given.
    range = ReadRange();
    return kNotGiven;
}

RuleSet Parser::ReadFile()
{
    // The test comes after the first statement, so an empty text is a syntax error, and the last
    // statement needs its semicolon too.
    do {
        ReadStatement();
        Expect(Semicolon);
    } while (!At(End));
    Finish();
    // Moved out last, because `m_actions` holds the addresses of the two tables while rules are
    // being read.
    return std::move(m_rules);
}

void Parser::ReadStatement()
{
    if (Accept(DefGroup))
        return ReadGroup();
    if (Accept(DefSym))
        return ReadSymbol();
    if (Accept(RulePri))
        return ReadPriorities();
    if (Accept(RuleImm))
        return ReadAction(m_rules.RuskaImmTable);
    if (Accept(RulePos))
        return ReadAction(m_rules.RuskaPosTable);
    if (Accept(ImmIf))
        return ReadRule(m_rules.RuskaImmTable);
    if (Accept(PosIf))
        return ReadRule(m_rules.RuskaPosTable);
    // A named list of conditions, which has no effect.
    ExpectSetting(Quoted);
    ReadConditions();
}

void Parser::ReadGroup()
{
    // Checked before the name is consumed, so the error shows the lexeme of the group that found
    // no room.
    if (m_rules.symbols.GetFontCount() == kMostGroups)
        throw SyntaxError();
    m_rules.symbols.DeclareFont(std::string(Expect(Quoted).text));
}

void Parser::ReadSymbol()
{
    constexpr std::size_t kDimensions = 6;
    RuskaSymbols& symbols = m_rules.symbols;
    // Past the table's room, as past the tenth group, the file is refused.
    if (symbols.GetCount() == static_cast<int>(kMostDeclaredSymbols))
        throw SyntaxError();
    // The setters take no index and work on the symbol in progress, so `NextSymbol` must come
    // after all of them. An error halfway discards the whole set.
    symbols.SetSymbolName(std::string(Expect(Quoted).text));
    ExpectSetting(Group);
    symbols.SetSymbolFont(std::string(Expect(Quoted).text));
    ExpectSetting(Code);
    symbols.SetSymbolCode(static_cast<int>(ReadNumeral(Integer)));
    // May be left out, but once begun it needs all six numbers, parted by commas.
    if (AcceptSetting(Dim)) {
        std::array<int, kDimensions> dimensions{};
        for (std::size_t i = 0; i < dimensions.size(); ++i) {
            if (i > 0)
                Expect(Comma);
            dimensions[i] = static_cast<int>(ReadNumeral(Integer));
        }
        symbols.SetSymbolDims(dimensions[0], dimensions[1], dimensions[2], dimensions[3], dimensions[4], dimensions[5]);
    }
    symbols.NextSymbol();
}

void Parser::ReadPriorities()
{
    // The entries follow one another without separators, and the first lexeme of another sort ends
    // the list.
    for (; At(kPriority) || At(Quoted); Advance()) {
        // Symbol 3 becomes the entry `kFirstDeclaredEntry` + 3. An unknown symbol earns a message
        // and is left out, and reading goes on.
        const int symbol = m_rules.symbols.FindSymbol(m_next.text);
        if (At(kPriority))
            m_rules.priorities.AddToken(m_next.meaning.token);
        else if (symbol >= 0)
            m_rules.priorities.AddValue(RuskaPriorityList::kFirstDeclaredEntry + symbol);
        else
            m_messages +=
                Format("Linea:%d Hai inserito nella lista delle priorita' un simbolo non definito\n", GetLine());
    }
}

/// The first definition of a name holds.
void Parser::ReadAction(const RuleTable& table)
{
    // Asked before the `emplace` below, which would make it true for each name. A name not yet
    // taken in either table clears the flag again.
    const std::string_view name = Expect(Name).text;
    (&table == &m_rules.RuskaImmTable ? m_immediatePending : m_positionPending) = m_actions.contains(name);
    RuskaAction action;
    action.name = CopyOrReport([&] { return std::string(name); }, "ItemName", GetLine());
    if (At(kVariant))
        action.variant = ExpectToken(kVariant);
    action.target = ReadActionTarget();
    action.relation = ExpectToken(kRelation);
    if (At(kPosition))
        action.position = ExpectToken(kPosition);
    ReadPlacement(action);
    ReadSettings(action);
    // The settings of a place are read in either table, and kept in the position table only.
    RuskaAction kept;
    if (&table == &m_rules.RuskaImmTable) {
        kept.name = std::move(action.name);
        kept.variant = action.variant;
        kept.target = action.target;
        kept.relation = action.relation;
        kept.position = action.position;
    } else {
        kept = std::move(action);
        kept.variant = None;
    }
    // `emplace` leaves an earlier entry untouched, so a repeated definition is read in full and
    // then dropped.
    m_actions.emplace(name, DefinedAction{&table, std::move(kept)});
}

Token Parser::ReadActionTarget()
{
    if (!At(Quoted))
        return ExpectToken(kTarget);
    // An undeclared group does not stop the load: the target becomes `None`, and `ReadRule` later
    // drops the rules that use the action.
    const int group = m_rules.symbols.FindFont(m_next.text);
    if (group < 0)
        m_messages += Format("Line:%d Hai utilizzato nella regola un gruppo non definito\n", GetLine());
    Advance();
    // Group 2 gives the key 1002. `GetGroupKey` in ruska.cpp forms the same sum, and the two must
    // stay alike for the rules of a group to be found.
    return group < 0 ? None : FirstGroup + group;
}

void Parser::ReadPlacement(RuskaAction& action)
{
    // These exclude one another. A second setting from this group stays unread, and the statement
    // then fails where its semicolon is expected.
    if (At(kPlacement)) {
        action.placement = ExpectToken(kPlacement);
    } else if (AcceptSetting(Length)) {
        // `StemHeight` is stored as its token number, 410, which `ReachesMiddleLine` compares
        // with.
        action.length = Accept(StemHeight) ? static_cast<double>(StemHeight) : ReadValue(action.lengthRange);
    } else if (AcceptSetting(Code)) {
        action.code = static_cast<int>(ReadNumeral(Integer));
    } else if (AcceptSetting(Nbeat)) {
        // Shares the field with the stem length; the action's target tells which of the two is
        // meant.
        action.length = ReadNumeral(At(Real) ? Real : Integer);
    }
}

void Parser::ReadSettings(RuskaAction& action)
{
    // The settings are taken in this fixed order, each optional; one out of order is left over and
    // fails as a missing semicolon. `Dx` demands a `Dy` after it, while `Dy` may stand alone.
    if (AcceptSetting(Dx)) {
        action.dx = ReadValue(action.dxRange);
        ExpectSetting(Dy);
        action.dy = ReadValue(action.dyRange);
    } else if (AcceptSetting(Dy)) {
        action.dy = ReadValue(action.dyRange);
    }
    // Needs a real numeral; one scanned as an integer is a syntax error.
    if (AcceptSetting(Scale))
        action.scale = ReadNumeral(Real);
    if (At(kDirection))
        action.direction = ExpectToken(kDirection);
    if (AcceptSetting(Angle)) {
        if (At(OpenRange)) {
            action.angleRange = ReadRange();
            action.angle = kAngleInRange;
        } else {
            action.angle = ReadNumeral(Real);
        }
    }
    if (AcceptSetting(Couples)) {
        for (std::size_t i = 0; i < action.couples.size(); ++i) {
            // The signs fall as opening, comma, semicolon, comma, so the four numbers read as two
            // pairs.
            Expect(i == 0 ? OpenRange : i == 2 ? Semicolon : Comma);
            action.couples[i] = ReadNumber();
        }
        Expect(CloseRange);
    }
    if (AcceptSetting(TupletsInBeat))
        action.beatGrouping = Expect(At(On) ? On : Off).meaning.token;
}

/// A rule that no look-up reaches is dropped: one without a target, or with the other table's action. A rule without
/// conditions stays: it is tried, and shown to be tried, though it never applies.
void Parser::ReadRule(RuleTable& table)
{
    std::vector<RuskaCondition> conditions = ReadConditions();
    Expect(Then);
    auto defined = m_actions.find(m_next.text);
    // With both flags set, the first unknown name uses up the immediate flag and leaves the other,
    // the second uses up the position flag, and a third is a syntax error. The action made here
    // has no target, so the rule naming it is dropped below.
    if (defined == m_actions.end() && At(Name) && (m_immediatePending || m_positionPending)) {
        const bool immediate = std::exchange(m_immediatePending, false);
        m_positionPending = m_positionPending && immediate;
        const RuleTable* maker = immediate ? &m_rules.RuskaImmTable : &m_rules.RuskaPosTable;
        defined = m_actions.emplace(m_next.text, DefinedAction{maker, {}}).first;
    }
    if (defined == m_actions.end())
        throw SyntaxError();
    Advance();
    const RuleTable* owner = defined->second.table;
    const RuskaAction& action = defined->second.action;
    // The action is copied into the rule, so many rules can name the same one. The list is in file
    // order until `Finish` sorts it.
    if (owner == &table && action.target != None)
        CopyOrReport(
            [&] {
                return table[action.target].push_back({std::move(conditions), action});
            },
            "RuleName", GetLine());
}

/// All conditions must hold, whichever words join them. "NOT" negates nothing, and ends the list.
std::vector<RuskaCondition> Parser::ReadConditions()
{
    std::vector<RuskaCondition> conditions;
    bool isLast = false;
    int nested = 2;
    do {
        // The count starts at 2 and grows by 2 with each condition: the 209th brings it to 420 and
        // passes, the 210th makes 422 and is refused.
        if ((nested += 2) > kMostNestedSymbols)
            throw SyntaxError{"yacc stack overflow"};
        // The condition after the word is read and kept like the others; a connective behind it is
        // left unread, so the caller fails on it.
        isLast = Accept(Not);
        if (const auto condition = ReadCondition(); condition && conditions.size() < kMostConditions)
            conditions.push_back(*condition);
    } while (!isLast && Accept(kConnective));
    return conditions;
}

std::optional<RuskaCondition> Parser::ReadCondition()
{
    // Words can have several roles, so the order of these tests is part of the grammar: a quantity
    // is taken as the start of a comparison before anything else is tried.
    if (At(kQuantity))
        return ReadComparison();
    if (At(kStandsAlone))
        return MakeCondition(None, ExpectToken(kStandsAlone));
    if (Accept(NoteWith))
        return MakeCondition(NoteWith, ReadConditionTarget());
    if (AcceptSetting(Time)) {
        RuskaCondition meter = MakeCondition(None, Time);
        // For a meter of 3 and 4, `low` becomes 3 and `high` becomes 4.
        meter.range.low = ReadNumber();
        Expect(Semicolon);
        meter.range.high = ReadNumber();
        return meter;
    }
    if (!At(kSubject) && !At(kTarget) && !At(Quoted))
        throw SyntaxError();
    // The lexeme returned by `Advance` lives to the end of this statement, so the reference into
    // it holds for the whole call.
    return ReadConditionAbout(Advance().meaning);
}

/// None for the name of a list of conditions.
std::optional<RuskaCondition> Parser::ReadConditionAbout(const Keyword& first)
{
    if (first.roles & kTarget || first.token == Quoted) {
        // Allowed by the grammar, but the empty condition has a null test, so a rule that contains
        // it never applies.
        if (Accept(kDirection))
            return RuskaCondition();
        // Both words give the same condition; which one was written is not kept.
        if (Accept(With) || Accept(Preceed))
            return MakeCondition(first.token, ReadConditionTarget());
    }
    if (first.token == Quoted)
        return std::nullopt;
    if (first.token == Head)
        return MakeCondition(Head, ExpectToken(kHeadKind));
    // A word that is a target but no subject has had its chance above.
    if (!(first.roles & kSubject))
        throw SyntaxError();
    if (!At(OpenRange))
        return MakeCondition(first.token, ExpectToken(kProperty));
    // `OpenRange` as the property marks a position to be compared with the range.
    RuskaCondition position = MakeCondition(first.token, OpenRange);
    position.range = ReadRange();
    return position;
}

RuskaCondition Parser::ReadComparison()
{
    // `Equal` as the property marks a comparison, whatever sign the text uses. Without a second
    // quantity, `sign` and `second` stay `None`.
    RuskaCondition condition = MakeCondition(None, Equal);
    Comparison& comparison = condition.comparison;
    comparison.first = ExpectToken(kQuantity);
    if (At(Plus) || At(Minus)) {
        comparison.sign = Advance().meaning.token;
        comparison.second = ExpectToken(kQuantity);
    }
    comparison.comparison = ExpectToken(kComparison);
    comparison.threshold = ReadNumeral(Real);
    return condition;
}

void Parser::Finish()
{
    m_rules.priorities.FindSlur();
    // More conditions win; among equals, the later rule.
    for (RuleTable* table : {&m_rules.RuskaImmTable, &m_rules.RuskaPosTable}) {
        for (auto& [key, rules] : *table) {
            // Sorted upwards and then reversed, so that equals change places: A with one
            // condition, then B and C with two each, end as C, B, A. A stable downward sort would
            // try B before C.
            std::ranges::stable_sort(rules, {}, [](const RuskaRule& rule) { return rule.conditions.size(); });
            std::ranges::reverse(rules);
            for (RuskaRule& rule : rules) {
                for (const RuskaCondition& condition : rule.conditions) {
                    // If several conditions ask for a head, the last of them sets it.
                    if (const Token asked = GetAskedHead(condition); asked != Token::None)
                        rule.head = asked;
                }
            }
            // `None` is put in first, so each target has a list to fall back on.
            std::set<Token> heads{Token::None};
            for (const RuskaRule& rule : rules)
                heads.insert(rule.head);
            for (const Token head : heads) {
                // Places are positions in the sorted list, so this must follow the sort. With
                // rules asking for none, 445, none and 446, the list for `None` is 0, 2, that for
                // 445 is 0, 1, 2 and that for 446 is 0, 2, 3.
                std::vector<std::size_t>& places = table->heads[{key, head}];
                for (std::size_t place = 0; place < rules.size(); ++place) {
                    if (rules[place].head == Token::None || rules[place].head == head)
                        places.push_back(place);
                }
            }
        }
    }
}

}  // namespace

ParsedRules ParseRules(std::string_view text)
{
    ParsedRules parsed;
    // Built outside the `try`, so that the handlers can still ask it where it stopped. It writes
    // into `parsed.messages`, which must therefore outlive it.
    Parser parser(text, parsed.messages);
    try {
        parsed.rules = parser.ReadFile();
    } catch (const SyntaxError& error) {
        parsed.errorLine = parser.GetLine();
        parsed.messages += Format("Ruska: %s line %d %s", error.what, parsed.errorLine, parser.GetLexeme());
    } catch (const std::bad_alloc&) {
        // A file that outgrows the memory fails as a broken one does, and the program goes on.
        parsed.errorLine = parser.GetLine();
    }
    return parsed;
}

}  // namespace partora::ruska
