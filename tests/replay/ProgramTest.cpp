// The replay program as a program: its exit codes and messages, and two runs with the same options
// writing byte-identical files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened comes back as empty text, not as an error, so a comparison of two
// results needs its own check for emptiness.
std::string readText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Each run is a child process started through the shell, so one test can play several games in a
// row.
class ReplayProgram : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::temp_directory_path() / (std::string("vp-replay-program-") + info->name());
        // Clears what a run that died before TearDown may have left; removing a folder that does
        // not exist is no error.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs the stand-in replay program in `workFolder`, which stands in for its data folder too;
    // standard output and error go to files there.
    int runIn(const fs::path& workFolder, const std::string& arguments) {
        fs::create_directories(workFolder);
        // The paths are quoted but the arguments are not, so the shell splits them into words.
        // They follow "--data ." so that a test can override it. Both redirections truncate, so
        // the texts read afterwards belong to the latest run.
        std::string command = "cd '" + workFolder.string() + "' && '" + VP_REPLAY_STANDIN + "' --data . " +
                              arguments + " >stdout.txt 2>stderr.txt";
        int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code itself. A shell that did not exit
        // normally gives -1, which matches no expected code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path folder;
};

TEST_F(ReplayProgram, UsageErrorsExitWithTwo) {
    EXPECT_EQ(runIn(folder, "--ticks 5 --frobnicate"), 2);
    EXPECT_EQ(readText(folder / "stderr.txt"), "unknown option --frobnicate\n");
    // --shot needs a tick and a file name; here only the tick is given.
    EXPECT_EQ(runIn(folder, "--shot 5"), 2);
    EXPECT_EQ(readText(folder / "stderr.txt"), "missing value for --shot\n");
    EXPECT_EQ(runIn(folder, "--script nothing-here.txt"), 2);
    EXPECT_EQ(readText(folder / "stderr.txt"), "cannot read nothing-here.txt\n");
}

TEST_F(ReplayProgram, ExitCodesForMissingDataAGameThatDiedAndHelp) {
    EXPECT_EQ(runIn(folder, "--data /nonexistent --quiet"), 2);
    EXPECT_EQ(readText(folder / "stderr.txt"), "cannot read /nonexistent\n");
    // The temporary stream closes at the end of the statement, so the script is on disk before the
    // program starts. Key 53, pressed at tick 1, kills the game thread.
    std::ofstream(folder / "script.txt") << "1 + 53\n";
    EXPECT_EQ(runIn(folder, "--width 120 --quiet --script script.txt"), 3);
    EXPECT_EQ(readText(folder / "stderr.txt"), "[game] game thread ended: java.lang.NullPointerException\n");
    // Help wins over the unknown option after it: exit code 0 and nothing on standard error.
    EXPECT_EQ(runIn(folder, "--help --bogus"), 0);
    EXPECT_NE(readText(folder / "stdout.txt").find("\nExit codes: 0 success;"), std::string::npos);
    EXPECT_EQ(readText(folder / "stderr.txt"), "");
}

TEST_F(ReplayProgram, WritesMismatchPicturesInTheWorkingDirectory) {
    std::ofstream(folder / "script.txt") << "7 + 51\n";
    // Ticks 0 to 7 run and key 51 spoils tick 7. Ticks 3 to 6 match, and the five compared ticks
    // have three in-between frames each, which makes 15.
    EXPECT_EQ(runIn(folder, "--width 120 --ticks 8 --quiet --verify-replay --script script.txt"), 1);
    EXPECT_EQ(readText(folder / "stdout.txt"),
              "replay: 4 world ticks reproduced exactly at alpha 1, 1 mismatches, 15 in-between frames\n");
    EXPECT_TRUE(fs::exists(folder / "replay-mismatch-7.ppm"));
}

TEST_F(ReplayProgram, TwoRunsWriteByteIdenticalFiles) {
    const std::string script = "0 + -4\n3 + -5\n5 - -4\n6 + 49\n8 + 51\n";
    const std::string arguments =
        "--width 160 --ticks 12 --script ../script.txt --trace trace.txt --dump 6 dump.txt --calls 5 "
        "calls.txt "
        "--shot 4 shot.ppm --mid-shot 6 mid.ppm --verify-replay --describe --trace-throws 1";
    std::ofstream(folder / "script.txt") << script;
    // Exit code 1 is expected: key 51 at tick 8 causes the mismatch whose picture is compared
    // below.
    EXPECT_EQ(runIn(folder / "first", arguments), 1);
    EXPECT_EQ(runIn(folder / "second", arguments), 1);
    for (const char* name : {"trace.txt", "dump.txt", "calls.txt", "shot.ppm", "mid.ppm",
                             "replay-mismatch-8.ppm", "stdout.txt"}) {
        const std::string first = readText(folder / "first" / name);
        // Without this check, a file missing from both folders would compare as equal.
        EXPECT_FALSE(first.empty()) << name;
        EXPECT_EQ(first, readText(folder / "second" / name)) << name;
    }
}

} // namespace
