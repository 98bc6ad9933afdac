// The demo's music and its one sound: five tunes composed by rule from a plan each, written as
// MIDI files, and the synthesised chime.

#include "tools/datakit/demo/presentation/DemoMusic.h"

#include "tools/datakit/MidiWriter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace datakit::demo {
namespace {

// At 96 ticks to the quarter note a bar is 384 ticks and an eighth 48. The sixteenths in the drum
// parts are half an eighth, so this value must stay divisible by 4.
constexpr uint16_t ticksPerQuarter = 96;
constexpr uint32_t ticksPerBar = 4 * ticksPerQuarter;
constexpr uint32_t eighth = ticksPerQuarter / 2;
// Channels count from 0 here, so 9 is the channel that General MIDI reserves for percussion.
constexpr int drumChannel = 9;
constexpr int leadChannel = 0;
constexpr int padChannel = 1;
constexpr int bassChannel = 2;

using Scale = std::array<int, 7>;
// Each scale lists the semitones above the tonic for its seven degrees. pitchOf adds the octaves.
constexpr Scale naturalMinor = {0, 2, 3, 5, 7, 8, 10};
constexpr Scale dorian = {0, 2, 3, 5, 7, 9, 10};
constexpr Scale harmonicMinor = {0, 2, 3, 5, 7, 8, 11};
constexpr Scale phrygian = {0, 1, 3, 5, 7, 8, 10};

// Selects the bass pattern as well as the drum pattern.
enum class Drums { Sparse, Steady, Driving };

// The whole recipe for one tune. The progression must not be empty, since bars index it modulo its
// length. The number of bars should be a multiple of 4, because the melody is laid down in whole
// phrases of four bars.
struct SongPlan {
    const char* name;
    // 1 writes the parts as separate tracks; any other value merges them into one.
    int format;
    int beatsPerMinute;
    int tonic; // MIDI note of the key's root in the bass register
    Scale scale;
    std::vector<int> progression; // scale degree of each bar's chord, repeated
    int bars;
    uint32_t seed;
    int leadProgram, padProgram, bassProgram;
    Drums drums;
    int leadDensity; // out of 8: how likely an eighth starts a melody note
};

// A small linear congruential generator, so the melodies are the same on every machine.
class Random {
public:
    explicit Random(uint32_t seed) : state(seed) {}
    uint32_t next() {
        // The unsigned overflow is intended and acts as the modulus. The low 8 bits are dropped
        // because in a generator of this kind they repeat after short cycles.
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    // Gives 0 to n - 1 and uses up one draw; n must be positive.
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }

private:
    uint32_t state;
};

// Degrees may lie outside 0 to 6, even below zero. With tonic 38, natural minor and octave 1,
// degree 8 wraps to 1 with one octave carried: 38 + 24 + 2 = 64. Degree -1 wraps to 6 an octave
// lower; a plain remainder would give a negative index.
int pitchOf(const SongPlan& plan, int degree, int octave) {
    int wrapped = ((degree % 7) + 7) % 7;
    int octaves = (degree - wrapped) / 7;
    return plan.tonic + 12 * (octave + octaves) + plan.scale[wrapped];
}

void note(MidiTrack& track, uint32_t start, uint32_t length, int channel, int key, int velocity) {
    track.noteOn(start, channel, key, velocity);
    track.noteOff(start + length, channel, key);
}

// A melody phrase of four bars: a rhythm on the eighth-note grid and a walk over the scale that
// lands on a chord tone on every strong beat.
struct Phrase {
    std::vector<std::pair<int, int>> notes; // (start eighth, scale degree); each lasts until the next
};

Phrase composePhrase(const SongPlan& plan, Random& random, int firstBar) {
    Phrase phrase;
    int degree = plan.progression[firstBar % plan.progression.size()] + 7;
    for (int slot = 0; slot < 32; ++slot) {
        bool strong = slot % 4 == 0;
        // The 32 slots are the eighths of four bars. Slots on beats one and three start a note
        // without a draw, while the others do so with a chance of leadDensity in 8. The last slot
        // stays free, so the final note lasts at least two eighths.
        if (!(strong || random.below(8) < plan.leadDensity) || slot == 31) {
            continue;
        }
        int chord = plan.progression[(firstBar + slot / 8) % plan.progression.size()];
        if (strong) {
            // The nearest chord tone (root, third or fifth) to where the melody is.
            int best = degree;
            int bestDistance = 99;
            for (int octave = 0; octave <= 14; octave += 7) {
                for (int tone : {0, 2, 4}) {
                    int candidate = chord + tone + octave;
                    // Doubling the distance makes it outweigh the random 0 to 2. A tone one step
                    // away scores 2 to 4 and one two steps away 4 to 6, so the farther one can at
                    // best tie. The draw mainly decides between tones that are equally near.
                    int distance = std::abs(candidate - degree) * 2 + random.below(3);
                    if (distance < bestDistance) {
                        best = candidate;
                        bestDistance = distance;
                    }
                }
            }
            degree = best;
        } else {
            degree += random.below(5) - 2;
        }
        // Keeps the melody within twelve scale degrees. For a natural minor tune on 38 this means
        // notes 58 to 77 once addMelody has raised them by an octave.
        degree = std::clamp(degree, 5, 16);
        phrase.notes.push_back({slot, degree});
    }
    return phrase;
}

void addMelody(MidiTrack& track, const SongPlan& plan, Random& random) {
    // Phrases in the form A A B A: the repeats make the tune recognisable.
    Phrase a = composePhrase(plan, random, 0);
    // Both phrases draw from the same generator, so B differs from A even where bar 8 has the same
    // chords as bar 0.
    Phrase b = composePhrase(plan, random, 8);
    for (int block = 0; block * 4 < plan.bars; ++block) {
        // Sixteen bars give four blocks, A A B A. A tune of eight bars has just blocks 0 and 1, so
        // it plays A twice.
        const Phrase& phrase = block % 4 == 2 ? b : a;
        uint32_t base = static_cast<uint32_t>(block) * 4 * ticksPerBar;
        for (std::size_t k = 0; k < phrase.notes.size(); ++k) {
            int start = phrase.notes[k].first;
            int end = k + 1 < phrase.notes.size() ? phrase.notes[k + 1].first : 32;
            // A note lasts until the next one starts, but at most four eighths, so long gaps end
            // in a rest.
            int length = std::min(end - start, 4);
            int velocity = 88 + random.below(16) - (start % 2 == 1 ? 12 : 0);
            // Ending 6 ticks early releases each note before the next begins: a single eighth
            // sounds for 42 of its 48 ticks.
            note(track, base + static_cast<uint32_t>(start) * eighth,
                 static_cast<uint32_t>(length) * eighth - 6, leadChannel,
                 pitchOf(plan, phrase.notes[k].second, 1), velocity);
        }
    }
}

void addChordsAndBass(MidiTrack& pad, MidiTrack& bass, const SongPlan& plan, Random& random) {
    for (int bar = 0; bar < plan.bars; ++bar) {
        int chord = plan.progression[bar % plan.progression.size()];
        uint32_t start = static_cast<uint32_t>(bar) * ticksPerBar;
        // Every second scale degree from the chord's root gives the triad, which is major, minor
        // or diminished as the scale decides.
        for (int tone : {0, 2, 4}) {
            note(pad, start, ticksPerBar - 8, padChannel, pitchOf(plan, chord + tone, 1), 58);
        }
        int root = pitchOf(plan, chord, 0);
        switch (plan.drums) {
        case Drums::Sparse:
            note(bass, start, ticksPerBar / 2 - 8, bassChannel, root, 80);
            // The second half of the bar takes the chord's fifth. Octave -1 plus 12 semitones
            // equals octave 0, so it lies above the root.
            note(bass, start + ticksPerBar / 2, ticksPerBar / 2 - 8, bassChannel,
                 pitchOf(plan, chord + 4, -1) + 12, 72);
            break;
        case Drums::Steady:
            for (uint32_t beat = 0; beat < 4; ++beat) {
                note(bass, start + beat * ticksPerQuarter, ticksPerQuarter - 10, bassChannel,
                     beat == 2 ? root + 12 : root, 84 + random.below(10));
            }
            break;
        case Drums::Driving:
            for (uint32_t k = 0; k < 8; ++k) {
                note(bass, start + k * eighth, eighth - 6, bassChannel, k % 2 == 1 ? root + 12 : root,
                     90 + random.below(12));
            }
            break;
        }
    }
}

// Each bar is walked in eighths, where k = 0, 2, 4 and 6 are the four beats. The pattern comes
// from the plan; a crash marks every eighth bar from the first, and a fill closes each group of
// four.
void addDrums(MidiTrack& drums, const SongPlan& plan, Random& random) {
    constexpr int kick = 36, snare = 38, closedHat = 42, openHat = 46, crash = 49, lowTom = 45, highTom = 50;
    for (int bar = 0; bar < plan.bars; ++bar) {
        uint32_t start = static_cast<uint32_t>(bar) * ticksPerBar;
        bool fill = bar % 4 == 3;
        if (bar % 8 == 0) {
            note(drums, start, eighth, drumChannel, crash, 100);
        }
        for (uint32_t k = 0; k < 8; ++k) {
            uint32_t at = start + k * eighth;
            bool lastBeat = k >= 6;
            // The fill replaces the last beat with sixteenths that alternate tom and snare. The
            // continue skips the normal pattern, so the two never sound together. Sparse tunes
            // play no fill.
            if (fill && lastBeat && plan.drums != Drums::Sparse) {
                note(drums, at, eighth / 2, drumChannel, k == 6 ? highTom : lowTom, 100);
                note(drums, at + eighth / 2, eighth / 2, drumChannel, snare, 90);
                continue;
            }
            switch (plan.drums) {
            case Drums::Sparse:
                if (k == 0) {
                    note(drums, at, eighth, drumChannel, kick, 90);
                }
                if (k == 4) {
                    note(drums, at, eighth, drumChannel, snare, 70);
                }
                if (k % 2 == 0) {
                    note(drums, at, eighth, drumChannel, closedHat, 50);
                }
                break;
            case Drums::Steady:
                if (k == 0 || k == 4) {
                    note(drums, at, eighth, drumChannel, kick, 100);
                }
                if (k == 2 || k == 6) {
                    note(drums, at, eighth, drumChannel, snare, 96);
                }
                note(drums, at, eighth / 2, drumChannel, k == 7 ? openHat : closedHat, 60 + random.below(16));
                break;
            case Drums::Driving:
                if (k == 0 || k == 3 || k == 4) {
                    note(drums, at, eighth, drumChannel, kick, 110);
                }
                if (k == 2 || k == 6) {
                    note(drums, at, eighth, drumChannel, snare, 104);
                }
                note(drums, at, eighth / 2, drumChannel, closedHat, 70 + random.below(20));
                note(drums, at + eighth / 2, eighth / 2, drumChannel, closedHat, 45 + random.below(15));
                break;
            }
        }
    }
}

// One generator serves melody, bass and drums in turn. An extra draw in an earlier part therefore
// changes the parts after it, though the seed stays the same.
Result<Bytes> composeSong(const SongPlan& plan) {
    Random random(plan.seed);
    MidiTrack conductor, lead, pad, bass, drums;
    conductor.trackName(0, plan.name);
    // MIDI states the tempo in microseconds per quarter note: 132 beats per minute become 454545.
    conductor.tempo(0, static_cast<uint32_t>(60000000 / plan.beatsPerMinute));
    lead.programChange(0, leadChannel, plan.leadProgram);
    pad.programChange(0, padChannel, plan.padProgram);
    bass.programChange(0, bassChannel, plan.bassProgram);
    lead.controlChange(0, leadChannel, 7, 100);
    pad.controlChange(0, padChannel, 7, 70);
    bass.controlChange(0, bassChannel, 7, 96);
    addMelody(lead, plan, random);
    addChordsAndBass(pad, bass, plan, random);
    addDrums(drums, plan, random);
    uint32_t end = static_cast<uint32_t>(plan.bars) * ticksPerBar;
    std::vector<MidiTrack> tracks = {conductor, lead, pad, bass, drums};
    // All tracks end at the last bar line and not at their last note, so a repeat starts on the
    // beat. For 16 bars that is tick 6144.
    for (MidiTrack& track : tracks) {
        track.endTick = end;
    }
    if (plan.format == 1) {
        return encodeMidiFile(1, ticksPerQuarter, tracks);
    }
    // The parts stay apart by their channels. Appending track by track keeps each part's program
    // and volume ahead of its notes, but the merged list is not in tick order.
    MidiTrack merged;
    merged.endTick = end;
    for (const MidiTrack& track : tracks) {
        merged.messages.insert(merged.messages.end(), track.messages.begin(), track.messages.end());
    }
    return encodeMidiFile(0, ticksPerQuarter, {merged});
}

} // namespace

Result<std::vector<Bytes>> demoSongs() {
    // Keys by their bass-register root: D2 = 38, A1 = 33, E2 = 40, C2 = 36, F#2 = 42.
    const SongPlan plans[] = {
        {"Ashen Road", 1, 132, 38, naturalMinor, {0, 5, 2, 6}, 16, 0x5eed0001, 81, 48, 38, Drums::Driving, 4},
        {"Lantern Docks",
         1,
         116,
         33 + 12,
         dorian,
         {0, 3, 0, 6},
         16,
         0x5eed0002,
         29,
         48,
         33,
         Drums::Steady,
         3},
        {"Night Gate", 0, 84, 40, harmonicMinor, {0, 3, 4, 0}, 16, 0x5eed0003, 73, 89, 32, Drums::Sparse, 3},
        {"Iron Ring", 1, 152, 36, phrygian, {0, 1, 0, 6}, 16, 0x5eed0004, 30, 61, 38, Drums::Driving, 5},
        {"Veyralust", 0, 160, 42, harmonicMinor, {0, 5, 3, 4}, 8, 0x5eed0005, 81, 52, 38, Drums::Driving, 6},
    };
    // The songs come back in the order of the plans, and the first one that fails to encode ends
    // the whole call.
    std::vector<Bytes> songs;
    for (const SongPlan& plan : plans) {
        TRY(Bytes song, composeSong(plan));
        songs.push_back(std::move(song));
    }
    return songs;
}

Result<Bytes> demoChime() {
    constexpr int rate = 22050;
    // Three tenths of a second, which is 6615 samples.
    constexpr int length = rate * 3 / 10;
    constexpr double pi = 3.14159265358979323846;
    std::vector<int16_t> samples(length);
    Random noise(0xC41);
    for (int k = 0; k < length; ++k) {
        double t = double(k) / rate;
        // The three partials stand in the ratio 2 : 3 : 4, and their weights add up to 1, so the
        // ring stays within -1 to 1.
        double ring = std::sin(2 * pi * 880 * t) * 0.5 + std::sin(2 * pi * 1320 * t) * 0.3 +
                      std::sin(2 * pi * 1760 * t) * 0.2;
        // Noise from -1 to 1 that dies away within a few hundredths of a second and gives the
        // attack, while the ring fades far more slowly.
        double strike = (double(noise.below(2001)) / 1000 - 1) * std::exp(-t * 120);
        // The sum can reach at most (1 + 0.4) × 0.6 = 0.84. Louder weights would begin to be
        // clipped by the clamp below, which keeps the sample inside 16 bits.
        double value = (ring * std::exp(-t * 9) + strike * 0.4) * 0.6;
        samples[k] = static_cast<int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32000));
    }
    return encodeWave(samples, 1, rate);
}

} // namespace datakit::demo
