// Whole replay runs of the stand-in game, in process. Each case is a process of its own under
// CTest (one game per process).

#include "replay/Ppm.h"
#include "replay/Replay.h"
#include "runtime/lcdui/Display.h"
#include "runtime/sys/Files.h"
#include "tests/replay/StandInGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace j2mehost {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // A file that could not be opened inserts nothing, so a missing file reads as an empty string
    // and not as an error.
    text << file.rdbuf();
    return text.str();
}

void writeText(const fs::path& path, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // run reads it. Binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << text;
}

// A final newline adds no empty last line: "a\nb\n" gives two lines and empty text gives none.
// Line counts can therefore be compared with tick counts directly.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

class ReplayRunTest : public testing::Test {
protected:
    void SetUp() override {
        if (j2me::display().gameStarted) {
            GTEST_SKIP() << "needs a fresh process: run it through ctest or alone with --gtest_filter";
        }
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        // The folder name holds the suite and test names, so cases running at the same time in
        // separate processes do not touch each other's files.
        folder = fs::temp_directory_path() /
                 (std::string("vp-replay-") + info->test_suite_name() + "-" + info->name());
        // Files left by an interrupted earlier run would spoil the checks that a file does not
        // exist.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string file(const std::string& name) const { return (folder / name).string(); }

    // A narrow screen keeps the pictures small. The stand-in game reads no resources, but its data
    // folder must be there: the test's own folder stands in (a later --data wins).
    int run(std::vector<std::string> arguments) {
        // The defaults go in front, because a later occurrence of an option replaces an earlier
        // one.
        arguments.insert(arguments.begin(), {"--width", "200", "--data", folder.string()});
        j2me::sys::Result<ReplayCommand> parsed = parseCommandLine(arguments);
        if (!parsed) {
            console.err(parsed.errorText());
            return exitUsage;
        }
        // Mismatch pictures go to the test's folder, where TearDown removes them.
        parsed->options.mismatchFolder = folder.string();
        return runReplay(parsed->options, standin::standInGame(), standin::standInDigest, console);
    }

    // A script line holds a tick, a sign and a key: "4 + -4" presses key -4 at tick 4. The file
    // name is fixed, so a second call in one test replaces the first script.
    std::string script(const std::string& text) {
        writeText(folder / "script.txt", text);
        return file("script.txt");
    }

    fs::path folder;
    StringConsole console;
};

// With no ticks to run, the trace file is not even created.
TEST_F(ReplayRunTest, ZeroTicksWithoutVerificationEndsQuietly) {
    EXPECT_EQ(run({"--ticks", "0", "--trace", file("trace.txt"), "--quiet"}), 0);
    EXPECT_EQ(console.output, "");
    EXPECT_EQ(console.errors, "");
    EXPECT_FALSE(fs::exists(folder / "trace.txt"));
}

// A verification that compared nothing must not pass as a success, so the exit code is 1. The
// summary is printed in spite of --quiet.
TEST_F(ReplayRunTest, ZeroTicksWithVerificationComparedNothingAndFails) {
    EXPECT_EQ(run({"--ticks", "0", "--verify-replay", "--quiet"}), 1);
    EXPECT_EQ(console.output,
              "replay: 0 world ticks reproduced exactly at alpha 1, 0 mismatches, 0 in-between frames\n");
}

TEST_F(ReplayRunTest, VerificationSkipsTheFirstPlayPaintsAndPassesACleanRun) {
    // Seven compared ticks with three in-between frames each give the 21 in the summary.
    EXPECT_EQ(run({"--ticks", "10", "--verify-replay", "--quiet", "--script", script("0 + -4\n6 - -4\n")}),
              0);
    // Play starts at tick 2; its first recorded paint has nothing before it, so ticks 3..9 compare.
    EXPECT_EQ(console.output,
              "replay: 7 world ticks reproduced exactly at alpha 1, 0 mismatches, 21 in-between frames\n");
    EXPECT_EQ(console.errors, "");
}

TEST_F(ReplayRunTest, ReportsTheFirstThreeMismatchesAndCountsTheRest) {
    // Key 51 goes down at tick 4, so tick 3 still matches and ticks 4 to 9 make the six
    // mismatches. For tick 4 the block starts at x = 5 + 5 % 4 = 6 and is 3 wide, which gives the
    // corners (6,10) and (8,11).
    EXPECT_EQ(run({"--ticks", "10", "--verify-replay", "--quiet", "--script", script("4 + 51\n")}), 1);
    EXPECT_EQ(console.output,
              "replay: 1 world ticks reproduced exactly at alpha 1, 6 mismatches, 21 in-between frames\n");
    // The block drawn behind the recorder is 3 × 2 pixels at x = 5 + (tick + 1) % 4, y = 10.
    EXPECT_EQ(console.errors, "replay mismatch at tick 4\n  6 pixels differ in (6,10)-(8,11)\n"
                              "replay mismatch at tick 5\n  6 pixels differ in (7,10)-(9,11)\n"
                              "replay mismatch at tick 6\n  6 pixels differ in (8,10)-(10,11)\n");
    for (int tick : {4, 5, 6}) {
        std::string picture = readText(folder / ("replay-mismatch-" + std::to_string(tick) + ".ppm"));
        // The header takes 3 + 8 + 4 = 15 bytes, followed by three bytes for each pixel.
        EXPECT_EQ(picture.substr(0, 15), "P6\n200 480\n255\n") << tick;
        EXPECT_EQ(picture.size(), 15u + 200 * 480 * 3) << tick;
    }
    // Tick 7 mismatched too but comes after the three reported ones; tick 3 matched. Neither gets
    // a picture.
    EXPECT_FALSE(fs::exists(folder / "replay-mismatch-7.ppm"));
    EXPECT_FALSE(fs::exists(folder / "replay-mismatch-3.ppm"));
}

TEST_F(ReplayRunTest, TwoShotsOfOneTickBothHoldTheTicksOwnPicture) {
    // The key held from tick 0 keeps the picture moving; in a still scene the in-between picture
    // would equal the tick's own and the comparison below would prove nothing.
    EXPECT_EQ(run({"--ticks", "8", "--quiet", "--script", script("0 + -4\n"), "--shot", "5", file("a.ppm"),
                   "--mid-shot", "5", file("mid.ppm"), "--shot", "5", file("b.ppm"), "--shot", "7",
                   file("last.ppm")}),
              0);
    const std::string a = readText(folder / "a.ppm");
    EXPECT_EQ(a.substr(0, 15), "P6\n200 480\n255\n");
    EXPECT_EQ(a, readText(folder / "b.ppm"));
    // The in-between picture at alpha 0.5 shows the moving groups half a tick back.
    const std::string mid = readText(folder / "mid.ppm");
    EXPECT_EQ(mid.size(), a.size());
    EXPECT_NE(mid, a);
    // Tick 7 is the last of the eight, so the screen still holds its picture after the run and can
    // be encoded again for comparison.
    const j2me::Image& screen = *j2me::display().screenImage;
    std::vector<uint8_t> expected = encodePpm(screen.pixels.data(), screen.width, screen.height);
    EXPECT_EQ(readText(folder / "last.ppm"), std::string(expected.begin(), expected.end()));
    EXPECT_EQ(console.errors, "");
}

TEST_F(ReplayRunTest, ShotsNotWrittenAreNamed) {
    // Tick 9 is past the end of the run, and the folder for tick 1 does not exist. A picture that
    // was not written is reported but leaves the exit code at 0. The report goes by tick, not by
    // argument order: 1 comes before 9, and in-between shots follow.
    EXPECT_EQ(run({"--ticks", "4", "--quiet", "--shot", "9", file("late.ppm"), "--shot", "1",
                   file("no-such-folder/a.ppm"), "--mid-shot", "0", file("mid.ppm"), "--shot", "2",
                   file("fine.ppm")}),
              0);
    EXPECT_TRUE(fs::exists(folder / "fine.ppm"));
    // Tick 0 has no paint before it to draw an in-between picture from.
    EXPECT_EQ(console.errors, "not written: --shot 1 " + file("no-such-folder/a.ppm") +
                                  "\nnot written: --shot 9 " + file("late.ppm") +
                                  "\nnot written: --mid-shot 0 " + file("mid.ppm") + "\n");
}

TEST_F(ReplayRunTest, TheGameEndingEarlyEndsTheLoopWithoutError) {
    // Key 48 ends the game at tick 3, so ticks 0 to 3 leave four trace lines although 50 were
    // asked for.
    EXPECT_EQ(run({"--ticks", "50", "--quiet", "--trace", file("trace.txt"), "--script", script("3 + 48\n")}),
              0);
    std::vector<std::string> lines = splitLines(readText(folder / "trace.txt"));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(0, 2), "0 ");
    EXPECT_EQ(lines[3].substr(0, 2), "3 ");
    EXPECT_TRUE(j2me::gameFinished());
}

TEST_F(ReplayRunTest, TraceDumpAndCallsDescribeTheirTicks) {
    EXPECT_EQ(run({"--ticks", "6", "--quiet", "--script", script("4 + -4\n"), "--trace", file("trace.txt"),
                   "--dump", "2", file("dump.txt"), "--calls", "4", file("calls.txt")}),
              0);
    std::vector<std::string> trace = splitLines(readText(folder / "trace.txt"));
    ASSERT_EQ(trace.size(), 6u);
    EXPECT_TRUE(trace[0].starts_with("0 ") && trace[0].ends_with(" 0")) << trace[0];
    // The last field of a trace line is the screen state, which is 6 from tick 2, where play
    // begins.
    EXPECT_TRUE(trace[2].starts_with("2 ") && trace[2].ends_with(" 6")) << trace[2];
    // The tick number is cut off first; otherwise the lines would differ by that alone.
    EXPECT_NE(trace[4].substr(2), trace[5].substr(2));
    // The dump shows the state after the tick has run: at tick 2 the game has counted three ticks.
    EXPECT_EQ(readText(folder / "dump.txt"),
              "standin.screen=6\nstandin.ticks=3\nstandin.x=20\nstandin.cameraX=6\n"
              "standin.left=0\nstandin.right=0\nstandin.sound=0\n");
    // The scripted key reaches the game before that tick's update and paint.
    EXPECT_EQ(
        readText(folder / "calls.txt"),
        "StandIn.keyPressed(I)V\nStandIn.update()Z\nStandIn.paint(Ljavax/microedition/lcdui/Graphics;)V\n");
}

TEST_F(ReplayRunTest, DescribePrintsEveryFiftiethTickAndTheLast) {
    // The clock advances 20 ms a tick and is printed after the tick: tick 50 shows 51 * 20 = 1020.
    // Tick 59 is printed because it is the last one, not because of the interval.
    EXPECT_EQ(run({"--ticks", "60", "--quiet", "--describe"}), 0);
    EXPECT_EQ(console.output, "0 state=0 clock=20\n50 state=6 clock=1020\n59 state=6 clock=1200\n");
}

TEST_F(ReplayRunTest, LogLinesGoToStandardErrorUnlessQuiet) {
    // The exception raised by key 49 is caught around the key handler and logged, so the run goes
    // on and still returns 0.
    EXPECT_EQ(run({"--ticks", "3", "--script", script("1 + 49\n")}), 0);
    EXPECT_EQ(
        console.errors,
        "[game] stand-in started\n[game] uncaught in keyPressed: java.lang.ArithmeticException: / by zero\n");
}

TEST_F(ReplayRunTest, QuietSuppressesTheLogLines) {
    EXPECT_EQ(run({"--ticks", "3", "--quiet", "--script", script("1 + 49\n")}), 0);
    EXPECT_EQ(console.errors, "");
}

TEST_F(ReplayRunTest, TracesOnlyTheFirstThrowsWithTheirStack) {
    // Three exceptions are raised but the budget is two. The trace is printed even with --quiet.
    EXPECT_EQ(run({"--ticks", "5", "--quiet", "--trace-throws", "2", "--script",
                   script("1 + 49\n2 + 49\n3 + 49\n")}),
              0);
    std::vector<std::string> lines = splitLines(console.errors);
    int throws = 0;
    bool namedRaiser = false;
    bool placed = false;
    for (const std::string& line : lines) {
        if (line.starts_with("[throw] ")) {
            EXPECT_EQ(line, "[throw] java.lang.ArithmeticException");
            ++throws;
            continue;
        }
        ASSERT_TRUE(line.starts_with("    ")) << line;
        // It is enough that one frame names the raising function and one gives a place in its
        // source file; the other frames are not checked.
        namedRaiser = namedRaiser || line.find("standInDivideByZero") != std::string::npos;
        placed = placed || line.find("(StandInGame.cpp:") != std::string::npos;
    }
    EXPECT_EQ(throws, 2);
    // Each of the two traced exceptions may print ten stack lines at most.
    EXPECT_LE(lines.size(), 2u + 20u);
    EXPECT_TRUE(namedRaiser) << console.errors;
    EXPECT_TRUE(placed) << console.errors;
}

TEST_F(ReplayRunTest, UnreadableInputsAreUsageErrors) {
    EXPECT_EQ(run({"--script", file("missing.txt")}), 2);
    EXPECT_EQ(console.errors, "cannot read " + file("missing.txt") + "\n");
}

TEST_F(ReplayRunTest, UnreadableSaveIsAUsageError) {
    // Both files are missing but only the save is named: it is read before the script, and the
    // first failure ends the run before the game starts.
    EXPECT_EQ(run({"--save-in", file("missing.sav"), "--script", file("missing.txt")}), 2);
    EXPECT_EQ(console.errors, "cannot read " + file("missing.sav") + "\n");
    EXPECT_FALSE(j2me::display().gameStarted);
}

TEST_F(ReplayRunTest, AMissingOrUnreadableDataFolderIsAUsageError) {
    writeText(folder / "file", "not a folder");
    // One path does not exist and the other is a plain file. Both can be tried in one process
    // because neither run gets as far as starting the game.
    for (const std::string name : {"missing", "file"}) {
        // The console keeps its text between runs, so the second case needs a fresh one.
        console = StringConsole();
        EXPECT_EQ(run({"--data", file(name), "--quiet", "--shot", "0", file("shot.ppm")}), 2) << name;
        EXPECT_EQ(console.errors, "cannot read " + file(name) + "\n");
        EXPECT_FALSE(j2me::display().gameStarted);
        EXPECT_FALSE(fs::exists(folder / "shot.ppm"));
    }
}

TEST_F(ReplayRunTest, AGameKilledByAnUncaughtExceptionIsReportedEvenWhenQuiet) {
    // Key 53 kills the game thread in the update of tick 4. Exit code 3 is returned although the
    // verification itself found no mismatch, and --quiet does not hide the reason.
    EXPECT_EQ(run({"--ticks", "20", "--quiet", "--verify-replay", "--trace", file("trace.txt"), "--script",
                   script("4 + 53\n"), "--shot", "10", file("shot.ppm")}),
              3);
    EXPECT_EQ(console.errors,
              "[game] game thread ended: java.lang.NullPointerException\nnot written: --shot 10 " +
                  file("shot.ppm") + "\n");
    // The summary still tells what was compared: ticks 3 and 4 (which died before painting, so
    // its picture is still tick 3's).
    EXPECT_EQ(console.output,
              "replay: 2 world ticks reproduced exactly at alpha 1, 0 mismatches, 6 in-between frames\n");
    // The tick in which the game died is still traced: ticks 0 to 4 give five lines.
    EXPECT_EQ(splitLines(readText(folder / "trace.txt")).size(), 5u);
}

TEST_F(ReplayRunTest, AnExceptionOutsideTheGameThreadLeavesTheExitCodeAlone) {
    // The exception at tick 1 stays inside the key handler and key 48 then ends the game normally,
    // so the result is 0 and not the 3 of a killed game.
    EXPECT_EQ(run({"--ticks", "5", "--script", script("1 + 49\n3 + 48\n")}), 0);
    EXPECT_TRUE(j2me::gameFinished());
}

TEST_F(ReplayRunTest, SaveInIsStoreOneAndSaveOutWritesItBack) {
    // The length is passed because the data begins with a zero byte, which would otherwise end the
    // string at once. The bytes are 2 + 11 + 1 = 14, and they must come back unchanged.
    writeText(folder / "in.sav", std::string("\x00\x01not checked\xff", 14));
    EXPECT_EQ(run({"--ticks", "2", "--quiet", "--save-in", file("in.sav"), "--save-out", file("out.sav")}),
              0);
    EXPECT_EQ(readText(folder / "out.sav"), readText(folder / "in.sav"));
}

TEST_F(ReplayRunTest, AGameThatSavesLeavesNoFileWithoutSaveOut) {
    fs::create_directories(folder / "work");
    // The working directory moves to an empty folder, so a file saved under a relative path would
    // show up there.
    fs::current_path(folder / "work");
    EXPECT_EQ(run({"--ticks", "3", "--quiet", "--script", script("1 + 50\n")}), 0);
    EXPECT_TRUE(fs::is_empty(folder / "work"));
    EXPECT_EQ(run({"--ticks", "0", "--quiet"}), 0); // the game is started already: no more ticks run
}

TEST_F(ReplayRunTest, SaveOutWritesOnlyStoreOne) {
    EXPECT_EQ(run({"--ticks", "3", "--quiet", "--script", script("1 + 50\n"), "--save-out", file("out.sav")}),
              0);
    const std::string saved = readText(folder / "out.sav");
    EXPECT_EQ(saved.substr(0, 4), "PRMS");
}

TEST_F(ReplayRunTest, SoundIsAPlayingFlag) {
    // The run is driven step by step here, since the sound flag has to be read from the host while
    // the run object exists. The order is start, then runTick for as long as wantsTick agrees,
    // then finish. The options are filled by hand, including the width and data folder that the
    // fixture's run would add.
    ReplayOptions options;
    options.ticks = 3;
    options.width = 200;
    options.quiet = true;
    options.dataFolder = folder.string();
    options.scriptPath = script("1 + 52\n");
    ReplayRun run(options, standin::standInGame(), standin::standInDigest, console);
    ASSERT_FALSE(run.start().has_value());
    EXPECT_FALSE(run.host().sound().musicPlaying);
    for (int32_t tick = 0; run.wantsTick(tick); ++tick) {
        run.runTick(tick);
    }
    EXPECT_TRUE(run.host().sound().musicPlaying);
    EXPECT_EQ(run.finish(), 0);
}

TEST_F(ReplayRunTest, FontMetricsTableHasALinePerSizeAndStyle) {
    // The table is written even when no tick runs.
    EXPECT_EQ(run({"--ticks", "0", "--quiet", "--font-metrics", file("metrics.txt")}), 0);
    std::vector<std::string> lines = splitLines(readText(folder / "metrics.txt"));
    // Three sizes with four styles each make twelve lines, sizes in the order 8, 0, 16.
    ASSERT_EQ(lines.size(), 12u);
    const char* heads[] = {"8 0 ", "8 1 ", "8 2 ",  "8 3 ",  "0 0 ",  "0 1 ",
                           "0 2 ", "0 3 ", "16 0 ", "16 1 ", "16 2 ", "16 3 "};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].starts_with(heads[i])) << lines[i].substr(0, 20);
        std::istringstream fields(lines[i]);
        std::vector<int> numbers;
        // Reading stops at the first field that is not an integer, so the count below also proves
        // that the whole line is numeric: four leading numbers, starting with size and style, and
        // 256 more.
        for (int n; fields >> n;) {
            numbers.push_back(n);
        }
        EXPECT_EQ(numbers.size(), 4u + 256u);
    }
}

} // namespace
} // namespace j2mehost
