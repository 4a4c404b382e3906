/*
 * Decodes a stream block by block and feeds the blocks to a sound device, or to a clock when there
 * is none. The caller's thread leaves its wishes (seek, volume, rate, pause) in atomics, and the
 * loop in Entry picks them up on each round. The position reported is what has been decoded less
 * what is still queued, so it follows the ear and not the decoder. Run ends an earlier thread
 * before it starts a new one, because both would use the same decoder.
 */
#include "media/sound/audio_thread.h"

#include "platform/sound/sound_output.h"

#include <algorithm>
#include <sndfile.h>
#include <soundtouch/SoundTouch.h>
#include <utility>

namespace partora {
namespace {

using namespace std::chrono_literals;
using Seconds = std::chrono::duration<double>;

constexpr int kBlockFrames = 1024;
constexpr int kPositionsPerSecond = 1000 / kMillisPerPosition;
// The loop rests about 10 ms between rounds, so this much queued sound bridges the gaps. It is
// also roughly how long a new volume or tempo takes to be heard.
constexpr auto kQueuedAhead = 120ms;

TDFDecryptStream& StreamOf(void* data)
{
    return *static_cast<TDFDecryptStream*>(data);
}

sf_count_t SeekStream(sf_count_t offset, int whence, void* data)
{
    TDFDecryptStream& stream = StreamOf(data);
    const auto from = static_cast<sf_count_t>(whence == SEEK_SET   ? 0
                                              : whence == SEEK_CUR ? stream.Tell()
                                                                   : stream.GetSize());
    // A target before the start is refused with -1, without moving the stream.
    return from + offset >= 0 && stream.Seek(from + offset) ? from + offset : -1;
}

constinit SF_VIRTUAL_IO streamAccess{
    .get_filelen = [](void* data) -> sf_count_t { return StreamOf(data).GetSize(); },
    .seek = SeekStream,
    .read = [](void* to, sf_count_t count, void* data) -> sf_count_t {
        return StreamOf(data).Read({static_cast<char*>(to), static_cast<std::size_t>(count)});
    },
    .write = nullptr,
    .tell = [](void* data) -> sf_count_t { return StreamOf(data).Tell(); },
};

}  // namespace

/// Turns the stream into blocks of samples at the wanted tempo.
class AudioThread::Decoder {
public:
    explicit Decoder(std::unique_ptr<TDFDecryptStream> stream)
        : m_stream(std::move(stream)),
          m_file(sf_open_virtual(&streamAccess, SFM_READ, &m_info, m_stream.get()), sf_close)
    {
        if (IsGood()) {
            m_stretcher.setSampleRate(m_info.samplerate);
            m_stretcher.setChannels(m_info.channels);
        }
    }

    bool IsGood() const
    {
        // The file is tested first, as the info means nothing when opening failed.
        return m_file && m_info.channels <= 8 && m_info.samplerate >= 4000 && m_info.samplerate <= 192000;
    }
    const SF_INFO& GetInfo() const { return m_info; }

    AudioPosition ToPosition(double frames) const
    {
        // At 44100 Hz, 44100 frames give position 40. The clamp turns a negative count into 0 and
        // keeps the cast within int.
        return static_cast<AudioPosition>(std::clamp(frames * kPositionsPerSecond / m_info.samplerate, 0.0, 1e8));
    }

    void Seek(AudioPosition position)
    {
        const sf_count_t frame =
            std::min(sf_count_t{position} * m_info.samplerate / kPositionsPerSecond, m_info.frames);
        m_frame = static_cast<double>(frame);
        // After a failed seek there is nothing more to decode, so the recording ends there.
        m_drained = sf_seek(m_file.get(), frame, SEEK_SET) < 0;
        // Drops samples from the old place, which would otherwise be heard after the jump.
        m_stretcher.clear();
    }

    /// Empty at the end. A recording whose tempo is never changed is not touched.
    std::span<float> Read(double tempo)
    {
        m_block.resize(static_cast<std::size_t>(kBlockFrames) * m_info.channels);
        // Once on, it stays on even when the tempo returns to 1, since the stretcher may still
        // hold samples that are due.
        m_stretching |= tempo != 1;
        const sf_count_t frames = m_stretching ? Stretch(tempo) : Decode();
        // Counted in frames of the recording, not of the output: 1024 frames at tempo 1.5 cover
        // 1536 recorded ones.
        m_frame += static_cast<double>(frames) * tempo;
        return std::span(m_block).first(frames * m_info.channels);
    }

    /// How far into the recording the blocks read so far reach.
    double GetFrame() const { return m_frame; }

private:
    sf_count_t Decode() { return m_drained ? 0 : sf_readf_float(m_file.get(), m_block.data(), kBlockFrames); }

    sf_count_t Stretch(double tempo)
    {
        m_stretcher.setTempo(tempo);
        // One block serves both ways: decoded frames go in from it until enough stretched ones
        // wait, and then those come out into it. At the end, the flush pushes out what the
        // stretcher holds back.
        while (!m_drained && m_stretcher.numSamples() < kBlockFrames) {
            const sf_count_t frames = Decode();
            m_drained = frames <= 0;
            m_drained ? m_stretcher.flush() : m_stretcher.putSamples(m_block.data(), static_cast<unsigned>(frames));
        }
        return m_stretcher.receiveSamples(m_block.data(), kBlockFrames);
    }

    // Declared before the file, which reads through it, so that it is destroyed after the file is
    // closed. The info too must come first, as opening the file fills it.
    std::unique_ptr<TDFDecryptStream> m_stream;
    SF_INFO m_info{};
    std::unique_ptr<SNDFILE, decltype(&sf_close)> m_file;
    soundtouch::SoundTouch m_stretcher;
    std::vector<float> m_block;
    double m_frame = 0;
    bool m_stretching = false;
    bool m_drained = false;
};

/// The sound device, or a clock that drains as one would.
class AudioThread::Speaker {
public:
    explicit Speaker(const SF_INFO& info)
        : m_output(SoundOutput::Open(info.samplerate, info.channels)),
          m_samplesPerSecond(info.samplerate * info.channels)
    {
    }

    void Write(std::span<const float> samples)
    {
        // Without a device, each block moves the moment of silence on by its duration: 2048
        // samples of 44100 Hz stereo add about 23 ms.
        if (m_output)
            m_output->Write(samples);
        else
            m_silentUntil = Now() + Queued() + Seconds(static_cast<double>(samples.size()) / m_samplesPerSecond);
    }

    Seconds Queued() const { return m_output ? m_output->Queued() : std::max(m_silentUntil - Now(), Seconds{}); }

    void Pause(bool paused)
    {
        if (m_output)
            m_output->Pause(paused);
    }

private:
    static Seconds Now() { return std::chrono::steady_clock::now().time_since_epoch(); }

    std::unique_ptr<SoundOutput> m_output;
    int m_samplesPerSecond;
    Seconds m_silentUntil{};
};

std::unique_ptr<AudioThread> AudioThread::Open(std::unique_ptr<TDFDecryptStream> stream, Kind kind)
{
    auto decoder = std::make_unique<Decoder>(std::move(stream));
    const int format = decoder->IsGood() ? decoder->GetInfo().format & SF_FORMAT_TYPEMASK : 0;
    const bool wave = format == SF_FORMAT_WAV || format == SF_FORMAT_WAVEX || format == SF_FORMAT_RF64;
    const bool ofKind = kind == Kind::Any || (kind == Kind::Wave ? wave : format == SF_FORMAT_MPEG);
    return std::unique_ptr<AudioThread>(decoder->IsGood() && ofKind ? new AudioThread(std::move(decoder)) : nullptr);
}

AudioThread::AudioThread(std::unique_ptr<Decoder> decoder) : m_decoder(std::move(decoder)) {}

// Defined here, where Decoder is complete. The thread is the last member, so it is stopped and
// joined before the decoder and the locks go.
AudioThread::~AudioThread() = default;

AudioPosition AudioThread::GetLength() const
{
    return m_decoder->ToPosition(static_cast<double>(m_decoder->GetInfo().frames));
}

void AudioThread::Run(AudioPosition start, AudioPosition end)
{
    Stop();
    Seek(start);
    SetReady(false);
    // Set before the thread exists, so that a waiter does not take the start for the end.
    m_alive = true;
    m_thread = std::jthread([this, end, speaker = Speaker(m_decoder->GetInfo())](const std::stop_token& stop) mutable {
        Entry(stop, speaker, end);
    });
}

void AudioThread::Stop()
{
    // Assigning an empty jthread asks the old one to stop and joins it. The position stays where
    // it was.
    m_thread = {};
    m_paused = false;
    SetReady(false);
}

void AudioThread::SetReady(bool ready)
{
    const std::scoped_lock lock(m_readyLock);
    m_ready = ready;
    m_readyChanged.notify_all();
}

bool AudioThread::WaitPlayerReady()
{
    std::unique_lock lock(m_readyLock);
    m_readyChanged.wait(lock, [this] { return m_ready || !m_alive; });
    return m_ready;
}

void AudioThread::Pause(bool paused)
{
    // The flag is atomic, but without the lock the notification could fall between a waiter's test
    // and its sleep, and be lost.
    const std::scoped_lock lock(m_pauseLock);
    m_paused = paused;
    m_resumed.notify_all();
}

void AudioThread::Seek(AudioPosition position)
{
    m_seek = m_position = std::clamp(position, 0, GetLength());
}

// Serves as the loop's short sleep while playing, and holds the thread while paused. A stop
// request wakes it from either.
void AudioThread::Rest(const std::stop_token& stop, Speaker& speaker)
{
    std::unique_lock lock(m_pauseLock);
    if (!m_resumed.wait_for(lock, stop, 10ms, [this] { return IsPaused(); }))
        return;
    speaker.Pause(true);
    m_resumed.wait(lock, stop, [this] { return !IsPaused(); });
    // When woken by a stop, the speaker stays paused, so that what is queued is not heard.
    speaker.Pause(stop.stop_requested());
}

void AudioThread::Entry(const std::stop_token& stop, Speaker& speaker, AudioPosition end)
{
    bool heard = false;
    // After the last block the loop goes on until the queue has drained. A seek in that time
    // starts the reading again.
    for (bool more = true; !stop.stop_requested() && (more || speaker.Queued() > 0s);) {
        if (const AudioPosition wanted = m_seek.exchange(kNoSeek); wanted != kNoSeek) {
            m_decoder->Seek(wanted);
            more = true;
        }
        const double tempo = 1 + m_rate / 100.0;
        while (more && speaker.Queued() < kQueuedAhead) {
            const std::span<float> block = m_decoder->Read(tempo);
            const float gain = static_cast<float>(m_volume) / kFullVolume;
            std::ranges::for_each(block, [gain](float& sample) { sample *= gain; });
            speaker.Write(block);
            // The end is tested after a whole block is written, so the sound may run slightly past
            // it.
            more = !block.empty() && (end < 0 || m_decoder->ToPosition(m_decoder->GetFrame()) < end);
        }
        // Queued time is turned into recorded frames: 0.1 s at tempo 1.5 and 44100 Hz is 6615
        // frames.
        const double unheard = speaker.Queued().count() * tempo * m_decoder->GetInfo().samplerate;
        // While a seek waits, the position already shows its target, and the old place must not
        // replace it.
        if (m_seek == kNoSeek)
            m_position = m_decoder->ToPosition(m_decoder->GetFrame() - unheard);
        if (!std::exchange(heard, true))
            SetReady(true);
        Rest(stop, speaker);
    }
    {
        // A waiter sees either the thread ready or its end.
        const std::scoped_lock lock(m_readyLock);
        m_alive = false;
    }
    m_readyChanged.notify_all();
}

}  // namespace partora
