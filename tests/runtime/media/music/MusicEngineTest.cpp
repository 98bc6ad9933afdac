/*
 * Checks what a music engine sends to a MIDI device and a WAV output when songs start, loop, stop,
 * change volume or resume part way. The fixture gives the engine recording devices and a clock the
 * tests advance by hand, so message times can be checked to the millisecond. A MIDI test plays a
 * built file, advances the clock, waits until the sequencer rests and takes the messages, emptying
 * the record. WAV tests read the output double's fields instead. For songs resumed part way, a
 * synthesiser model turns messages into channel state to compare with an uninterrupted run.
 */
#include "runtime/media/music/MusicEngine.h"

#include "tests/runtime/media/music/ManualClock.h"
#include "tests/runtime/media/music/MusicTestDevices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <set>

using namespace j2mehost;

namespace {

using Messages = std::vector<uint32_t>;

Messages operator+(Messages a, const Messages& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What every song start sends: per channel, reset controllers, program 0, pitch bend centre,
// main volume (100 scaled) and full expression.
Messages songStart(uint32_t mainVolume) {
    Messages messages;
    for (uint32_t channel = 0; channel < 16; ++channel) {
        messages.push_back(shortMessage(0xB0 | channel, 121, 0));
        messages.push_back(shortMessage(0xC0 | channel, 0));
        messages.push_back(shortMessage(0xE0 | channel, 0, 64));
        messages.push_back(shortMessage(0xB0 | channel, 7, mainVolume));
        messages.push_back(shortMessage(0xB0 | channel, 11, 127));
    }
    return messages;
}

// What silencing sends: per channel, sustain off, all notes off, all sound off.
Messages silence() {
    Messages messages;
    for (uint32_t channel = 0; channel < 16; ++channel) {
        messages.push_back(shortMessage(0xB0 | channel, 64, 0));
        messages.push_back(shortMessage(0xB0 | channel, 123, 0));
        messages.push_back(shortMessage(0xB0 | channel, 120, 0));
    }
    return messages;
}

Messages mainVolumes(uint32_t value, uint32_t channel3Value) {
    Messages messages;
    for (uint32_t channel = 0; channel < 16; ++channel) {
        messages.push_back(shortMessage(0xB0 | channel, 7, channel == 3 ? channel3Value : value));
    }
    return messages;
}

constexpr uint32_t noteOn = shortMessage(0x90, 60, 64);

// The song has no note off, so the note goes on sounding until the engine silences it.
std::vector<uint8_t> oneNoteSong(uint32_t lengthMs) {
    return MidiFileBuilder().event(0, {0x90, 60, 64}).endAt(lengthMs);
}

class MusicEngineTest : public testing::Test {
protected:
    // Starts a case afresh with a new device and engine. The clock, wave output and log lines are
    // kept, so time runs on between cases and a test that loops over cases must clear or allow for
    // old entries.
    void makeEngine(int32_t volume, bool deviceOpens = true) {
        // The engine was given a reference to the old device, so it has to go before the next line
        // destroys that device.
        engine.reset();
        midi = std::make_unique<RecordingMidiDevice>(clock, deviceOpens);
        engine = std::make_unique<MusicEngine>(
            *midi, wave, clock, [this](std::string line) { logLines.push_back(std::move(line)); }, volume);
    }
    void SetUp() override { makeEngine(100); }
    void TearDown() override { engine.reset(); }

    // ASSERT_TRUE returns only from this helper: a failure marks the test as failed, but the
    // calling test runs on.
    void settle() { ASSERT_TRUE(clock.waitUntilSettled()) << "the sequencer did not come to rest"; }
    // Moves the clock in a single jump, then waits, so whatever fell due has been recorded before
    // the test reads it. An event due inside the jump is stamped with the time at its end: tick 25
    // is recorded at 30 when the clock goes from 10 to 30.
    void advance(int64_t milliseconds) {
        clock.advanceMilliseconds(milliseconds);
        settle();
    }
    void play(const std::vector<uint8_t>& file, int32_t loops = 1) {
        engine->play(file, 0, loops);
        settle();
    }
    // Empties the record as it counts, so a second call counts only what was sent after the first,
    // and messages that did not match are lost.
    size_t countSent(uint32_t message) {
        Messages sent = midi->takeMessages();
        return static_cast<size_t>(std::count(sent.begin(), sent.end(), message));
    }

    ManualClock clock;
    RecordingWaveOutput wave;
    std::vector<std::string> logLines;
    std::unique_ptr<RecordingMidiDevice> midi;
    std::unique_ptr<MusicEngine> engine;
};

TEST_F(MusicEngineTest, ASongResetsEveryChannelThenSendsEachEventWhenItsTimeComes) {
    play(
        MidiFileBuilder().event(0, {0x90, 60, 64}).event(10, {0x80, 60, 0}).event(25, {0xC1, 5}).endAt(1260));
    EXPECT_EQ(logLines, std::vector<std::string>{"music: track of 1.3 s, 3 events"});
    EXPECT_EQ(midi->takeMessages(), songStart(100) + Messages{noteOn});
    EXPECT_TRUE(engine->isMusicPlaying());

    advance(9);
    EXPECT_TRUE(midi->takeSent().empty());
    advance(1);
    advance(20);
    // 9 + 1 + 20 = 30 ms have passed since play, so this is the clock time at which the song
    // began.
    const int64_t start = clock.nowNanoseconds() / 1000000 - 30;
    EXPECT_EQ(midi->takeSent(), (std::vector<SentMessage>{{start + 10, shortMessage(0x80, 60, 0)},
                                                          {start + 30, shortMessage(0xC1, 5)}}));
    advance(1229);
    EXPECT_TRUE(midi->takeSent().empty());
    EXPECT_TRUE(engine->isMusicPlaying());
    advance(1);
    EXPECT_EQ(midi->takeMessages(), silence());
    EXPECT_FALSE(engine->isMusicPlaying());
}

TEST_F(MusicEngineTest, MainVolumeFollowsTheSquareRootOfTheUsersVolume) {
    struct Case {
        int32_t userVolume;
        uint32_t songValue;
        uint32_t startValue; // 100 scaled
        uint32_t sentValue;  // the song's value scaled
    };
    // The expected value is the song's value times the square root of volume / 100, rounded: at 49
    // the factor is 0.7, so 127 gives 88.9 and 89 is sent. Volumes outside 0 to 100 count as the
    // nearest limit, so 150 acts like 100 and -5 like 0.
    const Case cases[] = {
        {100, 100, 100, 100}, {25, 100, 50, 50}, {0, 100, 0, 0},       {100, 127, 100, 127},
        {49, 127, 70, 89},    {64, 50, 80, 40},  {150, 127, 100, 127}, {-5, 127, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userVolume);
        makeEngine(c.userVolume);
        play(MidiFileBuilder().event(0, {0xB3, 7, static_cast<uint8_t>(c.songValue)}).endAt(100));
        EXPECT_EQ(midi->takeMessages(),
                  songStart(c.startValue) + Messages{shortMessage(0xB3, 7, c.sentValue)});
    }
}

TEST_F(MusicEngineTest, AVolumeChangeSendsEachChannelsOwnVolumeScaledAgain) {
    engine->setMusicVolume(25); // makes the sequencer before any song
    settle();
    EXPECT_EQ(midi->calls(), std::vector<std::string>{"open"});
    EXPECT_TRUE(midi->takeSent().empty());

    play(MidiFileBuilder().event(0, {0xB3, 7, 120}).endAt(100));
    EXPECT_EQ(midi->takeMessages(), songStart(50) + Messages{shortMessage(0xB3, 7, 60)});
    engine->setMusicVolume(0);
    settle();
    EXPECT_EQ(midi->takeMessages(), mainVolumes(0, 0));
    // Channel 3 comes back at 120 after having been sent 0, so the engine must scale from the
    // song's own value and not from the last value it sent.
    engine->setMusicVolume(100);
    settle();
    EXPECT_EQ(midi->takeMessages(), mainVolumes(100, 120));
}

TEST_F(MusicEngineTest, LoopCountsPlayTheSongThatManyTimes) {
    const std::pair<int32_t, size_t> cases[] = {{0, 1}, {1, 1}, {3, 3}};
    for (const auto& [loops, plays] : cases) {
        SCOPED_TRACE(loops);
        makeEngine(100);
        play(oneNoteSong(100), loops);
        for (int step = 0; step < 6; ++step) {
            advance(100);
        }
        const Messages sent = midi->takeMessages();
        EXPECT_EQ(static_cast<size_t>(std::count(sent.begin(), sent.end(), noteOn)), plays);
        EXPECT_EQ(Messages(sent.end() - 48, sent.end()), silence());
        EXPECT_FALSE(engine->isMusicPlaying());
    }
}

TEST_F(MusicEngineTest, LoopCountMinusOneRepeatsUntilStopped) {
    play(oneNoteSong(100), -1);
    for (int step = 0; step < 10; ++step) {
        advance(100);
    }
    EXPECT_EQ(countSent(noteOn), 11u);
    EXPECT_TRUE(engine->isMusicPlaying());
    engine->stopMusic();
    // Read before settle: the state has to change with the call itself, not when the sequencer
    // gets round to it.
    EXPECT_FALSE(engine->isMusicPlaying());
    settle();
    EXPECT_EQ(midi->takeMessages(), silence());
    advance(1000);
    EXPECT_TRUE(midi->takeSent().empty());
}

TEST_F(MusicEngineTest, AnEmptyLoopingSongRestartsEveryMillisecondNotContinuously) {
    play(MidiFileBuilder().event(0, {0x90, 60, 64}).endAt(0), -1);
    EXPECT_EQ(countSent(noteOn), 1u); // and the sequencer rests while the clock stands still
    advance(1);
    EXPECT_EQ(countSent(noteOn), 1u);
    // One jump of 5 ms still gives five passes, so a zero-length pass counts as 1 ms of song time
    // and late passes are caught up, not dropped.
    advance(5);
    EXPECT_EQ(countSent(noteOn), 5u);
}

TEST_F(MusicEngineTest, AnEmptySongPlayedOnceEndsAtOnce) {
    play(MidiFileBuilder().endAt(0));
    EXPECT_EQ(midi->takeMessages(), songStart(100) + silence());
    EXPECT_FALSE(engine->isMusicPlaying());
}

TEST_F(MusicEngineTest, ASecondSongSilencesTheFirstBeforeItStarts) {
    play(oneNoteSong(1000), -1);
    midi->takeSent();
    play(MidiFileBuilder().event(0, {0x91, 62, 70}).endAt(500));
    // The order matters: silence sent after the new song's start would cut off its first note.
    EXPECT_EQ(midi->takeMessages(), silence() + songStart(100) + Messages{shortMessage(0x91, 62, 70)});
    EXPECT_TRUE(engine->isMusicPlaying());
}

TEST_F(MusicEngineTest, StoppingSilencesTheSongAndStoppingNothingSendsNothing) {
    engine->stopMusic();
    EXPECT_FALSE(engine->isMusicPlaying());
    play(oneNoteSong(1000));
    midi->takeSent();
    engine->stopMusic();
    EXPECT_FALSE(engine->isMusicPlaying());
    settle();
    EXPECT_EQ(midi->takeMessages(), silence());
    engine->stopMusic();
    settle();
    EXPECT_TRUE(midi->takeSent().empty());
}

TEST_F(MusicEngineTest, ASongIsReadOnceButAFailingFileIsReportedOnEveryPlay) {
    const std::vector<uint8_t> song = oneNoteSong(2000);
    const std::vector<uint8_t> notMidi = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> badFormat = oneNoteSong(10);
    // Bytes 0 to 3 are the MThd tag and 4 to 7 the header length, so byte 9 is the low byte of the
    // format field.
    badFormat[9] = 2; // format 2
    play(song);
    play(song);
    engine->play(notMidi, 0, 1);
    engine->play(notMidi, 0, 1);
    engine->play(badFormat, 0, 1);
    // The log is read without settling, so play has to report before it returns. The song played
    // twice has one track line, while the file that failed twice has two lines.
    EXPECT_EQ(logLines,
              (std::vector<std::string>{"music: track of 2.0 s, 1 events", "music: not a MIDI file",
                                        "music: not a MIDI file", "music: unsupported MIDI format"}));
    // A file that cannot be played still stops the song before it.
    EXPECT_FALSE(engine->isMusicPlaying());
}

TEST_F(MusicEngineTest, WithoutADeviceTimeAndStateRunAsIfItPlayed) {
    makeEngine(100, false);
    play(oneNoteSong(500));
    engine->drainMusicMessages();
    EXPECT_EQ(logLines, (std::vector<std::string>{"music: track of 0.5 s, 1 events",
                                                  "music: no MIDI output device (test device refused)"}));
    EXPECT_TRUE(engine->isMusicPlaying());
    advance(499);
    EXPECT_TRUE(engine->isMusicPlaying());
    advance(1);
    EXPECT_FALSE(engine->isMusicPlaying());
    play(oneNoteSong(500));
    engine->shutdownMusic();
    EXPECT_TRUE(midi->takeSent().empty());
    EXPECT_EQ(midi->calls(), std::vector<std::string>{"open"}); // opened once, never closed
}

TEST_F(MusicEngineTest, ShuttingDownSilencesResetsAndClosesTheDevice) {
    play(oneNoteSong(1000), -1);
    midi->takeSent();
    // No settle follows, so shutdownMusic has to finish silencing, resetting and closing before it
    // returns. A second call finds nothing left to do.
    engine->shutdownMusic();
    EXPECT_EQ(midi->takeMessages(), silence());
    EXPECT_EQ(midi->calls(), (std::vector<std::string>{"open", "reset", "close"}));
    engine->shutdownMusic();
    EXPECT_EQ(midi->calls().size(), 3u);
}

TEST_F(MusicEngineTest, CallersNeverWaitForADeviceThatBlocks) {
    midi->setBlockSends(true);
    engine->play(oneNoteSong(1000), 0, -1);
    midi->waitUntilASendBlocks();
    // The calls run on another thread so that one that does wait for the device fails the
    // five-second limit instead of hanging the test.
    auto calls = std::async(std::launch::async, [this] {
        engine->play(oneNoteSong(300), 0, 1);
        const bool playing = engine->isMusicPlaying();
        engine->stopMusic();
        // Both answers come while the device is still stuck, so the playing state must follow the
        // caller's calls and not the device's progress.
        return playing && !engine->isMusicPlaying();
    });
    const bool returned = calls.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // Unblocked before the checks: if a call was waiting it can now finish, so calls.get() and the
    // engine's teardown do not hang.
    midi->setBlockSends(false);
    EXPECT_TRUE(returned) << "play or stopMusic waited for the device";
    EXPECT_TRUE(calls.get());
}

TEST(Fnv1aTest, MatchesTheReferenceValues) {
    const std::pair<std::string_view, uint64_t> cases[] = {
        {"", 0xcbf29ce484222325u}, {"a", 0xaf63dc4c8601ec8cu}, {"foobar", 0x85944171f73967e8u}};
    for (const auto& [text, hash] : cases) {
        // The size of a string_view leaves out the terminating zero, so "a" is hashed as a single
        // byte.
        EXPECT_EQ(fnv1a64(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())), hash)
            << text;
    }
}

// A RIFF WAVE file: "fmt " with the given tag, one channel at 8000 Hz, then "data".
std::vector<uint8_t> waveFile(uint16_t formatTag, uint16_t bits, std::vector<uint8_t> samples) {
    const uint32_t bytesPerSecond = 8000 * bits / 8;
    // The RIFF size in bytes 4 to 7 stays zero. The format chunk's length is at byte 16 and its
    // content takes 16 bytes, so the data chunk header begins at 36 and the samples at 44; tests
    // below patch bytes by these offsets.
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F', 0,   0,   0,  0, 'W', 'A',
                                 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0,   0};
    auto put16 = [&](uint32_t v) {
        file.insert(file.end(), {uint8_t(v), uint8_t(v >> 8)});
    };
    auto put32 = [&](uint32_t v) {
        file.insert(file.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    };
    put16(formatTag);
    put16(1);
    put32(8000);
    put32(bytesPerSecond);
    put16(bits / 8);
    put16(bits);
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    put32(static_cast<uint32_t>(samples.size()));
    file.insert(file.end(), samples.begin(), samples.end());
    return file;
}

std::vector<uint8_t> samples16(std::initializer_list<int16_t> values) {
    std::vector<uint8_t> bytes;
    for (int16_t value : values) {
        bytes.push_back(static_cast<uint8_t>(value));
        // The value goes through uint16_t so that the shift works on its bit pattern: -100 is
        // 0xFF9C and gives the bytes 9C FF.
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8));
    }
    return bytes;
}

TEST_F(MusicEngineTest, PcmWavSamplesAreScaledByTheVolumeRoundingHalvesAwayFromZero) {
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        std::vector<uint8_t> expected;
    };
    // At volume 50 a sample is halved, with no square root as for MIDI: 3 gives 1.5 and then 2,
    // and -3 gives -2. 8-bit samples are scaled around their middle, 128: 255 is 127 above it,
    // 63.5 rounds to 64 and the result is 192. The file with tag 0x11 is handed over unchanged.
    const Case cases[] = {
        {"16-bit PCM", waveFile(1, 16, samples16({100, -100, 3, -3, 1, -1, 32767, -32768})),
         waveFile(1, 16, samples16({50, -50, 2, -2, 1, -1, 16384, -16384}))},
        {"8-bit PCM", waveFile(1, 8, {128, 255, 0, 129, 127, 130}),
         waveFile(1, 8, {128, 192, 64, 129, 127, 129})},
        {"IMA ADPCM", waveFile(0x11, 4, {1, 2, 3, 250}), waveFile(0x11, 4, {1, 2, 3, 250})},
    };
    makeEngine(50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wave.played.clear();
        engine->play(c.file, 1, 3);
        ASSERT_EQ(wave.played.size(), 1u); // once, whatever the loop count
        EXPECT_EQ(wave.played[0], c.expected);
        EXPECT_NE(wave.playing, c.file.data()); // the engine plays its own copy
    }
    EXPECT_TRUE(logLines.empty());
}

TEST_F(MusicEngineTest, AWavPlaysForItsComputedLengthAtTheVolumeItStartedWith) {
    makeEngine(50);
    // 16,000 bytes at 16,000 bytes per second: one second.
    engine->play(waveFile(1, 16, std::vector<uint8_t>(16000, 0x40)), 1, 1);
    const std::vector<uint8_t> handedOver = wave.played.at(0);
    engine->setMusicVolume(10);
    // Reads through the pointer the output was given, so the engine must also keep that buffer
    // alive and unchanged after the volume change.
    EXPECT_TRUE(std::equal(handedOver.begin(), handedOver.end(), wave.playing));
    clock.advanceMilliseconds(999);
    EXPECT_TRUE(engine->isMusicPlaying());
    clock.advanceMilliseconds(1);
    EXPECT_FALSE(engine->isMusicPlaying());
    EXPECT_EQ(wave.stops, 0); // the output is not asked: the length alone ends it
}

TEST_F(MusicEngineTest, StartingOrStoppingAnySoundStopsAPlayingWav) {
    const std::vector<uint8_t> wav = waveFile(1, 8, std::vector<uint8_t>(8000, 128));
    engine->play(wav, 1, 1);
    play(oneNoteSong(100));
    EXPECT_EQ(wave.stops, 1);
    engine->play(wav, 1, 1);
    engine->stopMusic();
    // Only one more than before: starting a WAV while a song plays does not call stopWave.
    EXPECT_EQ(wave.stops, 2);
    EXPECT_FALSE(engine->isMusicPlaying());
    wave.accepts = false; // the output refused it: nothing plays
    engine->play(wav, 1, 1);
    EXPECT_FALSE(engine->isMusicPlaying());
}

TEST_F(MusicEngineTest, AWavWithoutFormatOrDataIsUnreadable) {
    std::vector<uint8_t> noData = waveFile(1, 8, {});
    // With no samples the file ends in the 8-byte data chunk header, so this leaves a file with
    // only its format chunk.
    noData.resize(noData.size() - 8);
    std::vector<uint8_t> shortFormat = waveFile(1, 8, {1, 2});
    shortFormat[16] = 14;
    std::vector<uint8_t> dataFirst = {'R', 'I', 'F', 'F', 0,   0, 0, 0, 'W', 'A', 'V',
                                      'E', 'd', 'a', 't', 'a', 2, 0, 0, 0,   1,   2};
    std::vector<uint8_t> chunkPastEnd = waveFile(1, 8, {1, 2});
    chunkPastEnd[16] = 200; // the format chunk runs past the end
    // 12 bytes of RIFF header and 7 of the 8 bytes of a chunk header, so the chunk's size cannot
    // be read in full.
    const std::vector<uint8_t> nineteenBytes = {'R', 'I', 'F', 'F', 0,   0,   0, 0, 'W', 'A',
                                                'V', 'E', 'd', 'a', 't', 'a', 0, 0, 0};
    for (const auto& file : {noData, shortFormat, dataFirst, chunkPastEnd, nineteenBytes}) {
        engine->play(file, 1, 1);
    }
    EXPECT_EQ(logLines, std::vector<std::string>(5, "music: unreadable WAV"));
    EXPECT_TRUE(wave.played.empty());
    EXPECT_FALSE(engine->isMusicPlaying());
}

// Going on in the middle of a song, as a restored state does. A small synthesiser follows what
// reaches the device: each channel's program, pitch bend and controllers, and which notes sound.
struct SynthModel {
    std::array<uint32_t, 16> program{};
    std::array<uint32_t, 16> bend{};
    // A controller that was not set, or was cleared by a reset, has no entry, and that differs
    // from an entry of 0 when two models are compared.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> controllers; // (channel, controller)
    std::set<std::pair<uint32_t, uint32_t>> sounding;              // (channel, key)

    void apply(uint32_t message) {
        const uint32_t channel = message & 0x0F;
        const uint32_t data1 = message >> 8 & 0x7F;
        const uint32_t data2 = message >> 16 & 0x7F;
        switch (message & 0xF0) {
        case 0x90:
            // A note on with velocity 0 ends the note, so it falls through to the note off case.
            if (data2 != 0) {
                sounding.insert({channel, data1});
                break;
            }
            [[fallthrough]];
        case 0x80:
            sounding.erase({channel, data1});
            break;
        case 0xB0:
            if (data1 == 120 || data1 == 123) {
                std::erase_if(sounding, [&](const auto& note) { return note.first == channel; });
            } else if (data1 == 121) {
                // This drops main volume along with the rest, so a volume sent before the reset
                // would be lost from the model; songStart has it after the reset. The program is
                // kept.
                std::erase_if(controllers, [&](const auto& entry) { return entry.first.first == channel; });
                bend[channel] = 64 << 7;
            } else {
                controllers[{channel, data1}] = data2;
            }
            break;
        case 0xC0:
            program[channel] = data1;
            break;
        case 0xD0:
            // Controller numbers end at 127, so key 128 cannot clash with one.
            controllers[{channel, 128}] = data1; // channel pressure
            break;
        case 0xE0:
            bend[channel] = data1 | data2 << 7;
            break;
        default:
            break;
        }
    }
    void apply(const std::vector<SentMessage>& sent) {
        for (const SentMessage& message : sent) {
            apply(message.message);
        }
    }
    // Leaves out the sounding notes, because a song resumed in the middle does not strike again
    // the notes held from before.
    bool sameChannels(const SynthModel& other) const {
        return program == other.program && bend == other.bend && controllers == other.controllers;
    }
};

// Made by make_midis.sh: two tracks with a tempo change, programs, a chord, a held bass note, a
// main volume, a pitch bend and a channel pressure, 3017.7 ms long.
std::vector<uint8_t> fixtureSong() {
    std::ifstream in(std::string(VP_MIDI_FIXTURES) + "/mido-format1.mid", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int64_t nowMilliseconds(ManualClock& clock) {
    return clock.nowNanoseconds() / 1000000;
}

// The messages sent from now on, a millisecond at a time, with their times in the song.
std::vector<SentMessage> songTimesOf(std::vector<SentMessage> sent, int64_t songStart) {
    for (SentMessage& message : sent) {
        message.milliseconds -= songStart;
    }
    return sent;
}

TEST_F(MusicEngineTest, ASongGoneOnWithFromTheMiddleSendsWhatTheWholeRunSentFromThere) {
    const std::vector<uint8_t> song = fixtureSong();
    ASSERT_FALSE(song.empty());
    struct Case {
        int32_t loops;
        int64_t position; // milliseconds into the song
    };
    const Case cases[] = {
        {1, 600},   // the bass note struck at 0 sounds on
        {1, 1000},  // after the main volume
        {1, 1450},  // at the moment of a note and a note off
        {1, 1460},  // after the channel pressure
        {1, 2500},  // after the last event, before the end
        {-1, 4000}, // in the second pass, with the first pass's pitch bend still set
        {2, 4000},  // in the last pass
    };
    constexpr int64_t window = 1500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        makeEngine(100);
        const int64_t wholeStart = nowMilliseconds(clock);
        play(song, c.loops);
        // Stops one millisecond short, so that what is sent at the position itself can be told
        // from what came earlier.
        advance(c.position - 1);
        SynthModel whole;
        whole.apply(midi->takeSent());
        const SynthModel wholeBefore = whole;
        advance(1);
        whole.apply(midi->takeSent());
        const SynthModel wholeAtTheMoment = whole;
        std::vector<std::vector<SentMessage>> wholeSteps;
        std::vector<SynthModel> wholeModels;
        for (int64_t step = 0; step < window; ++step) {
            advance(1);
            wholeSteps.push_back(songTimesOf(midi->takeSent(), wholeStart));
            whole.apply(wholeSteps.back());
            wholeModels.push_back(whole);
        }

        makeEngine(100); // on a clock that stands elsewhere: only the song's own time counts
        // Counts back to where the song would have begun: a clock at 9000 and a position of 600
        // put its start at 8400.
        const int64_t goneOnStart = nowMilliseconds(clock) - c.position;
        engine->playFrom(song, 0, c.loops, c.position);
        settle();
        SynthModel goneOn;
        const std::vector<SentMessage> first = midi->takeSent();
        goneOn.apply(first);
        // What is struck at the very moment sounds; nothing struck before sounds again.
        std::set<std::pair<uint32_t, uint32_t>> struckAtTheMoment;
        // set_difference needs sorted ranges, which std::set provides. The result is the notes
        // that sound at the position but did not one millisecond before.
        std::ranges::set_difference(wholeAtTheMoment.sounding, wholeBefore.sounding,
                                    std::inserter(struckAtTheMoment, struckAtTheMoment.end()));
        EXPECT_EQ(goneOn.sounding, struckAtTheMoment);
        EXPECT_TRUE(goneOn.sameChannels(wholeAtTheMoment));
        for (int64_t step = 0; step < window; ++step) {
            advance(1);
            const std::vector<SentMessage> sent = songTimesOf(midi->takeSent(), goneOnStart);
            ASSERT_EQ(sent, wholeSteps[std::size_t(step)]) << "at " << c.position + step + 1;
            goneOn.apply(sent);
            ASSERT_TRUE(goneOn.sameChannels(wholeModels[std::size_t(step)]))
                << "at " << c.position + step + 1;
            // A subset and not an equal set: the bass note struck at 0 sounds on in the whole run
            // but is missing after a resume at 600.
            ASSERT_TRUE(std::includes(wholeModels[std::size_t(step)].sounding.begin(),
                                      wholeModels[std::size_t(step)].sounding.end(), goneOn.sounding.begin(),
                                      goneOn.sounding.end()));
        }
        // A pass lasts 3017.7 ms, taken as 3018. Resumed at 2500 with one pass, the song is over
        // by 4000; resumed at 4000 with two, it is still playing at 5500, before 6036.
        EXPECT_EQ(engine->isMusicPlaying(), c.loops < 0 || c.position + window < 3018 * c.loops);
    }
}

TEST_F(MusicEngineTest, ASongWhosePassesHaveAllEndedByThenIsAStop) {
    const std::vector<uint8_t> song = fixtureSong();
    // Each position is at or past the end: 3018 is the exact end of one pass, a loop count of 0
    // means one pass and so is over before 5000, and 2 × 3018 = 6036.
    const std::pair<int32_t, int64_t> cases[] = {{1, 3018}, {0, 5000}, {2, 6036}};
    for (const auto& [loops, position] : cases) {
        SCOPED_TRACE(position);
        play(song, -1);
        midi->takeSent();
        engine->playFrom(song, 0, loops, position);
        settle();
        EXPECT_FALSE(engine->isMusicPlaying());
        EXPECT_EQ(midi->takeMessages(), silence()); // the song before is silenced, nothing starts
    }
}

// Rewinding and quick loads restore again and again, a few milliseconds of playing in between or
// none: every restore silences what sounded, strikes nothing from before its moment, and the last
// one leaves no note hanging once the song stops.
TEST_F(MusicEngineTest, RestoresInARowStrikeNothingFromBeforeAndLeaveNoNoteHanging) {
    const std::vector<uint8_t> song = fixtureSong();
    SynthModel synth;
    play(song, -1);
    advance(1460);
    synth.apply(midi->takeSent());
    ASSERT_FALSE(synth.sounding.empty());
    for (int64_t position = 1460; position >= 0; position -= 20) {
        engine->playFrom(song, 0, -1, position);
        if (position % 60 != 0) {
            settle(); // else the next restore comes before the sequencer looked
        }
        const std::vector<SentMessage> sent = midi->takeSent();
        // Copied before the restore's messages are applied. A note in both models either was not
        // silenced or was struck again, which the check below accepts only at the positions it
        // names.
        SynthModel before = synth;
        synth.apply(sent);
        for (const auto& note : synth.sounding) {
            // Only a note struck at the very moment of the restore may sound.
            EXPECT_TRUE(position == 0 || position == 1450 || before.sounding.count(note) == 0)
                << "at " << position;
        }
        // With 16 ms the song plays on from 1440 to 1456, past the note at 1450, before the next
        // restore goes back to 1420; in the other rounds the clock stands still.
        advance(position % 40 == 0 ? 16 : 0);
        synth.apply(midi->takeSent());
    }
    advance(700);
    synth.apply(midi->takeSent());
    engine->stopMusic();
    settle();
    synth.apply(midi->takeSent());
    EXPECT_TRUE(synth.sounding.empty());
}

TEST_F(MusicEngineTest, AWavGoneOnWithFromTheMiddlePlaysOnlyWhatIsLeft) {
    // 8,000 one-byte frames a second: 400 ms are 3,200 bytes.
    std::vector<uint8_t> samples(8000);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<uint8_t>(i);
    }
    const std::vector<uint8_t> file = waveFile(1, 8, samples);
    engine->playFrom(file, 1, 1, 400);
    ASSERT_EQ(wave.played.size(), 1u);
    std::vector<uint8_t> rest = waveFile(1, 8, std::vector<uint8_t>(samples.begin() + 3200, samples.end()));
    // waveFile leaves the RIFF size at 0, but the shortened file is expected to carry its true
    // one: 44 header bytes and 4800 samples make 4844, so the field holds 4836. The native bytes
    // are copied, which gives the right order on a little-endian machine.
    const auto riffSize = static_cast<uint32_t>(rest.size() - 8);
    std::copy_n(reinterpret_cast<const uint8_t*>(&riffSize), 4, rest.begin() + 4);
    EXPECT_EQ(wave.played[0], rest);
    clock.advanceMilliseconds(599);
    EXPECT_TRUE(engine->isMusicPlaying());
    clock.advanceMilliseconds(1);
    EXPECT_FALSE(engine->isMusicPlaying());

    engine->playFrom(file, 1, 1, 1000);
    EXPECT_EQ(wave.played.size(), 1u); // its time has passed: nothing plays
    EXPECT_FALSE(engine->isMusicPlaying());
}

} // namespace
