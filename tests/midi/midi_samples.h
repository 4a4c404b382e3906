/// Small MIDI files for tests, and what can be read from them.
#pragma once

#include "base/text.h"
#include "midi/codec.h"
#include "midi/midi_error.h"

#include <algorithm>
#include <set>

namespace partora {

/// Blanks are for the reader.
inline std::string FromHex(std::string_view hex)
{
    const std::string digits = ReplaceAll(hex, " ", "");
    std::string bytes;
    // Two digits make one byte and the blanks are already gone, so "90 3C40" and "903C 40" give
    // the same three bytes.
    for (std::size_t i = 0; i < digits.size(); i += 2)
        bytes += static_cast<char>(*ParseInt(digits.substr(i, 2), 16));
    return bytes;
}

/// Of format 1 and division 480.
inline std::string FileOfHex(std::initializer_list<std::string_view> tracks)
{
    std::string file = FromHex(Format("4D546864 00000006 0001 %04zX 01E0", tracks.size()));
    // The length counts decoded bytes, not digits: "00903C40 83603C00 8B20FF2F00" gives 0000000D.
    // Nothing is added to a track, so its text must bring its own end-of-track event.
    for (const std::string_view track : tracks)
        file += "MTrk" + FromHex(Format("%08zX", FromHex(track).size())) + FromHex(track);
    return file;
}

struct PlayedNote {
    Ticks start;
    Ticks end;
    int key = 60;

    // Compares start, then end, then key, in the order of declaration.
    auto operator<=>(const PlayedNote&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const PlayedNote& note)
    {
        return out << note.key << '@' << note.start << '-' << note.end;
    }
};

inline Midi_track TrackOf(const std::vector<PlayedNote>& notes)
{
    Midi_track track;
    for (const PlayedNote& note : notes) {
        track.push_back(Midi_struct::Message(note.start, MidiType::NoteOn, 0, {note.key, 100}));
        track.push_back(Midi_struct::Message(note.end, MidiType::NoteOff, 0, {note.key, 0}));
    }
    // Events at the same time keep the order they were added in. With {0, 480} before {480, 960}
    // on one key, the release at 480 stays ahead of the new strike; the other way round, NotesOf
    // would end the second note there.
    std::ranges::stable_sort(track, {}, &Midi_struct::time);
    return track;
}

/// A note that is never released ends at -1.
inline std::vector<PlayedNote> NotesOf(const Midi_track& track)
{
    std::vector<PlayedNote> notes;
    for (const Midi_struct& event : track) {
        const auto isHeld = [&](const PlayedNote& note) { return note.key == event.Byte(0) && note.end < 0; };
        if (event.Type() == MidiType::NoteOn)
            notes.push_back({event.time, -1, event.Byte(0)});
        else if (event.Type() == MidiType::NoteOff) {
            // Searching from the back ends the latest held note of the key: struck at 0 and 100, a
            // release at 200 ends the one from 100. A release that matches no held note is
            // dropped.
            if (const auto held = std::find_if(notes.rbegin(), notes.rend(), isHeld); held != notes.rend())
                held->end = event.time;
        }
    }
    return notes;
}

inline Midi_decoder FileOf(std::vector<Midi_track> tracks, SmfFormat format = SmfFormat::MultiTrack)
{
    return Midi_decoder(Midi_file::Encode({std::move(tracks)}, format).GetBytes());
}

inline Midi_struct TempoEvent(Ticks time, MidiTempo tempo)
{
    // High byte first: 500'000 is 0x07A120, so 07, A1, 20.
    return Midi_struct::MetaEvent(time, Meta::Tempo, {tempo >> 16, tempo >> 8, tempo});
}

/// The text that `action` throws, or "".
inline std::string ErrorOf(const auto& action)
{
    // Any other exception passes through to the caller.
    try {
        action();
    } catch (const MidiError& error) {
        return error.what();
    }
    return {};
}

}  // namespace partora
