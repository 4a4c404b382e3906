#include "midi/playback/internal_player.h"
#include "midi/playback/sequencer.h"
#include "midi_samples.h"
#include "support/recorded_prompts.h"

#include <gmock/gmock.h>

#include <complex>
#include <cstring>
#include <numbers>
#include <semaphore>
#include <span>

#include <sys/resource.h>
#include <unistd.h>

namespace partora {
namespace {

using testing::ElementsAre;
using namespace std::chrono_literals;

/// Notes every message as "milliseconds:bytes" on a clock of its own, which costs no time. Read it after the playing.
class RecordedOutput : public MidiOutput {
public:
    std::vector<std::string> messages;
    std::chrono::microseconds now{};
    /// Called on the playing thread whenever time has passed.
    std::function<void()> onAdvance = [] {};
    /// The driver's answer to every message.
    unsigned result = 0;
    /// The last volume word set on an open stream.
    std::atomic<std::uint32_t> volumeWord = 0;
    /// Of the thread that opened the last stream.
    std::thread::id openedOn;
    int openerNice = 0;

    std::unique_ptr<MidiStream> OpenStream() override
    {
        openedOn = std::this_thread::get_id();
        openerNice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        return std::make_unique<Stream>(*this);
    }

private:
    struct Stream : MidiStream {
        explicit Stream(RecordedOutput& owner) : output(owner) {}

        void Send(const Midi_struct& message) override
        {
            if (!message.Is(Controller::AllNotesOff))
                output.messages.push_back(Format("%d:%02X %d", int(output.now / 1ms), message.status, message.Byte(0)));
        }
        void Advance(std::chrono::microseconds duration) override
        {
            output.now += duration;
            output.onAdvance();
        }
        void Pause(bool) override {}
        unsigned GetLastResult() const override { return output.result; }
        void SetVolume(std::uint32_t word) override { output.volumeWord = word; }

        RecordedOutput& output;
    };

    Provide<MidiOutput> m_installed{*this};
};

void AwaitEnd(Midi_player& player)
{
    while (player.GetState() != PlayerState::Stopped)
        std::this_thread::sleep_for(1ms);
    player.Stop();
}

/// Three measures of 480 ticks with a note each, the third at twice the speed.
ScoreSong ThreeMeasures()
{
    Midi_track notes = TrackOf({{0, 480, 60}, {480, 960, 62}, {960, 1440, 64}});
    for (std::size_t i = 0; i < notes.size(); ++i)
        notes[i].measure = static_cast<int>(i) / 2 + 1;
    const Midi_track programs{Midi_struct::Message(0, MidiType::ProgramChange, 0, {40}),
                              Midi_struct::Message(100, MidiType::ProgramChange, 0, {41})};
    return {{{{TempoEvent(0, 500'000), TempoEvent(960, 250'000)}, programs, notes}}, {0, 480, 960}};
}

std::vector<std::string> Played(MeasurePosition first, MeasurePosition last)
{
    RecordedOutput output;
    Midi_sequencer sequencer(ThreeMeasures());
    sequencer.Start(first, last);
    AwaitEnd(sequencer);
    return output.messages;
}

TEST(Playback, StartsAndStopsAtTheMeasuresAsked)
{
    EXPECT_THAT(Played(1, 1), ElementsAre("0:C0 40", "0:90 60", "104:C0 41", "500:80 60"));
    // The note of the first measure, which ends where the second begins, is not released again.
    EXPECT_THAT(Played(2, -1), ElementsAre("0:C0 40", "0:C0 41", "0:90 62", "500:80 62", "500:90 64", "750:80 64"));
    EXPECT_THAT(Played(4, -1), ElementsAre());
}

TEST(Playback, AStartAtALaterMeasureTakesATrackWithoutANoteThereFromItsNextOne)
{
    RecordedOutput output;
    ScoreSong score = ThreeMeasures();
    Midi_track bass = TrackOf({{0, 480, 48}, {960, 1440, 52}});
    for (Midi_struct& event : bass)
        event.measure = event.time < 960 ? 1 : 3;
    score.song.tracks.push_back(bass);
    Midi_sequencer sequencer(score);
    sequencer.Start(2);
    AwaitEnd(sequencer);
    EXPECT_THAT(output.messages, ElementsAre("0:C0 40", "0:C0 41", "0:90 62", "500:80 62", "500:90 64", "500:90 52",
                                             "750:80 64", "750:80 52"));
}

TEST(Playback, TellsWhichNotesSoundAndHowFarItGot)
{
    using enum PlaybackEvent::Type;
    RecordedOutput output;
    std::vector<PlaybackEvent::Type> events;
    Midi_sequencer sequencer(ThreeMeasures(), [&](const PlaybackEvent& event) { events.push_back(event.type); });
    sequencer.Start(1, 2);
    AwaitEnd(sequencer);
    EXPECT_THAT(events, ElementsAre(NoteStarts, NoteStops, NoteStarts, NoteStops, AllStop));
    EXPECT_EQ(sequencer.GetPlayedTicks(), 960);

    const PlaybackProgress ahead = sequencer.CheckProgress(480);
    EXPECT_EQ(ahead.pace, PlaybackProgress::Pace::Ahead);
    EXPECT_EQ(ahead.perMille, 1200);
    EXPECT_EQ(sequencer.CheckProgress(960).pace, PlaybackProgress::Pace::Behind);
    EXPECT_EQ(sequencer.CheckProgress(100).pace, PlaybackProgress::Pace::Lost);
    sequencer.SetPlayedTicks(0);
    sequencer.AddPlayedTicks(100);
    EXPECT_EQ(sequencer.CheckProgress(100).perMille, 200) << "20 ticks ahead of the 80 expected";
    EXPECT_EQ(sequencer.CheckProgress(0).pace, PlaybackProgress::Pace::Lost) << "no time has passed";

    // Notes that have no place in the score name no symbol, and are not told of.
    events.clear();
    Midi_sequencer unplaced({{{TrackOf({{0, 480}})}}, {0}},
                            [&](const PlaybackEvent& event) { events.push_back(event.type); });
    unplaced.Start();
    AwaitEnd(unplaced);
    EXPECT_THAT(events, ElementsAre());
}

TEST(Playback, ThePlayingThreadOpensTheStreamAtThePriorityAsked)
{
    RecordedOutput output;
    Midi_sequencer sequencer(ThreeMeasures());
    EXPECT_EQ(Midi_sequencer(PlaybackListener()).GetTempo(), kPlayerStartTempo);
    sequencer.SetPriority(25);
    output.onAdvance = [&] { sequencer.SetPriority(75); };
    for (int run = 0; run < 2; ++run) {
        sequencer.Start(1, 1);
        AwaitEnd(sequencer);
        EXPECT_NE(output.openedOn, std::this_thread::get_id());
        EXPECT_EQ(output.openerNice, 10) << "a priority asked for while it plays is not taken";
    }
    EXPECT_EQ(sequencer.GetTempo(), kPlayerStartTempo) << "back where it began";
    sequencer.SetPriority(50);
    sequencer.Start(1, 1);
    AwaitEnd(sequencer);
    EXPECT_EQ(output.openerNice, 0);
}

TEST(Playback, AFilePlayerLetsASecondPassWhenItIsStoppedWhilePlaying)
{
    RecordedOutput output;
    output.onAdvance = [] { std::this_thread::sleep_for(1ms); };
    Midi_internal_player player(FileOf({TrackOf({{0, 480'000}})}).GetBytes());
    player.Start();
    const auto stopping = [&] {
        const auto start = std::chrono::steady_clock::now();
        player.Stop();
        return std::chrono::steady_clock::now() - start;
    };
    EXPECT_GE(stopping(), 1s);
    EXPECT_EQ(player.GetState(), PlayerState::Stopped);
    EXPECT_LT(stopping(), 500ms) << "nothing was playing";
}

TEST(Playback, TellsOfTheNotesOfHalfASecondAheadOfTheirSound)
{
    // At 500000 a quarter, 200 ticks last 208 ms and 40 ticks 41 ms; the notes are told half of each gap above
    // 50 ms ahead, and a gap up to 50 ms not at all.
    RecordedOutput output;
    Midi_track notes = TrackOf({{0, 200, 60}, {240, 440, 62}, {480, 520, 64}});
    for (Midi_struct& event : notes)
        event.measure = 1;
    const ScoreSong score{{{{TempoEvent(0, 500'000)}, notes}}, {0}};
    std::vector<std::string> told;
    Midi_sequencer sequencer(score, [&](const PlaybackEvent& event) {
        if (event.type != PlaybackEvent::Type::AllStop)
            told.push_back(Format("%d:%d", int(output.now / 1ms), int(event.type)));
    });
    sequencer.Start();
    AwaitEnd(sequencer);
    EXPECT_THAT(output.messages,
                ElementsAre("0:90 60", "208:80 60", "250:90 62", "458:80 62", "500:90 64", "541:80 64"));
    // Told as the clock of the sound passes the time, in its steps of 20 ms; the next half second is told from
    // its start.
    EXPECT_THAT(told, ElementsAre("0:1", "120:2", "120:1", "208:2", "500:1", "500:2"));

    // A song that starts after a rest of a quarter, at the standard tempo.
    Midi_track late = TrackOf({{240, 480, 60}});
    late.front().measure = late.back().measure = 1;
    told.clear();
    output.now = {};
    Midi_sequencer afterARest({{{late}}, {0}}, [&](const PlaybackEvent& event) {
        if (event.type != PlaybackEvent::Type::AllStop)
            told.push_back(Format("%d:%d", int(output.now / 1ms), int(event.type)));
    });
    afterARest.Start();
    AwaitEnd(afterARest);
    EXPECT_THAT(told, ElementsAre("140:1", "500:2"));
}

TEST(Playback, HowFarItGotIsCountedAsTheNotesAreToldOf)
{
    RecordedOutput output;
    Midi_sequencer sequencer(ThreeMeasures());
    std::optional<Ticks> told, halfway;
    output.onAdvance = [&] {
        if (!told)
            told = sequencer.GetPlayedTicks();
        if (output.now >= 300ms && !halfway)
            halfway = sequencer.GetPlayedTicks();
    };
    sequencer.Start(1, 1);
    AwaitEnd(sequencer);
    // Struck at once are the tempo, the first program and the note, which count the 100 ticks to the next program;
    // that one is told 52 ms ahead of its sound, at the first step past it, and counts the 380 ticks to the end of
    // the half second.
    EXPECT_EQ(told, 100);
    EXPECT_EQ(halfway, 480);
    EXPECT_EQ(sequencer.GetPlayedTicks(), 480);
}

TEST(Playback, ATempoRequestHoldsFromTheNextHalfSecond)
{
    EXPECT_EQ(ChunkLength(480, 500'000), 480);
    EXPECT_EQ(ChunkLength(480, 400'000), 600);
    EXPECT_EQ(ChunkLength(1, kSlowestTempo), 1);

    RecordedOutput output;
    Midi_internal_player player(FileOf({TrackOf({{0, 480}, {480, 960}})}).GetBytes());
    output.onAdvance = [&] { player.RequestTempo(1'000'000); };
    player.Start();
    AwaitEnd(player);
    EXPECT_THAT(output.messages, ElementsAre("0:90 60", "500:80 60", "500:90 60", "1500:80 60"));

    // A file that keeps its tempo in a later track is played at that tempo from its start.
    output.messages.clear();
    output.now = {};
    output.onAdvance = [] {};
    Midi_internal_player later(FileOf({TrackOf({{0, 480}}), {TempoEvent(0, 1'000'000)}}).GetBytes());
    EXPECT_EQ(later.GetTempo(), 1'000'000);
    later.Start();
    AwaitEnd(later);
    EXPECT_THAT(output.messages, ElementsAre("0:90 60", "1000:80 60"));
}

TEST(Playback, PlaysOnThroughTheSilenceBeforeTheEndOfTheSong)
{
    // A quarter, then three quarters of silence before the end of the track.
    RecordedOutput output;
    Midi_internal_player player(FileOfHex({"00903C40 83603C00 8B20FF2F00"}));
    player.Start();
    AwaitEnd(player);
    EXPECT_THAT(output.messages, ElementsAre("0:90 60", "500:80 60"));
    EXPECT_EQ(output.now, 2s);
    EXPECT_EQ(player.GetPosition(), 1920);
    EXPECT_EQ(player.GetLength(), 1920);

    // A score whose last measure ends in rests is followed to its end.
    Midi_track notes = TrackOf({{0, 480}});
    for (Midi_struct& event : notes)
        event.measure = 1;
    notes.push_back(Midi_struct::MetaEvent(1920, Meta::EndOfTrack, {}));
    Midi_sequencer sequencer({{{{TempoEvent(0, 500'000)}, notes}}, {0}});
    sequencer.Start();
    AwaitEnd(sequencer);
    EXPECT_EQ(sequencer.GetPlayedTicks(), 1920);
}

TEST(Playback, AStreamThatRefusesMusicEndsThePlayingAndSaysWhichCallFailed)
{
    RecordedPrompts user;
    RecordedOutput output;
    output.result = 11;
    Midi_sequencer sequencer(ThreeMeasures());
    sequencer.Start();
    AwaitEnd(sequencer);
    EXPECT_THAT(output.messages, ElementsAre("0:C0 40"));
    EXPECT_THAT(user.messages, ElementsAre("Bad result from function 12 \n(result=11)"));
    EXPECT_THAT(user.captions, ElementsAre("ERROR"));
}

TEST(Playback, SendsOnlyTheChannelMessagesOfASong)
{
    RecordedOutput output;
    Midi_track track = TrackOf({{0, 480, 60}});
    track.insert(track.begin() + 1, Midi_struct::MetaEvent(0, Meta::TrackName, {'O', 'b', 'o', 'e'}));
    track.insert(track.begin() + 1, Midi_struct::MetaEvent(0, Meta::KeySignature, {2, 0}));
    Midi_sequencer sequencer({{{{TempoEvent(0, 500'000)}, track}}, {0}});
    sequencer.Start();
    AwaitEnd(sequencer);
    EXPECT_THAT(output.messages, ElementsAre("0:90 60", "500:80 60"));

    // Tracks without events: nothing is sent, and the playing ends at once.
    output.messages.clear();
    output.now = {};
    Midi_sequencer silent({{{Midi_track{}, Midi_track{}}}, {0}});
    silent.Start();
    AwaitEnd(silent);
    EXPECT_THAT(output.messages, ElementsAre());
    EXPECT_EQ(output.now, std::chrono::microseconds{});
}

TEST(Playback, TheVolumeReachesTheDeviceAsItsWord)
{
    EXPECT_EQ(MidiVolumeWord(99), 65535U);
    EXPECT_EQ(MidiVolumeWord(34), 22506U);
    EXPECT_EQ(MidiVolumeWord(0), 0U);
}

TEST(Playback, AVolumeGivenToAPlayerReachesOnlyTheStreamItHasOpen)
{
    RecordedOutput output;
    Midi_sequencer sequencer(ThreeMeasures());
    sequencer.SetVolume(50);
    EXPECT_EQ(output.volumeWord, 0U);

    std::atomic<bool> set = false;
    output.onAdvance = [&] {
        if (!set.exchange(true))
            sequencer.SetVolume(99);
    };
    sequencer.Start();
    AwaitEnd(sequencer);
    EXPECT_EQ(output.volumeWord, 65535U);
    // The next stream opens at the configured volume, and a stopped player sets none.
    EXPECT_EQ(output.GetVolume(), 34);
    sequencer.SetVolume(0);
    EXPECT_EQ(output.volumeWord, 65535U);
}

TEST(Playback, AFileIsSlowedInStepsOfItsOwnTempo)
{
    RecordedOutput output;
    Midi_internal_player player(FileOf({{TempoEvent(0, 0), TempoEvent(0, 400'000)}, TrackOf({{0, 9600}})}).GetBytes());
    EXPECT_EQ(player.GetTempo(), 400'000);
    // The first half second, 600 ticks, goes at the file's tempo; the other 4200 ticks at the one asked for then.
    const auto stepped = [&](const std::function<void()>& steps) {
        output.messages.clear();
        output.now = {};
        std::binary_semaphore playing(0), stepped(0);
        std::once_flag once;
        output.onAdvance = [&] { std::call_once(once, [&] { playing.release(), stepped.acquire(); }); };
        player.Start(4800);
        playing.acquire();
        steps();
        stepped.release();
        AwaitEnd(player);
        return output.messages;
    };
    EXPECT_THAT(stepped([&] {
                    player.SlowDown();
                    EXPECT_EQ(player.SlowDown(), 10);
                }),
                ElementsAre("4350:80 60"));
    EXPECT_EQ(player.GetPosition(), player.GetLength());
    EXPECT_EQ(player.GetTempo(), 400'000) << "a playing that has ended is back at the file's tempo";

    EXPECT_THAT(stepped([&] {
                    player.SlowDown();
                    player.ResetTempo();
                    EXPECT_EQ(player.GetTempoPercent(), 0);
                }),
                ElementsAre("4000:80 60"));
    EXPECT_THAT(stepped([&] { EXPECT_EQ(player.SpeedUp(), -5); }), ElementsAre("3825:80 60"));
}

TEST(Playback, TakesAnotherSongAndDivisionWhileItIsStopped)
{
    RecordedOutput output;
    Midi_internal_player player(FileOf({TrackOf({{0, 480}})}).GetBytes());
    player.SetSong(Midi_decoder(FileOf({TrackOf({{0, 480, 62}})}).GetBytes()).Decode());
    player.SetDivision(960);
    player.Start();
    AwaitEnd(player);
    EXPECT_THAT(output.messages, ElementsAre("0:90 62", "250:80 62")) << "half a quarter";
    player.SetTempo(600'000);
    EXPECT_EQ(player.GetTempo(), 600'000);
    player.SetState(PlayerState::Paused);
    EXPECT_EQ(player.GetState(), PlayerState::Paused);
    player.SetState(PlayerState::Stopped);

    // A song without tracks is taken, and refused by the playing thread, which tells the user.
    RecordedPrompts user;
    player.SetSong({});
    player.Start();
    AwaitEnd(player);
    EXPECT_THAT(user.messages, ElementsAre("No events to play !"));
    EXPECT_THAT(user.captions, ElementsAre("ERROR"));
}

TEST(Playback, WithoutASoundDeviceTheUserIsToldOnceAndAPausedPlayerStillStops)
{
    setenv("SDL_AUDIODRIVER", "none", 1);
    RecordedPrompts user;
    MidiOutput output;
    const Provide<MidiOutput> installed(output);
    Midi_internal_player player(FileOf({TrackOf({{0, 480'000}})}).GetBytes());
    for (int run = 0; run < 2; ++run) {
        player.Start();
        EXPECT_EQ(player.PauseResume(), 0);
        EXPECT_EQ(player.GetState(), PlayerState::Paused);
        player.Stop();
        EXPECT_EQ(player.PauseResume(), -1) << "a stopped player stays stopped";
        EXPECT_EQ(player.GetState(), PlayerState::Stopped);
    }
    EXPECT_THAT(user.captions, ElementsAre("ERROR"));
}

/// The key from 48 to 84 whose pitch is strongest in the left channel of stereo samples.
int LoudestKey(std::span<const float> samples)
{
    const auto strength = [&](int key) {
        const double radiansPerFrame = 2 * std::numbers::pi * 440 * std::exp2((key - 69) / 12.0) / 44100;
        std::complex<double> sum;
        for (std::size_t i = 0; i < samples.size(); i += 2)
            sum += std::polar(1.0, radiansPerFrame * static_cast<double>(i) / 2) * double{samples[i]};
        return std::abs(sum);
    };
    int loudest = 48;
    for (int key = 49; key <= 84; ++key)
        loudest = strength(key) > strength(loudest) ? key : loudest;
    return loudest;
}

TEST(Playback, AScaleIsHeardAtItsPitches)
{
    const TemporaryFolder folder;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (folder / "heard").c_str(), 1);
    const std::vector scale{60, 62, 64, 65, 67};
    constexpr int kOcarina = 79;
    Midi_track track{Midi_struct::Message(0, MidiType::ProgramChange, 0, {kOcarina})};
    for (int i = 0; i < std::ssize(scale); ++i)
        std::ranges::copy(TrackOf({{i * 360, i * 360 + 360, scale[i]}}), std::back_inserter(track));
    Midi_internal_player player(FileOf({track}).GetBytes());
    player.Start();
    AwaitEnd(player);

    // Where a busy machine let the device run dry there are zeros, which are no part of the music.
    const std::string bytes = ReadFile(folder / "heard").value();
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    std::erase(samples, 0.0F);
    constexpr std::size_t kSamplesPerNote = 2 * 44100 * 3 / 8;
    ASSERT_GE(samples.size(), scale.size() * kSamplesPerNote);
    std::vector<int> heard;
    for (std::size_t i = 0; i < scale.size(); ++i)
        heard.push_back(LoudestKey(std::span(samples).subspan(i * kSamplesPerNote + kSamplesPerNote / 2, 8192)));
    EXPECT_EQ(heard, scale);
}

/// The program's own output, whose streams hold their first message until the test lets them go on.
struct HeldOutput : MidiOutput {
    struct Stream : MidiStream {
        Stream(HeldOutput& owner, std::unique_ptr<MidiStream> inner) : output(owner), inner(std::move(inner)) {}
        void Send(const Midi_struct& message) override
        {
            if (!std::exchange(started, true)) {
                output.opened.release();
                output.goOn.acquire();
            }
            inner->Send(message);
        }
        void Advance(std::chrono::microseconds duration) override { inner->Advance(duration); }
        void Pause(bool paused) override { inner->Pause(paused); }
        std::chrono::microseconds Tail() const override { return inner->Tail(); }
        void SetVolume(std::uint32_t word) override { inner->SetVolume(word); }

        HeldOutput& output;
        std::unique_ptr<MidiStream> inner;
        bool started = false;
    };
    std::unique_ptr<MidiStream> OpenStream() override
    {
        return std::make_unique<Stream>(*this, MidiOutput::OpenStream());
    }

    std::binary_semaphore opened{0}, goOn{0};
    Provide<MidiOutput> installed{*this};
};

TEST(Playback, AVolumeGivenToAPlayerSilencesOnlyWhatItIsPlaying)
{
    const TemporaryFolder folder;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    HeldOutput output;
    Midi_internal_player player(FileOf({TrackOf({{0, 720, 69}})}).GetBytes());
    const auto soundingSamples = [&](const char* name, const std::function<void()>& onceOpen) {
        setenv("SDL_DISKAUDIOFILE", (folder / name).c_str(), 1);
        player.Start();
        output.opened.acquire();
        onceOpen();
        output.goOn.release();
        AwaitEnd(player);
        const std::string bytes = ReadFile(folder / name).value();
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        // What lies 80 dB below full scale is not heard.
        return std::ranges::count_if(samples, [](float sample) { return std::abs(sample) > 1e-4F; });
    };
    constexpr std::ptrdiff_t kNoteSamples = 2 * 44100 * 3 / 4;
    const int configured = output.GetVolume();
    EXPECT_LT(soundingSamples("silenced", [&] { player.SetVolume(0); }), kNoteSamples / 10);
    EXPECT_GE(soundingSamples("again", [] {}), kNoteSamples);
    // The configured volume reaches the open stream too.
    EXPECT_LT(soundingSamples("configured", [] { SetMidiVolume(0); }), kNoteSamples / 10);
    SetMidiVolume(configured);
}

// Without any sound output the music keeps its time in silence, and the user hears of it once.
TEST(Playback, WithoutASoundDeviceItPlaysOnInSilenceAndSaysSoOnce)
{
    struct CountedOutput : MidiOutput {
        void ReportFailure(const std::string& text) override { told.push_back(text); }
        std::vector<std::string> told;
        Provide<MidiOutput> installed{*this};
    } output;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Midi_internal_player player(FileOf({TrackOf({{0, 96, 69}})}).GetBytes());
    for (int time = 0; time < 2; ++time) {
        const auto start = std::chrono::steady_clock::now();
        player.Start();
        AwaitEnd(player);
        EXPECT_GE(std::chrono::steady_clock::now() - start, 90ms) << "the note takes its time";
    }
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_THAT(output.told, ElementsAre("Midi Mapper device \nused by another \napplication !"));
}

}  // namespace
}  // namespace partora
