/// What the conditions of a rule test in the score.
#pragma once

#include "textformat/ruska/rule_set.h"

#include <string>

namespace partora {
class DrawObject;
}

namespace partora::ruska {

/// What a question is about.
struct Situation {
    const Figura* figure = nullptr;  ///< a note, chord or beamed group; null when the question is about a measure
    const Battuta* measure = nullptr;
    const DrawObject* placed = nullptr;
    int layer = 0;
    bool stemUp = true;
    const RuskaPriorityList* priorities = nullptr;
};

/// The test behind the conditions that are written as a subject and one of a run of properties.
struct ConditionTest {
    bool (*holds)(const RuskaCondition&, const Situation&);
    Token subject;
    Token firstProperty;
    Token lastProperty = firstProperty;
};

/// The condition written as these two words. The subject is `Token::None` for a word that stands alone; a range is
/// `Token::OpenRange` and any comparison `Token::Equal`.
RuskaCondition MakeCondition(Token subject, Token property);

/// Whether the condition holds. `trace`, when given, receives the line that tells so.
bool RuskaEvaluate(const RuskaCondition& condition, const Situation& situation, std::string* trace = nullptr);

/// The word of the head kind that the condition asks for, or `Token::None`.
Token GetAskedHead(const RuskaCondition& condition);
/// The word of the head kind of the situation's note; `Token::None` for any other figure.
Token GetHeadWord(const Situation& situation);

/// The value of a quantity that conditions compare; 0 where it does not apply.
float RuskaMeasure(Token quantity, const Figura* figure);

}  // namespace partora::ruska
