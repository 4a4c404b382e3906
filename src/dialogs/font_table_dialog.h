/// The modeless editor of a music font's glyph metrics.
#pragma once

#include "dialogs/edits/font_details.h"

#include <memory>

namespace partora {

/// Edits the table of the slot's font, which it reads first and keeps until it closes. False when one is open
/// already, or the slot holds no font.
bool EditFontDetails(std::unique_ptr<FontDetails> table, FontSlot slot);

}  // namespace partora
