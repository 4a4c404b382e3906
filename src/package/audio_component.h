/// A recording, and the one road by which players get its bytes: from the folder or from its pack.
#pragma once

#include "package/component.h"
#include "package/entry_stream.h"

#include <stdexcept>

namespace partora {

enum class AudioType { Mp3 = 0, Wave = 1, Midi = 2 };

/// Where and by whom sound or film was recorded.
struct RecordingInfo {
    int duration = 0;  ///< 0 when it is not known.
    int sampleRate = 96000;
    std::string director;
    std::string place;
    std::string condition;
};

/// Thrown by the stream services of `AudioKF`; its text is meant for the user.
class AudioStreamError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

class AudioKF : public ExtKF {
public:
    static constexpr ItemKind kKind = ItemKind::Audio;

    AudioType audioType = AudioType::Mp3;
    RecordingInfo recording;

    explicit AudioKF(std::string itemName = {}) : ExtKF(kKind, std::move(itemName)) {}

    IdKind GetIdKind() const override { return IdKind::Audio; }
    bool Open() override;
    bool Edit() override;

    bool IsWave() const { return HasExtension(".wav"); }
    bool IsMp3() const { return HasExtension(".mp3"); }
    bool IsMidi() const { return HasExtension(".mid"); }
    /// Anywhere in the file's name, in any case.
    bool HasExtension(std::string_view text) const;

    /// Never null. Once opened, the stream needs neither the component nor its package, and any thread may read it.
    std::unique_ptr<TDFDecryptStream> GetAudioStream() const;
    /// `file` may have a folder before it, which is ignored.
    static std::unique_ptr<TDFDecryptStream> GetAudioStreamByFileName(const Package& package, std::string_view file);
    static AudioKF& GetAudioComponentByFileName(const Package& package, std::string_view file);
    /// The recording's file in the folder, or its entry in its group's pack when the package is packed. Never null.
    static std::unique_ptr<TDFDecryptStream> GetCheckedInputStream(const Package* package, const AudioKF& component,
                                                                   std::string_view file);
    /// The entry of the recording in its group's pack; null when it cannot be opened.
    static std::unique_ptr<TDFDecryptStream> GetDecryptedAudioStream(const Package& package, const AudioKF& component);
    /// The same stream; throws when there is none.
    static std::unique_ptr<TDFDecryptStream> CheckAudioStream(std::unique_ptr<TDFDecryptStream> stream);
    /// Fetches the pack of a remote package. False only when the package is packed and no group holds the recording.
    bool ProbeAudioStream() const;

private:
    bool SuitsPlayer() const;
};

}  // namespace partora
