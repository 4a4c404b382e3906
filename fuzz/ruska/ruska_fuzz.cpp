// Whatever parses as a rule file must be safe to evaluate, trace and measure with.
#include "core/score/battuta.h"
#include "textformat/ruska/parser.h"
#include "textformat/ruska/trace.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace partora;
    using namespace partora::ruska;
    const ParsedRules parsed = ParseRules({reinterpret_cast<const char*>(data), size});
    // Text that yields no rules is a normal outcome and ends the run without a failure.
    if (!parsed.rules)
        return 0;

    // The operands are static because they do not depend on the input, so one set serves every
    // run.
    static const Battuta measure(2);
    static const Nota note(Kind::NCroma, 7);
    static const Accordo chord(Kind::NMinima);
    static const GruppoNote group;
    static const Indicazione sign(Kind::Staccato);
    // The four situations vary what is present: everything, a chord alone, a group with a measure
    // but no sign, and a measure with no figure at all. A condition therefore meets null in each
    // of the three places.
    const Situation situations[] = {{&note, &measure, &sign}, {&chord}, {&group, &measure}, {nullptr, &measure}};
    for (const RuleTable* table : {&parsed.rules->RuskaImmTable, &parsed.rules->RuskaPosTable}) {
        for (const auto& [key, rules] : *table) {
            for (const RuskaRule& rule : rules) {
                rule.action.GetOffset(-1);
                for (const RuskaCondition& condition : rule.conditions) {
                    for (const Situation& situation : situations)
                        TraceCondition(condition, RuskaEvaluate(condition, situation), situation);
                }
            }
        }
    }
    return 0;
}
