/*
 * Builds MIDI and WAV files as byte vectors in memory. The MidiTrack methods only append messages,
 * in whatever order the caller likes and without checks; encodeMidiFile then hands each track to
 * encodeTrack, which sorts a copy and passes the messages through writeMessage, where malformed
 * ones are refused. The last status byte travels between those calls as an int that starts at -1
 * for each track. A refused message ends the whole encoding with an error, so no partial file
 * comes back. encodeWave stands apart and shares only the byte writer.
 */
#include "tools/datakit/MidiWriter.h"

#include "tools/datakit/Errors.h"

#include <algorithm>

namespace datakit {
namespace {

// Each byte carries seven bits, most significant group first, with bit 7 set on all but the last.
// The value 200 splits into the groups 0x48 and 0x01 and is written as 0x81 0x48; 0 still takes
// one byte.
Result<void> writeVariableLength(ByteWriter& out, uint32_t value) {
    // The limit is 28 bits, which keeps the loop below within the four groups.
    TRY_VOID(require(value <= 0x0FFFFFFF, "MIDI variable-length value too large"));
    uint8_t groups[4];
    int count = 0;
    do {
        groups[count++] = value & 0x7F;
        value >>= 7;
    } while (value != 0);
    while (count-- > 1) {
        out.u8(groups[count] | 0x80);
    }
    out.u8(groups[0]);
    return {};
}

bool isChannelMessage(const Bytes& bytes) {
    return !bytes.empty() && bytes[0] >= 0x80 && bytes[0] < 0xF0;
}

Result<void> writeMessage(ByteWriter& out, const Bytes& bytes, int& runningStatus, RunningStatus mode) {
    TRY_VOID(require(!bytes.empty(), "empty MIDI message"));
    uint8_t status = bytes[0];
    if (status == 0xFF) {
        TRY_VOID(require(bytes.size() >= 2, "MIDI meta event without type"));
        out.u8(0xFF);
        out.u8(bytes[1]);
        TRY_VOID(writeVariableLength(out, static_cast<uint32_t>(bytes.size() - 2)));
        out.append(std::span<const uint8_t>(bytes).subspan(2));
        // Meta and system-exclusive events cancel running status. As -1 equals no status byte, the
        // next channel message has to write its own.
        runningStatus = -1;
        return {};
    }
    if (status == 0xF0 || status == 0xF7) {
        out.u8(status);
        TRY_VOID(writeVariableLength(out, static_cast<uint32_t>(bytes.size() - 1)));
        out.append(std::span<const uint8_t>(bytes).subspan(1));
        runningStatus = -1;
        return {};
    }
    TRY_VOID(require(isChannelMessage(bytes), "MIDI message without a status byte"));
    // Program change (0xC0) and channel pressure (0xD0) have one data byte, the other channel
    // messages two. The mask 0xE0 drops the bit that tells those two apart, so one comparison
    // covers both.
    std::size_t dataBytes = (status & 0xE0) == 0xC0 ? 1 : 2;
    TRY_VOID(require(bytes.size() == 1 + dataBytes, "MIDI channel message of the wrong length"));
    if (mode == RunningStatus::Avoid || status != runningStatus) {
        out.u8(status);
    }
    runningStatus = status;
    for (std::size_t k = 1; k < bytes.size(); ++k) {
        TRY_VOID(require(bytes[k] < 0x80, "MIDI data byte above 127"));
        out.u8(bytes[k]);
    }
    return {};
}

Result<Bytes> encodeTrack(const MidiTrack& track, RunningStatus mode) {
    std::vector<TimedMessage> messages = track.messages;
    std::stable_sort(messages.begin(), messages.end(),
                     [](const TimedMessage& a, const TimedMessage& b) { return a.tick < b.tick; });
    ByteWriter out;
    uint32_t tick = 0;
    int runningStatus = -1;
    for (const TimedMessage& message : messages) {
        // The sort ensures that message.tick is not below tick, so this unsigned difference cannot
        // wrap.
        TRY_VOID(writeVariableLength(out, message.tick - tick));
        tick = message.tick;
        TRY_VOID(writeMessage(out, message.bytes, runningStatus, mode));
    }
    // An endTick before the last message yields a delta of 0: with endTick 100 and a last message
    // at 480, the maximum is 480 and 480 - 480 is written.
    TRY_VOID(writeVariableLength(out, std::max(track.endTick, tick) - tick));
    out.u8(0xFF);
    out.u8(0x2F);
    out.u8(0x00);
    return out.take();
}

} // namespace

// The channel must be 0 to 15, because it is or-ed into the low half of the status byte. Key and
// velocity must stay below 128, or writeMessage refuses the message.
void MidiTrack::noteOn(uint32_t tick, int channel, int key, int velocity) {
    add(tick,
        {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(key), static_cast<uint8_t>(velocity)});
}

void MidiTrack::noteOff(uint32_t tick, int channel, int key) {
    // A note-on with velocity 0 ends the note and keeps running status going.
    add(tick, {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(key), 0});
}

void MidiTrack::programChange(uint32_t tick, int channel, int program) {
    add(tick, {static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(program)});
}

void MidiTrack::controlChange(uint32_t tick, int channel, int controller, int value) {
    add(tick, {static_cast<uint8_t>(0xB0 | channel), static_cast<uint8_t>(controller),
               static_cast<uint8_t>(value)});
}

void MidiTrack::tempo(uint32_t tick, uint32_t microsecondsPerQuarter) {
    // The tempo is a 24-bit big-endian number: 500000 microseconds, or 120 quarters per minute,
    // become 07 A1 20. writeMessage adds the length byte.
    add(tick,
        {0xFF, 0x51, static_cast<uint8_t>(microsecondsPerQuarter >> 16),
         static_cast<uint8_t>(microsecondsPerQuarter >> 8), static_cast<uint8_t>(microsecondsPerQuarter)});
}

void MidiTrack::trackName(uint32_t tick, std::string_view name) {
    Bytes bytes = {0xFF, 0x03};
    bytes.insert(bytes.end(), name.begin(), name.end());
    add(tick, std::move(bytes));
}

Result<Bytes> encodeMidiFile(int format, uint16_t division, const std::vector<MidiTrack>& tracks,
                             RunningStatus runningStatus) {
    TRY_VOID(require(format == 0 || format == 1, "MIDI format must be 0 or 1"));
    TRY_VOID(require(format == 1 || tracks.size() == 1, "a format 0 MIDI file has exactly one track"));
    // A division with bit 15 set would mean SMPTE frame timing, and 0 would leave ticks without a
    // duration.
    TRY_VOID(require(division != 0 && division < 0x8000, "MIDI division must be metrical"));
    ByteWriter out;
    out.text("MThd");
    out.u32(6);
    out.u16(static_cast<uint32_t>(format));
    out.u16(static_cast<uint32_t>(tracks.size()));
    out.u16(division);
    for (const MidiTrack& track : tracks) {
        // The chunk states its length before its data, so the track is encoded completely first.
        TRY(Bytes data, encodeTrack(track, runningStatus));
        out.text("MTrk");
        out.u32(static_cast<uint32_t>(data.size()));
        out.append(data);
    }
    return out.take();
}

Result<Bytes> encodeWave(const std::vector<int16_t>& samples, int channels, int sampleRate) {
    // The channel count is tested first so that the remainder never divides by zero. An empty
    // sample list passes and gives a file with an empty data chunk.
    TRY_VOID(require(channels >= 1 && samples.size() % static_cast<std::size_t>(channels) == 0,
                     "WAV samples do not fill frames"));
    uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    ByteWriter out;
    out.text("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data chunk's header make 36.
    out.u32le(36 + dataSize);
    out.text("WAVE");
    out.text("fmt ");
    out.u32le(16);
    out.u16le(1); // PCM
    out.u16le(static_cast<uint32_t>(channels));
    out.u32le(static_cast<uint32_t>(sampleRate));
    // Bytes per second: 44100 Hz in stereo gives 44100 * 2 * 2 = 176400. The next field is the
    // size of one frame, 4 bytes in that case.
    out.u32le(static_cast<uint32_t>(sampleRate * channels * 2));
    out.u16le(static_cast<uint32_t>(channels * 2));
    out.u16le(16);
    out.text("data");
    out.u32le(dataSize);
    for (int16_t sample : samples) {
        out.u16le(static_cast<uint16_t>(sample));
    }
    return out.take();
}

} // namespace datakit
