/// How a part is played.
#pragma once

#include <string>

namespace partora {

class MidiInfo {
public:
    std::string name;
    bool mute = false;
    bool solo = false;
    int trackIndex = 0;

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
    int m_code = 0;
    int m_volume = 127;
    int m_channel = 0;
    bool m_codeSet = false;
    bool m_channelSet = false;
    bool m_volumeSet = false;
};

}  // namespace partora
