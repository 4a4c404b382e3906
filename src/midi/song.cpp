/*
 * Builds single MIDI events, reads values back out of them, and searches or merges the tracks that
 * hold them. `Message` and `MetaEvent` lay out `data` as a file stores it, and the readers count
 * on that layout: for a meta event, its type, its length, then its contents. `GetKeyName` looks
 * through what `FindEvents` returns, in that order.
 */
#include "midi/song.h"

#include "midi/midi_error.h"
#include "midi/midi_key.h"

#include <algorithm>

namespace partora {

Midi_struct Midi_struct::Message(Ticks time, MidiType type, int channel, std::initializer_list<int> bytes)
{
    // The channel must lie within 0 to 15, or it would spill into the type's bits: a note on for
    // channel 2 gives status 0x92.
    return {time, static_cast<std::uint8_t>(static_cast<int>(type) << 4 | channel), {bytes.begin(), bytes.end()}};
}

Midi_struct Midi_struct::MetaEvent(Ticks time, Meta type, std::initializer_list<int> bytes)
{
    Midi_struct event{time, kMetaStatus, {static_cast<char>(type), static_cast<char>(bytes.size())}};
    event.data.append(bytes.begin(), bytes.end());
    return event;
}

bool Midi_struct::Is(Controller controller) const
{
    return Type() == MidiType::ControlChange && Byte(0) == static_cast<int>(controller);
}

std::string_view Midi_struct::MetaContents() const
{
    // A length byte above 127 says that another follows. With data 03 81 00, the contents begin at
    // index 3.
    std::size_t lengthEnd = 1;
    while (Byte(lengthEnd) > kMidiDataMax)
        ++lengthEnd;
    return std::string_view(data).substr(lengthEnd + 1);
}

std::optional<MidiTempo> Midi_struct::GetTempo() const
{
    if (!Is(Meta::Tempo) || data.size() != 5 || Byte(1) != 3)
        return std::nullopt;
    // The highest byte comes first: 07 A1 20 gives 500000.
    return Byte(2) << 16 | Byte(3) << 8 | Byte(4);
}

Midi_track Midi_song::MergeTracks() const
{
    std::vector<const Midi_struct*> order;
    for (const Midi_track& track : tracks) {
        if (!std::ranges::is_sorted(track, {}, &Midi_struct::time))
            throw MidiError("Corrupted track found !");
        for (const Midi_struct& event : track)
            order.push_back(&event);
    }
    // Events were gathered track by track, so a stable sort keeps the lower track first at equal
    // times. Sorting pointers spares moving the events themselves.
    std::ranges::stable_sort(order, {}, &Midi_struct::time);

    Midi_track merged;
    merged.reserve(order.size());
    for (const Midi_struct* event : order)
        merged.push_back(*event);
    return merged;
}

std::vector<EventPlace> Midi_song::FindEvents(const Midi_struct& pattern) const
{
    std::vector<EventPlace> found;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        for (std::size_t j = 0; j < tracks[i].size(); ++j) {
            const Midi_struct& event = tracks[i][j];
            // The status includes the channel; empty pattern data matches any event of that
            // status.
            if (event.status == pattern.status && event.data.starts_with(pattern.data))
                found.push_back({i, j});
        }
    }
    return found;
}

std::string_view Midi_song::GetKeyName() const
{
    constexpr char kKeySignatureLength = 2;
    const Midi_struct keySignature{.status = kMetaStatus,
                                   .data = {static_cast<char>(Meta::KeySignature), kKeySignatureLength}};
    for (const EventPlace& place : FindEvents(keySignature)) {
        // A signature that yields no key is passed over for the next.
        if (const auto key = MidiKey::FromEvent(tracks[place.track][place.index]))
            return key->Name();
    }
    return kKeyNotCoded;
}

}  // namespace partora
