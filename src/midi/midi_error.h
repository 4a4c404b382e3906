/// What reading, writing and playing MIDI throw: a text for the user.
#pragma once

#include "base/prompts.h"

#include <stdexcept>

namespace partora {

class MidiError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    void Show() const { MessageBox(what(), "ERROR"); }
};

constexpr const char* kMalformedMidi = "Problems in file decoding !";

}  // namespace partora
