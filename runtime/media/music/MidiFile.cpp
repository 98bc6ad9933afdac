#include "runtime/media/music/MidiFile.h"

#include <algorithm>
#include <vector>

namespace j2mehost {
namespace {

constexpr uint32_t defaultTempo = 500000; // microseconds per quarter note

// A message or a tempo change at its absolute tick. Ticks are kept in 64 bits so that no track
// length, however absurd, can wrap around.
struct TimedRecord {
    int64_t tick = 0;
    uint32_t message = 0;
    uint32_t tempo = 0;
    bool isTempo = false;
};

uint32_t readBigEndian(std::span<const uint8_t> bytes, std::size_t at, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = value << 8 | bytes[at + i];
    }
    return value;
}

enum class TrackEnd { Normal, Truncated, DataWithoutStatus };

/* Reads one track's events. `position` walks the track's bytes; `tick` is the absolute tick
   reached, which is the track's final tick when the track ends. */
class TrackReader {
public:
    TrackReader(std::span<const uint8_t> track, std::vector<TimedRecord>& records)
        : track(track), records(records) {}

    TrackEnd read() {
        while (position < track.size()) {
            uint32_t delta = 0;
            if (!readVariableLength(delta)) {
                return TrackEnd::Truncated;
            }
            tick += delta;
            if (position == track.size()) {
                return TrackEnd::Normal;
            }
            uint8_t status = track[position++];
            bool trackGoesOn = true;
            TrackEnd failure = TrackEnd::Normal;
            if (status == 0xF0 || status == 0xF7) {
                trackGoesOn = skipSystemExclusive();
            } else if (status == 0xFF) {
                trackGoesOn = readMetaEvent();
            } else if (!readMessage(status, failure)) {
                return failure;
            }
            if (!trackGoesOn) {
                return TrackEnd::Normal;
            }
        }
        return TrackEnd::Normal;
    }

    int64_t finalTick() const { return tick; }

private:
    std::span<const uint8_t> track;
    std::vector<TimedRecord>& records;
    std::size_t position = 0;
    int64_t tick = 0;
    int runningStatus = -1;

    // At most four bytes of seven bits, most significant first. False when the value is cut by the
    // end of the track or its fourth byte still asks for more.
    bool readVariableLength(uint32_t& value) {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            if (position == track.size()) {
                return false;
            }
            uint8_t byte = track[position++];
            value = value << 7 | (byte & 0x7F);
            if ((byte & 0x80) == 0) {
                return true;
            }
        }
        return false;
    }

    // Skips `length` bytes; false (the track ends) when they run past its end.
    bool skip(uint32_t length) {
        if (length > track.size() - position) {
            return false;
        }
        position += length;
        return true;
    }

    bool skipSystemExclusive() {
        uint32_t length = 0;
        return readVariableLength(length) && skip(length);
    }

    // False when the track ends here: end of track, or a meta event cut off by the track's end.
    bool readMetaEvent() {
        if (position == track.size()) {
            return false;
        }
        uint8_t type = track[position++];
        uint32_t length = 0;
        if (!readVariableLength(length)) {
            return false;
        }
        if (type == 0x2F) {
            return false;
        }
        if (type == 0x51 && length == 3 && track.size() - position >= 3) {
            records.push_back({tick, 0, readBigEndian(track, position, 3), true});
        }
        return skip(length);
    }

    bool readMessage(uint8_t status, TrackEnd& failure) {
        if (status & 0x80) {
            runningStatus = status;
            if (position == track.size()) {
                failure = TrackEnd::Truncated;
                return false;
            }
            status = track[position++];
        } else if (runningStatus < 0) {
            failure = TrackEnd::DataWithoutStatus;
            return false;
        }
        // `status` now holds the first data byte.
        uint32_t message = static_cast<uint32_t>(runningStatus) | uint32_t{status & 0x7Fu} << 8;
        bool oneDataByte = runningStatus >= 0xC0 && runningStatus <= 0xDF;
        if (!oneDataByte) {
            if (position == track.size()) {
                failure = TrackEnd::Truncated;
                return false;
            }
            message |= uint32_t{track[position++] & 0x7Fu} << 16;
        }
        records.push_back({tick, message, 0, false});
        return true;
    }
};

double ticksToMilliseconds(int64_t ticks, uint32_t tempo, uint32_t division) {
    return static_cast<double>(ticks) * tempo / division / 1000;
}

void convertToTime(std::vector<TimedRecord>& records, int64_t latestTrackEnd, uint32_t division,
                   MidiSong& song) {
    std::stable_sort(records.begin(), records.end(),
                     [](const TimedRecord& a, const TimedRecord& b) { return a.tick < b.tick; });
    uint32_t tempo = defaultTempo;
    double time = 0;
    int64_t previousTick = 0;
    for (const TimedRecord& record : records) {
        time += ticksToMilliseconds(record.tick - previousTick, tempo, division);
        if (record.isTempo) {
            tempo = record.tempo != 0 ? record.tempo : defaultTempo;
        } else {
            song.events.push_back({time, record.message});
        }
        previousTick = record.tick;
    }
    // The silence up to the latest end of any track belongs to the song, at the last tempo.
    song.duration =
        time + ticksToMilliseconds(std::max(latestTrackEnd, previousTick) - previousTick, tempo, division);
}

} // namespace

j2me::sys::Result<MidiSong> readMidiFile(std::span<const uint8_t> bytes) {
    if (bytes.size() < 14 || !std::equal(bytes.begin(), bytes.begin() + 4, "MThd")) {
        return j2me::sys::makeError("not a MIDI file");
    }
    uint64_t headerLength = readBigEndian(bytes, 4, 4);
    uint32_t format = readBigEndian(bytes, 8, 2);
    uint32_t trackCount = readBigEndian(bytes, 10, 2);
    uint32_t division = readBigEndian(bytes, 12, 2);
    if (format > 1 || division == 0 || (division & 0x8000) != 0) {
        return j2me::sys::makeError("unsupported MIDI format");
    }
    std::vector<TimedRecord> records;
    int64_t latestTrackEnd = 0;
    uint64_t offset = headerLength + 8;
    for (uint32_t i = 0; i < trackCount; ++i) {
        // A file that announces more tracks than it holds just ends.
        if (offset > bytes.size() || bytes.size() - offset < 8) {
            break;
        }
        std::size_t at = static_cast<std::size_t>(offset);
        uint64_t length = readBigEndian(bytes, at + 4, 4);
        if (!std::equal(bytes.begin() + at, bytes.begin() + at + 4, "MTrk") ||
            length > bytes.size() - at - 8) {
            return j2me::sys::makeError("bad MIDI track");
        }
        TrackReader reader(bytes.subspan(at + 8, static_cast<std::size_t>(length)), records);
        switch (reader.read()) {
        case TrackEnd::Truncated:
            return j2me::sys::makeError("truncated MIDI track");
        case TrackEnd::DataWithoutStatus:
            return j2me::sys::makeError("MIDI data without status");
        case TrackEnd::Normal:
            break;
        }
        latestTrackEnd = std::max(latestTrackEnd, reader.finalTick());
        offset = at + 8 + length;
    }
    MidiSong song;
    convertToTime(records, latestTrackEnd, division, song);
    return song;
}

} // namespace j2mehost
