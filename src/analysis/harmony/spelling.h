/// Enharmonic spelling: writes each pitch of a voice so that the intervals around it are the simplest.
#pragma once

#include "analysis/tree/an_voice.h"

namespace partora::analysis {

/// A voice of fewer than five pitches stays as it is, as may the last pitch of a longer one.
void RespellVoice(an_voice& voice);

}  // namespace partora::analysis
