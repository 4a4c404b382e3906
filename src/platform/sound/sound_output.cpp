#include "platform/sound/sound_output.h"

#include <SDL.h>

#include <mutex>

namespace partora {
namespace {

constexpr int kDeviceBufferFrames = 1024;

/// SDL counts its users and devices without a lock.
std::mutex g_libraryLock;
// SDL frees what it keeps for each thread (its error text) only for the threads that it made itself, and outputs are
// opened and closed on threads of our own: each opening and closing frees it.

}  // namespace

std::unique_ptr<SoundOutput> SoundOutput::Open(int framesPerSecond, int channels)
{
    const std::scoped_lock lock(g_libraryLock);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SDL_TLSCleanup();
        return nullptr;
    }

    SDL_AudioSpec format{};
    format.freq = framesPerSecond;
    format.format = AUDIO_F32SYS;
    format.channels = static_cast<Uint8>(channels);
    format.samples = kDeviceBufferFrames;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
    if (device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_TLSCleanup();
        return nullptr;
    }
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<SoundOutput>(new SoundOutput(device, framesPerSecond * channels * int{sizeof(float)}));
}

SoundOutput::~SoundOutput()
{
    const std::scoped_lock lock(g_libraryLock);
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_TLSCleanup();
}

void SoundOutput::Write(std::span<const float> samples)
{
    SDL_QueueAudio(m_device, samples.data(), static_cast<Uint32>(samples.size_bytes()));
}

std::chrono::microseconds SoundOutput::Queued() const
{
    return std::chrono::microseconds(std::chrono::seconds(SDL_GetQueuedAudioSize(m_device))) / m_bytesPerSecond;
}

void SoundOutput::Pause(bool paused)
{
    SDL_PauseAudioDevice(m_device, paused);
}

}  // namespace partora
