/// Plays a WAVE or MP3 recording from its stream, on a thread of its own. The stream is read as it is played.
#pragma once

#include "package/entry_stream.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace partora {

/// A place in a recording, as SYNC files store it.
using AudioPosition = int;
constexpr int kMillisPerPosition = 25;

/// Its public functions belong to the thread that made it. Without a sound device it keeps time in silence.
class AudioThread {
public:
    static constexpr int kFullVolume = 100;

    enum class Kind { Any, Wave, Mpeg };

    /// Null when the stream holds no sound of that kind that can be decoded.
    static std::unique_ptr<AudioThread> Open(std::unique_ptr<TDFDecryptStream> stream, Kind kind = Kind::Any);
    ~AudioThread();

    /// An `end` of -1 is the end of the recording.
    void Run(AudioPosition start = 0, AudioPosition end = -1);
    /// Answers when the thread has ended.
    void Stop();
    void Pause(bool paused);
    /// Playing or paused.
    bool IsAlive() const { return m_alive; }
    bool IsPaused() const { return m_paused; }
    /// Waits until what `Run` started is being heard, so that the position counts from there. False at once when the
    /// thread has not been run, or has been stopped or has ended before it got so far. Like the position, from any
    /// thread.
    bool WaitPlayerReady();

    /// Of what is being heard.
    AudioPosition GetPosition() const { return m_position; }
    AudioPosition GetLength() const;
    void Seek(AudioPosition position);

    void SetVolume(int percent) { m_volume = std::clamp(percent, 0, kFullVolume); }
    /// How many per cent faster than recorded it plays, at the same pitch: from -50 to 100.
    int GetRate() const { return m_rate; }
    void SetRate(int percent) { m_rate = std::clamp(percent, -50, 100); }

private:
    class Decoder;
    class Speaker;
    static constexpr AudioPosition kNoSeek = -1;

    explicit AudioThread(std::unique_ptr<Decoder> decoder);
    void Entry(const std::stop_token& stop, Speaker& speaker, AudioPosition end);
    void Rest(const std::stop_token& stop, Speaker& speaker);
    void SetReady(bool ready);

    std::unique_ptr<Decoder> m_decoder;
    std::atomic<AudioPosition> m_position = 0;
    std::atomic<AudioPosition> m_seek = kNoSeek;
    std::atomic<int> m_volume = kFullVolume;
    std::atomic<int> m_rate = 0;
    std::atomic<bool> m_alive = false;
    std::atomic<bool> m_paused = false;
    bool m_ready = false;  ///< Under `m_readyLock`.
    std::mutex m_readyLock;
    std::condition_variable m_readyChanged;
    std::mutex m_pauseLock;
    std::condition_variable_any m_resumed;
    std::jthread m_thread;
};

/// The players of WAVE and of MPEG recordings: each opens only a stream of its own kind, and null for any other.
struct WaveThread {
    static std::unique_ptr<AudioThread> Open(std::unique_ptr<TDFDecryptStream> stream)
    {
        return AudioThread::Open(std::move(stream), AudioThread::Kind::Wave);
    }
};

struct MpegThread {
    static std::unique_ptr<AudioThread> Open(std::unique_ptr<TDFDecryptStream> stream)
    {
        return AudioThread::Open(std::move(stream), AudioThread::Kind::Mpeg);
    }
};

}  // namespace partora
