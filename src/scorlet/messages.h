/// The messages by which a patch asks, steers and edits the score of a box. Each is answered under its own name.
#pragma once

#include "platform/maxhost/object.h"

namespace scorlet {

void AddMessages(maxhost::Class& scorletClass);

}  // namespace scorlet
