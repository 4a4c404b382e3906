/// Enharmonic spelling: writes each pitch of a voice so that the intervals around it are the simplest.
#pragma once

#include "analysis/tree/an_voice.h"

namespace partora::analysis {

/// Copies of `count` notes from `from` on, as far as the source has them. Like every appended
/// note they belong to the voice's last measure until it is barred again.
void AppendNotesOf(an_voice& voice, const an_voice* source, int from, int count);

/// A voice of fewer than five pitches stays as it is, as may the last pitch of a longer one.
void RespellVoice(an_voice& voice);

}  // namespace partora::analysis
