/// Turns the parts of the open score into their analysis. Of each part, the first two layers become its voices.
#pragma once

#include "analysis/tree/an_score.h"

namespace partora {
struct ScoreContent;
class Spartito;
}  // namespace partora

namespace partora::analysis {

/// Prepared for searches, and with every part transposed into the key that most of them share.
std::unique_ptr<an_score> BuildFromScore();
/// The same of a score that need not be the open one.
std::unique_ptr<an_score> BuildFromScore(const ScoreContent& source);
/// One part alone, as written.
std::unique_ptr<an_part> BuildFromSpartito(const Spartito& source);
/// The voice of one layer (from 1) of every measure of the part, as written: accidentals are not yet filled in from
/// the key and earlier notes.
void BuildFromSpartito(an_voice& voice, const Spartito& source, int layer);

}  // namespace partora::analysis
