/*
 * Checks the kit's ZIP, MIDI and WAVE writers. Archives and songs go back through the runtime's
 * own readers, so writer and reader must agree on the format; the WAVE header, and the CRC in a
 * ZIP record, are picked out of the bytes by offset instead. For MIDI, eventsOf reduces a decoded
 * song to times and packed messages that one comparison can check.
 */
#include "runtime/io/Zip.h"
#include "runtime/media/music/MidiFile.h"
#include "tools/datakit/Checksums.h"
#include "tools/datakit/MidiWriter.h"
#include "tools/datakit/ZipWriter.h"

#include <gtest/gtest.h>

namespace datakit {
namespace {

Bytes repeated(std::string_view text, int times) {
    Bytes out;
    for (int k = 0; k < times; ++k) {
        out.insert(out.end(), text.begin(), text.end());
    }
    return out;
}

TEST(ZipWriter, StoredAndDeflatedEntriesExtractInOrder) {
    Bytes text = repeated("the river stone ", 200);
    Bytes tiny = {1, 2, 3};
    ZipWriter zip;
    // The order of these calls fixes the indices used for the entries and files below.
    ASSERT_TRUE(
        zip.add("META-INF/MANIFEST.MF", asBytes("Manifest-Version: 1.0\r\n\r\n"), ZipMethod::Deflated));
    ASSERT_TRUE(zip.add("RP1", text, ZipMethod::Stored));
    ASSERT_TRUE(zip.add("RP2", text, ZipMethod::Deflated));
    ASSERT_TRUE(zip.add("tiny", tiny, ZipMethod::Smallest));
    ASSERT_TRUE(zip.add("empty", {}, ZipMethod::Deflated));
    ASSERT_TRUE(zip.add("empty-stored", {}, ZipMethod::Stored));
    Bytes archive = zip.finish("made by the data kit").value();

    const j2me::sys::Result<std::vector<j2me::ZipEntry>> listed = j2me::readZipDirectory(archive);
    ASSERT_TRUE(listed) << listed.errorText();
    const std::vector<j2me::ZipEntry>& entries = *listed;
    ASSERT_EQ(entries.size(), 6u);
    // 8 is DEFLATE and 0 is stored. Three bytes gain nothing from packing, so Smallest stores
    // "tiny", while the empty entry keeps the method it was asked for.
    const uint16_t methods[] = {8, 0, 8, 0, 8, 0};
    for (std::size_t k = 0; k < entries.size(); ++k) {
        EXPECT_EQ(entries[k].method, methods[k]) << entries[k].name;
    }
    // The text is 16 characters 200 times over, 3200 bytes, so the packed entry must stay below
    // 800.
    EXPECT_LT(entries[2].compressedSize, text.size() / 4);

    const j2me::sys::Result<std::vector<j2me::ZipFile>> extracted = j2me::extractZipEntries(archive);
    ASSERT_TRUE(extracted) << extracted.errorText();
    const std::vector<j2me::ZipFile>& files = *extracted;
    ASSERT_EQ(files.size(), 6u);
    EXPECT_EQ(files[1], (j2me::ZipFile{"RP1", text}));
    EXPECT_EQ(files[2], (j2me::ZipFile{"RP2", text}));
    EXPECT_EQ(files[3], (j2me::ZipFile{"tiny", tiny}));
    EXPECT_TRUE(files[4].second.empty());
    EXPECT_TRUE(files[5].second.empty());
}

TEST(ZipWriter, RecordsCarryTheEntryCrcAndTheSameTimeStampEveryRun) {
    Bytes data = repeated("abc", 10);
    auto build = [&] {
        ZipWriter zip;
        EXPECT_TRUE(zip.add("a", data, ZipMethod::Deflated));
        return zip.finish().value();
    };
    Bytes archive = build();
    EXPECT_EQ(archive, build());
    // The first local header starts at byte 0 and has its CRC at offset 14, low byte first. The
    // top byte is widened before the shift because a promoted int could not hold a value of 0x80
    // or more moved up by 24.
    uint32_t crc = archive[14] | archive[15] << 8 | archive[16] << 16 | uint32_t(archive[17]) << 24;
    EXPECT_EQ(crc, crc32(data));
}

// Times are in milliseconds. A message holds the status in its low byte and the data bytes above
// it: 0x643C90 is a note on (0x90) for key 60 with velocity 100.
struct TimedEvent {
    double time;
    uint32_t message;
    bool operator==(const TimedEvent&) const = default;
};

std::vector<TimedEvent> eventsOf(const Bytes& file, double& duration) {
    const j2me::sys::Result<j2mehost::MidiSong> read = j2mehost::readMidiFile(file);
    // A failed read is recorded but does not stop the test; the caller then gets no events and the
    // duration of an empty song.
    EXPECT_TRUE(read) << read.errorText();
    const j2mehost::MidiSong song = read ? *read : j2mehost::MidiSong();
    std::vector<TimedEvent> events;
    for (const j2mehost::MidiEvent& event : song.events) {
        events.push_back({event.time, event.message});
    }
    duration = song.duration;
    return events;
}

TEST(MidiWriter, FormatZeroWithRunningStatusAndTempoChange) {
    MidiTrack track;
    track.trackName(0, "demo");
    track.programChange(0, 0, 7);
    track.noteOn(0, 0, 60, 100);
    track.noteOff(480, 0, 60); // running status: same 0x90 status
    track.tempo(480, 250000);
    track.noteOn(960, 0, 64, 90);
    // A system exclusive event cancels running status in a MIDI file, so the note off after it
    // needs a status byte of its own in both modes.
    track.add(960, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}); // system exclusive in between
    track.noteOff(960 + 480, 0, 64);
    track.endTick = 2400;
    for (RunningStatus mode : {RunningStatus::Use, RunningStatus::Avoid}) {
        double duration = 0;
        std::vector<TimedEvent> events = eventsOf(encodeMidiFile(0, 480, {track}, mode).value(), duration);
        // The first 480 ticks take 500 ms at the default tempo. From there 480 ticks take 250 ms,
        // which puts ticks 960 and 1440 at 750 and 1000 ms. Name, tempo and system exclusive yield
        // no events, and a note off comes back as a note on with velocity 0.
        std::vector<TimedEvent> expected = {
            {0, 0x07C0}, {0, 0x643C90}, {500, 0x003C90}, {750, 0x5A4090}, {1000, 0x004090}};
        EXPECT_EQ(events, expected);
        // 960 ticks of silence after the last note at the last tempo: 500 ms.
        EXPECT_DOUBLE_EQ(duration, 1500);
    }
    // The note off at tick 480 directly follows a note on with the same status, a byte that only
    // the first mode may leave out.
    EXPECT_LT(encodeMidiFile(0, 480, {track}, RunningStatus::Use).value().size(),
              encodeMidiFile(0, 480, {track}, RunningStatus::Avoid).value().size());
}

TEST(MidiWriter, FormatOneMergesTracksAndKeepsTrackOrderAtEqualTicks) {
    MidiTrack conductor;
    conductor.tempo(0, 600000);
    MidiTrack lead;
    lead.noteOn(96, 1, 72, 80);
    lead.noteOff(192, 1, 72);
    MidiTrack bass;
    bass.noteOn(96, 2, 36, 70);
    bass.controlChange(192, 2, 7, 100);
    double duration = 0;
    std::vector<TimedEvent> events =
        eventsOf(encodeMidiFile(1, 96, {conductor, lead, bass}).value(), duration);
    // The conductor's tempo governs the other tracks too: 96 ticks last 600 ms. At equal times the
    // lead's event comes before the bass's.
    std::vector<TimedEvent> expected = {{600, 0x504891}, {600, 0x462492}, {1200, 0x004891}, {1200, 0x6407B2}};
    EXPECT_EQ(events, expected);
    // Format 0 holds a single track, so two are refused.
    EXPECT_FALSE(encodeMidiFile(0, 96, {lead, bass}));
}

TEST(WaveWriter, HeaderDescribesSixteenBitPcm) {
    Bytes wave = encodeWave({0, 1000, -1000, 32767}, 1, 8000).value();
    // 44 bytes of header, then four samples of two bytes. The second sample therefore starts at
    // offset 46.
    ASSERT_EQ(wave.size(), 44u + 8u);
    EXPECT_EQ(std::string(wave.begin(), wave.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wave.begin() + 8, wave.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(wave[20] | wave[21] << 8, 1);  // PCM
    EXPECT_EQ(wave[34] | wave[35] << 8, 16); // bits per sample
    EXPECT_EQ(wave[24] | wave[25] << 8, 8000);
    EXPECT_EQ(wave[46] | wave[47] << 8, 1000);
}

} // namespace
} // namespace datakit
