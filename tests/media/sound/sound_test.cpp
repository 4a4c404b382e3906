/*
 * Plays made-up recordings through the player threads and checks what comes out, then tests the
 * table that ties score steps to moments of a recording. For the checks by ear, Listen sends SDL's
 * output to a file and measures its length and pitch. Other tests name a driver that SDL does not
 * have, to see how a player behaves without a device. The SDL variables belong to the whole
 * process, so a test that depends on a driver sets it before it plays.
 */
#include "media/recordings.h"
#include "media/sound/playback.h"
#include "media/sound/sync_table.h"
#include "midi/midi_samples.h"
#include "packagefiles/package_fixture.h"

#include <cstring>

namespace partora {
namespace {

using testing::ElementsAre;

struct Heard {
    double seconds;
    double hertz;
};

class Sound : public PackageTest {
protected:
    /// Plays to the end into a file. The silence that the device writes while it waits does not count.
    Heard Listen(AudioThread& audio, AudioPosition start = 0, AudioPosition end = -1)
    {
        // SDL's disk driver writes the samples to the named file instead of a sound card. Both
        // variables have to be set before Run starts the playback.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (root / "heard").c_str(), 1);
        for (audio.Run(start, end); audio.IsAlive();)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        audio.Stop();

        const std::string bytes = ReadFile(root / "heard").value();
        // The bytes are taken as mono 32-bit floats at kToneRate. With another output format, both
        // the length and the pitch would come out wrong.
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        // This also removes the tone's own samples next to zero. At the recorded peak of 0.5 that
        // is about one in 400, far inside the tolerances of the tests.
        std::erase_if(samples, [](float sample) { return std::abs(sample) < 0.002F; });
        int rises = 0;
        // A sine goes from negative to positive once in each period, so one second of the tone
        // gives about 440 rises. Samples at zero are already gone and cannot hide a crossing.
        for (std::size_t i = 1; i < samples.size(); ++i)
            rises += samples[i - 1] < 0 && samples[i] > 0;
        const double seconds = static_cast<double>(samples.size()) / kToneRate;
        return {seconds, rises / seconds};
    }
};

TEST_F(Sound, APackedMp3PlaysAtItsPitchAlsoWhenSlowed)
{
    Drop<AudioKF>("a.mp3", MakeTone(1, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III));
    ASSERT_TRUE(package.Pack("Packed"));
    const auto playback = SoundPlayback::Open(*package.GetItems<AudioKF>().at(0));
    ASSERT_TRUE(playback);

    // At a rate of -50 one second of sound lasts two, while the pitch has to stay at 440. Plain
    // resampling would halve it to 220.
    for (const auto& [rate, seconds] : {std::pair(0, 1.0), std::pair(-50, 2.0)}) {
        playback->GetAudio().SetRate(rate);
        const Heard heard = Listen(playback->GetAudio());
        EXPECT_NEAR(heard.hertz, 440, 10);
        EXPECT_NEAR(heard.seconds, seconds, 0.2);
    }
}

TEST_F(Sound, APackedMidiFilePlaysPausesAndGoesOn)
{
    // A quarter note held for two seconds at the default tempo.
    Drop<AudioKF>("a.mid", FileOfHex({"00 903C40 8F00 803C00 00 FF2F00"}));
    ASSERT_TRUE(package.Pack("Packed"));
    const auto playback = OpenPlayback(*package.GetItems<AudioKF>().at(0));
    ASSERT_TRUE(playback);
    playback->Play();
    EXPECT_TRUE(playback->IsPlaying());
    // Playback starts on its own time, so the test waits for the first progress, but gives up
    // after five seconds rather than hang.
    for (const auto due = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         playback->GetProgress() == 0 && std::chrono::steady_clock::now() < due;)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    playback->Pause();
    EXPECT_FALSE(playback->IsPlaying());
    const double paused = playback->GetProgress();
    EXPECT_GT(paused, 0);
    EXPECT_LT(paused, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(playback->GetProgress(), paused);
    playback->Play();
    EXPECT_TRUE(playback->IsPlaying());
    playback->Stop();
    EXPECT_FALSE(playback->IsPlaying());
}

TEST_F(Sound, ARangeIsPlayedFromItsStartToItsEnd)
{
    const auto playback = SoundPlayback::Open(Drop<AudioKF>("a.wav", MakeTone(3)));
    EXPECT_EQ(playback->GetTimeText(), "0:00 / 0:03");
    // Start and end are in the unit that GetPosition returns: after playing from 40 to 60 the
    // position is within 3 of 60.
    EXPECT_NEAR(Listen(playback->GetAudio(), 40, 60).seconds, 0.5, 0.1);
    EXPECT_NEAR(playback->GetAudio().GetPosition(), 60, 3);
}

TEST_F(Sound, APausedPlayerStopsWhenItIsDroppedEvenWithoutADevice)
{
    setenv("SDL_AUDIODRIVER", "none", 1);
    auto playback = OpenPlayback(Drop<AudioKF>("a.wav", MakeTone(60)));
    playback->Play();
    EXPECT_TRUE(playback->IsPlaying());
    playback->Pause();
    EXPECT_FALSE(playback->IsPlaying());
    package.Close();
    // The player is paused and its package already closed here. The test passes only if destroying
    // it in that state returns.
    playback.reset();
}

TEST_F(Sound, WhatIsNoRecordingIsNotOpened)
{
    for (const char* name : {"a.wav", "a.mp3", "a.mid"})
        EXPECT_FALSE(OpenPlayback(Drop<AudioKF>(name, "RIFF and then nonsense"))) << name;
}

TEST_F(Sound, EachPlayerThreadOpensOnlyItsOwnKindOfRecording)
{
    const Path wave = Drop<AudioKF>("w.wav", MakeTone(1)).GetComponentFile();
    const Path mpeg = Drop<AudioKF>("m.mp3", MakeTone(1, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III)).GetComponentFile();
    EXPECT_TRUE(WaveThread::Open(TDFDecryptStream::Open(wave)));
    EXPECT_FALSE(WaveThread::Open(TDFDecryptStream::Open(mpeg)));
    EXPECT_TRUE(MpegThread::Open(TDFDecryptStream::Open(mpeg)));
    EXPECT_FALSE(MpegThread::Open(TDFDecryptStream::Open(wave)));
    // A recording is played by the thread that its name calls for.
    EXPECT_FALSE(SoundPlayback::Open(Drop<AudioKF>("x.wav", ReadFile(mpeg).value())));
    EXPECT_TRUE(SoundPlayback::Open(*package.GetItems<AudioKF>().at(1)));
}

TEST_F(Sound, APlayerIsReadyOnceItIsHeardAndNeverWhileItDoesNotRun)
{
    setenv("SDL_AUDIODRIVER", "none", 1);
    const auto audio = WaveThread::Open(TDFDecryptStream::Open(Drop<AudioKF>("a.wav", MakeTone(3)).GetComponentFile()));
    ASSERT_TRUE(audio);
    EXPECT_FALSE(audio->WaitPlayerReady()) << "before it runs";
    audio->Run(40);
    EXPECT_TRUE(audio->WaitPlayerReady());
    EXPECT_TRUE(audio->IsAlive());
    EXPECT_NEAR(audio->GetPosition(), 40, 3);
    audio->Stop();
    EXPECT_FALSE(audio->WaitPlayerReady()) << "once stopped";

    audio->Run(0, 4);
    // The thread ends by itself here, without Stop. A player that was heard and ran out still
    // counts as ready, unlike the stopped one above.
    while (audio->IsAlive())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(audio->WaitPlayerReady()) << "heard before it ended";
}

std::vector<int> StartsOf(const SyncTable& table)
{
    std::vector<int> starts;
    std::ranges::transform(table.GetSteps(), std::back_inserter(starts), &SyncTable::Step::start);
    return starts;
}

TEST(SyncTable, SpreadsStepsBetweenAnchorsAndKeepsThemInOrder)
{
    // Four steps share a length of 400. With step 2 fixed at 100, step 1 falls halfway at 50, and
    // step 3 halfway through the remaining 300, at 250.
    SyncTable table(4, 400);
    table.Anchor(2, 100);
    EXPECT_THAT(StartsOf(table), ElementsAre(0, 50, 100, 250));
    EXPECT_EQ(table.WriteScoreSync("sym", "a.wav", std::array{1, 2, 3, 4}),
              "SYNC sym \"a.wav\" 5\n0 0 0 \n1 1250 50 C\n2 1250 100 F\n3 3750 250 C\n4 3750 400 C\n");

    SyncTable read(4, 400);
    read.ReadScoreSync(table.WriteScoreSync("sym", "a.wav", std::array{1, 2, 3, 4}));
    EXPECT_EQ(StartsOf(read), StartsOf(table));

    // Step 1 now lies behind the old anchor of step 2 at 100, which therefore gives way. Steps 2
    // and 3 are spread over the 240 left after 160, at 80 apart.
    table.Anchor(1, 160);
    EXPECT_THAT(StartsOf(table), ElementsAre(0, 160, 240, 320));
}

}  // namespace
}  // namespace partora
