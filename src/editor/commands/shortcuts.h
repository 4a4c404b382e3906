/// The keys of a score frame.
#pragma once

namespace partora {

/// `key` is the toolkit's code. With `forRests`, while Enter or Shift is held, the digits choose rests instead of
/// notes. False when the key means nothing.
bool RunShortcut(int key, bool forRests);

}  // namespace partora
