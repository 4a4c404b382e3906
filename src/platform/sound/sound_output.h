/// The loudspeaker: a queue of samples that the sound device plays. Several may be open at once.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>

namespace partora {

/// Any one thread at a time may use it.
class SoundOutput {
public:
    /// Null when the machine has no sound device.
    static std::unique_ptr<SoundOutput> Open(int framesPerSecond, int channels);
    /// What is still queued is not played.
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    /// Queues interleaved samples from -1 to 1, without waiting.
    void Write(std::span<const float> samples);
    /// How long the queue still plays. A device that was unplugged drains at the same pace.
    std::chrono::microseconds Queued() const;
    void Pause(bool paused);

private:
    SoundOutput(std::uint32_t device, int bytesPerSecond) : m_device(device), m_bytesPerSecond(bytesPerSecond) {}

    std::uint32_t m_device;
    int m_bytesPerSecond;
};

}  // namespace partora
