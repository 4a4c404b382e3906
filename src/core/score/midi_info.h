/// How a part is played.
#pragma once

#include <string>
#include <utility>

namespace partora {

class MidiInfo {
public:
    bool mute = false;
    int trackIndex = 0;

    /// The instrument as the mixer names it.
    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    /// Kept for the mixer; what sounds is decided by the mute flag.
    bool GetSolo() const { return m_solo; }
    void SetSolo(bool solo) { m_solo = solo; }

    int GetCode() const { return m_code; }
    int GetVolume() const { return m_volume; }
    int GetChannel() const { return m_channel; }
    bool IsCodeSet() const { return m_codeSet; }
    bool IsChannelSet() const { return m_channelSet; }
    bool IsVolumeSet() const { return m_volumeSet; }

    /// The program. 0 leaves it unset.
    void SetCode(int code) { m_code = code, m_codeSet |= code >= 1 && code <= 128; }
    void SetVolume(int volume) { m_volume = volume, m_volumeSet = true; }
    /// Channels count from 0; 16 counts as set too.
    void SetChannel(int channel) { m_channel = channel, m_channelSet |= channel >= 0 && channel <= 16; }

private:
    std::string m_name;
    bool m_solo = false;
    int m_code = 0;
    int m_volume = 127;
    int m_channel = 0;
    bool m_codeSet = false;
    bool m_channelSet = false;
    bool m_volumeSet = false;
};

}  // namespace partora
