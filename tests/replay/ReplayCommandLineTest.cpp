// The replay checker's command line and its picture files.

#include "replay/ReplayCommandLine.h"
#include "replay/Ppm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace j2mehost {
namespace {

// Checks how the replay checker turns an argument list into a ReplayCommand, how it reads numbers,
// and how a picture becomes PPM bytes. The command line cases go through parse, which lets a test
// write its arguments as a brace list and returns either the filled options or an error text.
// Number reading and picture encoding are called directly. The cases share no state, so they can
// run in any order.
j2me::sys::Result<ReplayCommand> parse(std::vector<std::string> arguments) {
    return parseCommandLine(arguments);
}

TEST(ReplayCommandLine, DefaultsWithoutArguments) {
    j2me::sys::Result<ReplayCommand> result = parse({});
    ASSERT_TRUE(result.ok());
    const ReplayOptions& o = result->options;
    EXPECT_EQ(o.ticks, 100);
    EXPECT_EQ(o.seed, 12345);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.dataFolder, "vp/extracted");
    // Ticks count from 0, so -1 matches no tick and leaves the dump off; callsTick follows the
    // same rule.
    EXPECT_EQ(o.dumpTick, -1);
    EXPECT_EQ(o.callsTick, -1);
    EXPECT_FALSE(o.interpolation || o.verify || o.describe || o.optionsMenu || o.quiet);
    EXPECT_EQ(o.throwBudget, 0);
}

TEST(ReplayCommandLine, ReadsEveryOption) {
    // The seed lies outside the 32-bit range, so it only survives if it is read as 64 bits. It
    // also starts with a minus sign, which must not make it look like another option. --dump and
    // --calls each take two words, a tick and a path, while --describe, --quiet and --options-menu
    // take none; a wrong count would shift every word after it.
    j2me::sys::Result<ReplayCommand> result = parse({"--data",
                                                     "d",
                                                     "--ticks",
                                                     "7",
                                                     "--seed",
                                                     "-9000000000",
                                                     "--script",
                                                     "s.txt",
                                                     "--trace",
                                                     "t.txt",
                                                     "--width",
                                                     "854",
                                                     "--dump",
                                                     "3",
                                                     "dump.txt",
                                                     "--calls",
                                                     "4",
                                                     "calls.txt",
                                                     "--save-in",
                                                     "in",
                                                     "--save-out",
                                                     "out",
                                                     "--describe",
                                                     "--trace-throws",
                                                     "2",
                                                     "--quiet",
                                                     "--font-metrics",
                                                     "fm.txt",
                                                     "--options-menu"});
    ASSERT_TRUE(result.ok()) << result.errorText();
    const ReplayOptions& o = result->options;
    EXPECT_EQ(o.dataFolder, "d");
    EXPECT_EQ(o.ticks, 7);
    EXPECT_EQ(o.seed, -9000000000LL);
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_EQ(o.tracePath, "t.txt");
    EXPECT_EQ(o.width, 854);
    EXPECT_EQ(o.dumpTick, 3);
    EXPECT_EQ(o.dumpPath, "dump.txt");
    EXPECT_EQ(o.callsTick, 4);
    EXPECT_EQ(o.callsPath, "calls.txt");
    EXPECT_EQ(o.saveInPath, "in");
    EXPECT_EQ(o.saveOutPath, "out");
    EXPECT_TRUE(o.describe && o.quiet && o.optionsMenu);
    EXPECT_EQ(o.throwBudget, 2);
    EXPECT_EQ(o.fontMetricsPath, "fm.txt");
    // None of the options above may turn interpolation on as a side effect.
    EXPECT_FALSE(o.interpolation);
}

TEST(ReplayCommandLine, VerificationAndMidShotsTurnInterpolationOn) {
    for (std::vector<std::string> arguments :
         {std::vector<std::string>{"--interpolation"}, std::vector<std::string>{"--verify-replay"},
          std::vector<std::string>{"--mid-shot", "5", "m.ppm"}}) {
        j2me::sys::Result<ReplayCommand> result = parse(arguments);
        ASSERT_TRUE(result.ok());
        EXPECT_TRUE(result->options.interpolation) << arguments[0];
        EXPECT_EQ(result->options.verify, arguments[0] == "--verify-replay");
    }
}

TEST(ReplayCommandLine, ShotsOfOneTickKeepTheirOrder) {
    j2me::sys::Result<ReplayCommand> result = parse({"--shot", "10", "b.ppm", "--shot", "2", "x.ppm",
                                                     "--shot", "10", "a.ppm", "--mid-shot", "10", "m.ppm"});
    ASSERT_TRUE(result.ok());
    // equal_range(10) leaves out x.ppm, which belongs to tick 2.
    auto [first, last] = result->options.shots.equal_range(10);
    std::vector<std::string> files;
    for (auto shot = first; shot != last; ++shot) {
        files.push_back(shot->second);
    }
    EXPECT_EQ(files, (std::vector<std::string>{"b.ppm", "a.ppm"}));
    // Four pictures are asked for, but the --mid-shot one is kept in its own container, so shots
    // holds three.
    EXPECT_EQ(result->options.shots.size(), 3u);
    EXPECT_EQ(result->options.midShots.count(10), 1u);
}

// Each error text ends with its own newline and is compared whole. Option names are case
// sensitive, and a stray word such as extra is treated as an unknown option. An option that takes
// two values is also incomplete with one: --dump 3 lacks its path. Widths below 1 or above 3200
// are refused rather than clamped.
TEST(ReplayCommandLine, UsageErrorsNameTheArgument) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus\n"},
        {{"--ticks", "5", "extra"}, "unknown option extra\n"},
        {{"--Ticks", "5"}, "unknown option --Ticks\n"},
        {{"-h"}, "unknown option -h\n"},
        {{"--ticks", "5", "--Help"}, "unknown option --Help\n"},
        {{"--ticks"}, "missing value for --ticks\n"},
        {{"--dump", "3"}, "missing value for --dump\n"},
        {{"--shot"}, "missing value for --shot\n"},
        {{"--describe", "--calls", "1"}, "missing value for --calls\n"},
        {{"--width", "0"}, "invalid value for --width\n"},
        {{"--width", "-800"}, "invalid value for --width\n"},
        {{"--width", "3201"}, "invalid value for --width\n"},
        {{"--width", "4473924"}, "invalid value for --width\n"},
    };
    for (const Case& c : cases) {
        j2me::sys::Result<ReplayCommand> result = parse(c.arguments);
        ASSERT_FALSE(result.ok()) << c.error;
        EXPECT_EQ(result.errorText(), c.error);
    }
}

// Both ends of the range are inclusive: 1 and 3200 pass, while 0 and 3201 are refused in the error
// cases.
TEST(ReplayCommandLine, WidthsUpToTheWidestLayoutAreTaken) {
    for (const char* width : {"1", "3200"}) {
        j2me::sys::Result<ReplayCommand> result = parse({"--width", width});
        EXPECT_TRUE(result.ok()) << width;
        EXPECT_EQ(result->options.width, std::stoi(width));
    }
}

// Arguments are read left to right and reading ends at --help. The unknown option and the zero
// width behind it would each be an error if they were reached, yet the result is ok.
TEST(ReplayCommandLine, HelpStopsReadingAndDocumentsTheExitCodes) {
    j2me::sys::Result<ReplayCommand> result = parse({"--ticks", "5", "--help", "--bogus", "--width", "0"});
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(result->helpRequested);
    EXPECT_FALSE(parse({"--ticks", "5"})->helpRequested);
    const std::string_view usage = usageText();
    // Only fragments are looked for, so the rest of the usage text can be reworded without
    // touching this test.
    for (std::string_view part : {"--data DIR", "--quiet", "Exit codes: 0 success; 1 when --verify-replay",
                                  "unreadable inputs (the data folder included); 3 when the game ended"}) {
        EXPECT_NE(usage.find(part), std::string_view::npos) << part;
    }
}

// Leading spaces and one sign are accepted, then digits up to the first other character: 12abc
// gives 12. A sign must touch its digits, so "- 5" gives 0, as does text without a number. Values
// out of range stop at the nearest limit instead of wrapping: 2147483648 gives 2147483647.
TEST(ReplayCommandLine, NumbersReadLikeAtoiHeldToTheirRange) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // The smallest value is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // a 32-bit int.
    const Case cases[] = {
        {"42", 42},
        {"  -7", -7},
        {"+3", 3},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseInt32(c.text), c.value) << c.text;
    }
    // The exact minimum must be read without overflowing on the way, and a 20-digit number stops
    // at the maximum.
    EXPECT_EQ(parseInt64("-9223372036854775808"), INT64_MIN);
    EXPECT_EQ(parseInt64("99999999999999999999"), INT64_MAX);
}

TEST(ReplayPictures, PpmHoldsRedGreenBlueWithoutAlpha) {
    // Pixels are laid out as alpha, red, green, blue from the top byte down. 0x80112233 becomes 11
    // 22 33: the alpha of 80 is dropped and does not darken the colours.
    const uint32_t pixels[] = {0x80112233u, 0xFFA0B0C0u};
    std::vector<uint8_t> bytes = encodePpm(pixels, 2, 1);
    std::string header = "P6\n2 1\n255\n";
    // Two pixels of three bytes follow the header. This must be an ASSERT, because the iterators
    // below would run past the end of a shorter buffer.
    ASSERT_EQ(bytes.size(), header.size() + 6);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<long>(header.size())), header);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + static_cast<long>(header.size()), bytes.end()),
              (std::vector<uint8_t>{0x11, 0x22, 0x33, 0xA0, 0xB0, 0xC0}));
}

} // namespace
} // namespace j2mehost
