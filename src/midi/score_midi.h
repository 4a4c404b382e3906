/// What the editor's MIDI commands do with a score. Each tells the user of its failures.
#pragma once

#include "core/score/score_content.h"
#include "midi/codec.h"
#include "midi/orchestration.h"
#include "midi/playback/sequencer.h"

namespace partora {

class VeltaMidiWrite;

/// Track 0 means all. A `keyCode` that is none of `MidiKey`'s keeps the file's keys.
std::optional<ScoreContent> ImportMidi(const Path& file, int track = 0, int keyCode = -1);
/// Appends the parts of a file to `score`, which a failure leaves as it was. Importing all tracks, it also lengthens
/// each part of the score that is shorter than the longest of the file's, with whole rests in the file's meters and
/// keys. False when nothing was imported.
bool ImportMidiInto(ScoreContent& score, const Path& file, int track = 0, int keyCode = -1);

/// Asks for the file, for instruments where parts have none, and for the format.
bool ExportMidi(ScoreContent& score);
/// The bytes of a file, without any question. Throws a `MidiError` when no part is heard.
Midi_buffer EncodeScore(const ScoreContent& score, SmfFormat format);

/// A player that is ready to start. Null when the user cancels the choice of instruments, or no part is heard.
std::unique_ptr<Midi_sequencer> MakeSequencer(ScoreContent& score, PlaybackListener listener);

/// Opens the mixer. False when the user cancels.
bool EditOrchestration(ScoreContent& score, const MixerWindow& window = {});
/// Opens the mixer only when a shown part has no instrument; unless that is cancelled, converts the score with
/// `writer`. Throws a `MidiError` when no part is heard.
bool CheckMidiOrchestration(ScoreContent& score, VeltaMidiWrite& writer);

}  // namespace partora
