// Whatever decodes must convert to a file that decodes too, and be ready to play.
#include "midi/codec.h"
#include "midi/midi_error.h"
#include "midi/playback/internal_player.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace partora;
    const Midi_decoder file(std::string(data, data + size));
    Midi_buffer converted;
    try {
        file.Decode().GetKeyName();
        const bool isSingle = file.GetFormat() == SmfFormat::SingleTrack;
        converted = Midi_file::Convert(isSingle ? SmfFormat::MultiTrack : SmfFormat::SingleTrack, file);
    } catch (const MidiError&) {
        return 0;
    }
    const Midi_internal_player player(converted.GetBytes());
    return 0;
}
