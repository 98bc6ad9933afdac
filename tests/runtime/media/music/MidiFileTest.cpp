/*
 * Checks how readMidiFile turns MIDI bytes into a song with timed, packed events and a total
 * duration, or into an error text. One test compares fixture files with expected listings on disk.
 * The others build their input in memory through midiFile, which adds the header and chunk lengths
 * so that a test spells out just the track bodies. failureCases uses the same builder, breaks some
 * of the results by hand and feeds them to the parameterised MidiFailures test.
 */
#include "runtime/media/music/MidiFile.h"
#include "runtime/sys/Files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace j2mehost {
namespace {

using ReadOutcome = j2me::sys::Result<MidiSong>;

ReadOutcome read(const std::vector<uint8_t>& bytes) {
    return readMidiFile(bytes);
}

// Files written by mido, abc2midi and csvmidi (make_midis.sh); each .expected is what mido reads.
TEST(MidiFile, FilesWrittenByMidiToolsReadAsMidoReadsThem) {
    const std::string dir = VP_MIDI_FIXTURES;
    for (const char* name : {"mido-format0", "mido-format1", "abc2midi-format1", "csvmidi-format0"}) {
        SCOPED_TRACE(name);
        const j2me::sys::Result<std::vector<uint8_t>> file =
            j2me::sys::readWholeFile(dir + "/" + name + ".mid");
        ASSERT_TRUE(file);
        const std::vector<uint8_t>& bytes = *file;
        ReadOutcome r = read(bytes);
        ASSERT_TRUE(r) << r.errorText();
        std::ifstream expected(dir + "/" + name + ".expected");
        std::string line;
        std::size_t index = 0;
        // A line is either "duration" with a value in milliseconds, or an event time followed by
        // its packed message in hex.
        while (std::getline(expected, line)) {
            std::istringstream fields(line);
            std::string first;
            fields >> first;
            if (first == "duration") {
                double duration = 0;
                fields >> duration;
                EXPECT_NEAR(r->duration, duration, 1e-5);
                continue;
            }
            // Stops the test before an index past the end when the listing has more events than
            // the song.
            ASSERT_LT(index, r->events.size());
            uint32_t message = 0;
            fields >> std::hex >> message;
            EXPECT_NEAR(r->events[index].time, std::stod(first), 1e-5) << index;
            EXPECT_EQ(r->events[index].message, message) << index;
            ++index;
        }
        // Catches events that have no line in the listing, and also a listing that could not be
        // opened, as index then stays 0.
        EXPECT_EQ(index, r->events.size());
    }
}

// MIDI numbers are stored high byte first: 480, or 0x01E0, becomes 01 E0.
void put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}
void put32(std::vector<uint8_t>& out, uint32_t value) {
    put16(out, value >> 16);
    put16(out, value & 0xFFFF);
}

// A header chunk (length 6) and the given track bodies, each in an MTrk chunk.
std::vector<uint8_t> midiFile(uint16_t format, uint16_t trackCount, uint16_t division,
                              const std::vector<std::vector<uint8_t>>& tracks) {
    // The header takes 14 bytes, so the first track tag starts at offset 14 and its length fills
    // 18 to 21. trackCount is written as given, not checked against tracks, which lets a test
    // announce more tracks than it supplies.
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
    put32(out, 6);
    put16(out, format);
    put16(out, trackCount);
    put16(out, division);
    for (const auto& track : tracks) {
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        put32(out, static_cast<uint32_t>(track.size()));
        out.insert(out.end(), track.begin(), track.end());
    }
    return out;
}

struct FailureCase {
    // Also used as the test name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::vector<uint8_t> bytes;
    std::string error;
};

std::vector<FailureCase> failureCases() {
    auto thirteen = midiFile(0, 0, 480, {});
    // One byte short of the 14-byte header.
    thirteen.resize(13);
    auto notMidi = midiFile(0, 1, 480, {});
    notMidi[0] = 'X';
    auto longTrack = midiFile(0, 1, 480, {{0x00, 0x90, 0x3C, 0x40}});
    longTrack[21] = 5; // track length 5, one byte more than the file holds
    auto wrongChunk = midiFile(0, 1, 480, {{0x00, 0x90, 0x3C, 0x40}});
    wrongChunk[14] = 'X';
    // The format and division cases carry no tracks, so the header alone has to be refused. In
    // deltaOfFiveBytes the first four bytes have their top bit set, asking for a fifth, while a
    // MIDI delta has at most four. In dataWithoutStatus the event starts with 0x3C, below 0x80,
    // and there is no earlier status to reuse.
    return {
        {"thirteenBytes", thirteen, "not a MIDI file"},
        {"noHeaderTag", notMidi, "not a MIDI file"},
        {"format2", midiFile(2, 0, 480, {}), "unsupported MIDI format"},
        {"divisionZero", midiFile(0, 0, 0, {}), "unsupported MIDI format"},
        {"smpteDivision", midiFile(0, 0, 0x8000, {}), "unsupported MIDI format"},
        {"trackLongerThanFile", longTrack, "bad MIDI track"},
        {"chunkNotMTrk", wrongChunk, "bad MIDI track"},
        {"deltaCutOff", midiFile(0, 1, 480, {{0x00, 0x90, 0x3C, 0x40, 0x81}}), "truncated MIDI track"},
        {"deltaOfFiveBytes", midiFile(0, 1, 480, {{0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 0x3C, 0x40}}),
         "truncated MIDI track"},
        {"dataByteCutOff", midiFile(0, 1, 480, {{0x00, 0x90, 0x3C}}), "truncated MIDI track"},
        {"statusWithoutData", midiFile(0, 1, 480, {{0x00, 0xC0}}), "truncated MIDI track"},
        {"dataWithoutStatus", midiFile(0, 1, 480, {{0x00, 0x3C, 0x40}}), "MIDI data without status"},
    };
}

class MidiFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(MidiFailures, ReportTheirText) {
    ReadOutcome r = read(GetParam().bytes);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.errorText(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(MidiFile, MidiFailures, testing::ValuesIn(failureCases()),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(MidiFile, RunningStatusAndPacking) {
    // Note on 3C 40, then 3C 00 by running status; program change C5 07 takes one data byte.
    ReadOutcome r = read(midiFile(
        0, 1, 480, {{0x00, 0x90, 0x3C, 0x40, 0x00, 0x3C, 0x00, 0x00, 0xC5, 0x07, 0x00, 0xFF, 0x2F, 0x00}}));
    ASSERT_TRUE(r) << r.errorText();
    ASSERT_EQ(r->events.size(), 3u);
    // The status is the lowest byte, then the first and second data bytes: 90 3C 40 packs to
    // 0x00403C90.
    EXPECT_EQ(r->events[0].message, 0x00403C90u);
    EXPECT_EQ(r->events[1].message, 0x00003C90u);
    EXPECT_EQ(r->events[2].message, 0x000007C5u);
}

// Delta 83 60 is 3 * 128 + 96 = 480 ticks, one quarter note at this division. It lasts 500 ms at
// the default tempo and 250 ms after the change.
TEST(MidiFile, TempoChangeAppliesFromItsTick) {
    // Tempo 250,000 at tick 480 (delta 83 60), a note at tick 960: 500 ms + 250 ms.
    ReadOutcome r = read(midiFile(
        0, 1, 480, {{0x83, 0x60, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, 0x83, 0x60, 0x90, 0x3C, 0x40}}));
    ASSERT_TRUE(r) << r.errorText();
    ASSERT_EQ(r->events.size(), 1u);
    EXPECT_DOUBLE_EQ(r->events[0].time, 750.0);
}

TEST(MidiFile, LateEndOfTrackLengthensTheSong) {
    // Last event at tick 100, end of track at tick 580 (delta 480 = 83 60): 500 ms more.
    ReadOutcome r = read(midiFile(
        0, 1, 480, {{0x64, 0x90, 0x3C, 0x40, 0x83, 0x60, 0xFF, 0x2F, 0x00, 0x00, 0x90, 0x3E, 0x40}}));
    ASSERT_TRUE(r) << r.errorText();
    ASSERT_EQ(r->events.size(), 1u) << "bytes after the end of track are ignored";
    // The note's own time is subtracted, leaving the 480 ticks up to the end-of-track event.
    EXPECT_DOUBLE_EQ(r->duration - r->events[0].time, 500.0);
}

TEST(MidiFile, EqualTicksKeepTrackOrderAndMissingTracksEndTheFile) {
    // Three tracks announced, two present; both play at tick 10.
    ReadOutcome r = read(
        midiFile(1, 3, 96, {{0x0A, 0x90, 0x01, 0x01}, {0x05, 0xB0, 0x07, 0x10, 0x05, 0x91, 0x02, 0x02}}));
    ASSERT_TRUE(r) << r.errorText();
    ASSERT_EQ(r->events.size(), 3u);
    // Sorted by tick first: the second track's controller at tick 5 precedes both notes at tick
    // 10, which then follow track order.
    EXPECT_EQ(r->events[0].message, 0x001007B0u);
    EXPECT_EQ(r->events[1].message, 0x00010190u);
    EXPECT_EQ(r->events[2].message, 0x00020291u);
}

TEST(MidiFile, MetaAndSystemExclusiveEventsAreSkipped) {
    // A sysex that keeps running status, a text meta event, a zero tempo (back to the default), and a
    // meta event whose length runs past the track, which just ends it.
    ReadOutcome r =
        read(midiFile(0, 1, 480, {{0x00, 0x90, 0x3C, 0x40, 0x00, 0xF0, 0x02, 0x7E, 0xF7, 0x00, 0x3C, 0x00,
                                   0x00, 0xFF, 0x01, 0x02, 'h',  'i',  0x00, 0xFF, 0x51, 0x03, 0x00, 0x00,
                                   0x00, 0x83, 0x60, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x01, 0x40, 'x'}}));
    ASSERT_TRUE(r) << r.errorText();
    ASSERT_EQ(r->events.size(), 3u);
    // 3C 00 came without a status byte, so the 90 here shows that running status survived the
    // sysex.
    EXPECT_EQ(r->events[1].message, 0x00003C90u);
    // 480 ticks at the default tempo. A tempo of zero taken literally would put this event at 0
    // ms.
    EXPECT_DOUBLE_EQ(r->events[2].time, 500.0);
    // The cut-off meta event adds no time, so the song ends with its last note event.
    EXPECT_DOUBLE_EQ(r->duration, 500.0);
}

} // namespace
} // namespace j2mehost
