/*
 * Checks the SDL platform's folder, file and clock functions, and the choice of a file through an
 * outside chooser program, against real files in temporary folders. Small shell scripts stand in
 * for zenity and kdialog: a test writes one, points PATH at its folder, and the chooser code finds
 * it, runs it and reads its output. The environment belongs to the whole process and the tests
 * leave their changes in place, so a test that depends on PATH or the display variables has to set
 * them itself before it acts.
 */
#include "host/sdl/SdlDialogs.h"
#include "host/sdl/SdlPlatform.h"
#include "tests/host/support/GameDataFixtures.h"
#include "tests/host/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace j2mehost {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::writeFile;

TEST(SdlPlatformTest, SaveFolderFollowsTheXdgRules) {
    const std::string program = "/opt/veyraplus";
    EXPECT_EQ(defaultSaveFolderFor("/data", "/home/p", program), "/data/VeyraPlus");
    // The XDG rules count a relative data home as invalid, so it is treated like an empty or unset
    // one and the folder under the home directory is used.
    EXPECT_EQ(defaultSaveFolderFor("relative/data", "/home/p", program), "/home/p/.local/share/VeyraPlus");
    EXPECT_EQ(defaultSaveFolderFor("", "/home/p", program), "/home/p/.local/share/VeyraPlus");
    EXPECT_EQ(defaultSaveFolderFor(nullptr, "/home/p", program), "/home/p/.local/share/VeyraPlus");
    // With neither a data home nor a home directory the program's own folder serves as it is, with
    // no VeyraPlus appended.
    EXPECT_EQ(defaultSaveFolderFor(nullptr, "", program), program);
    EXPECT_EQ(defaultSaveFolderFor(nullptr, nullptr, program), program);
}

TEST(SdlPlatformTest, MakesTheDefaultSaveFolderWithItsParents) {
    TempFolder folder;
    const std::string dataHome = folder / "fresh/share";
    ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    SdlPlatform platform;
    EXPECT_EQ(platform.makeDefaultSaveFolder(), dataHome + "/VeyraPlus");
    EXPECT_TRUE(fs::is_directory(dataHome + "/VeyraPlus"));
}

TEST(SdlPlatformTest, FilesAndFolders) {
    TempFolder folder;
    SdlPlatform platform;
    writeFile(folder / "b.jar", std::string_view("x"));
    writeFile(folder / "A.JAR", std::string_view("x"));
    writeFile(folder / "notes.txt", std::string_view("x"));
    writeFile(folder / "jar", std::string_view("x"));
    fs::create_directory(folder / "folder.jar");
    // The extension matches in either case, and bare names come back in order, not paths. The file
    // called jar has no extension and folder.jar is no file, so both stay out.
    EXPECT_EQ(platform.listJarFiles(folder.path().string()), (std::vector<std::string>{"A.JAR", "b.jar"}));
    EXPECT_TRUE(platform.listJarFiles(folder / "missing").empty());

    EXPECT_TRUE(platform.fileExists(folder / "notes.txt"));
    EXPECT_TRUE(platform.fileExists(folder / "folder.jar"));
    EXPECT_FALSE(platform.fileExists(folder / "missing"));
    EXPECT_TRUE(platform.isFolder(folder / "folder.jar"));
    EXPECT_FALSE(platform.isFolder(folder / "notes.txt"));

    EXPECT_TRUE(platform.createFolder(folder / "new"));
    EXPECT_FALSE(platform.createFolder(folder / "new"));
    // Only one level is made here: the parent a is missing, so the call fails, unlike
    // makeDefaultSaveFolder.
    EXPECT_FALSE(platform.createFolder(folder / "a/b"));
    EXPECT_TRUE(fs::is_directory(folder / "new"));

    EXPECT_EQ(platform.absolutePath("/x/y.jar"), "/x/y.jar");
    EXPECT_EQ(platform.absolutePath("y.jar"), (fs::current_path() / "y.jar").string());
    EXPECT_EQ(platform.absolutePath(""), "");
}

TEST(SdlPlatformTest, ProgramFolderAndClock) {
    SdlPlatform platform;
    const std::string folder = platform.programFolder();
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
    EXPECT_NE(folder.back(), '/');
    const double first = platform.now();
    platform.sleepMillis(2);
    // The clock counts in seconds, so 2 ms must show as at least 0.002. There is no upper bound,
    // because a busy machine may sleep longer.
    EXPECT_GE(platform.now() - first, 0.002);
    platform.spinPause();
}

TEST(FileChooserTest, ArgumentVectors) {
    OpenFileRequest request;
    request.title = "Select your Veyra+ JAR";
    request.filters = {{"J2ME game (*.jar)", "*.jar"}, {"All files", "*.*"}};
    // Zenity wants the label before the pattern and one option per filter, Kdialog the pattern
    // first and all filters in one argument, split by newlines. The pattern *.* turns into * for
    // both, so that names without a dot match too.
    EXPECT_EQ(
        fileChooserArguments(FileChooser::Zenity, request),
        (std::vector<std::string>{"zenity", "--file-selection", "--title=Select your Veyra+ JAR",
                                  "--file-filter=J2ME game (*.jar) | *.jar", "--file-filter=All files | *"}));
    EXPECT_EQ(fileChooserArguments(FileChooser::Kdialog, request),
              (std::vector<std::string>{"kdialog", "--title", "Select your Veyra+ JAR", "--getopenfilename",
                                        ".", "*.jar|J2ME game (*.jar)\n*|All files"}));
}

// A stand-in for a chooser program: prints each argument on a line of its own, or what the
// test says, and exits with the status the test says.
void installFakeProgram(const TempFolder& folder, const std::string& name, const std::string& body) {
    const std::string path = folder / name;
    writeFile(path, "#!/bin/sh\n" + body + "\n");
    // The file has to be executable. PATH then names this folder alone, so a real zenity or
    // kdialog on the machine cannot be picked up.
    fs::permissions(path, fs::perms::owner_all);
    ::setenv("PATH", folder.path().c_str(), 1);
}

TEST(FileChooserTest, ArgumentsReachTheProgramUnchangedWithoutAShell) {
    TempFolder folder;
    installFakeProgram(folder, "echoer", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done");
    EXPECT_EQ(findProgram("echoer"), folder / "echoer");
    EXPECT_EQ(findProgram("no-such-program"), "");
    // Each argument after the program's name holds something a shell would split, expand or
    // unquote, so any shell on the way would change the output.
    const std::vector<std::string> arguments = {"echoer", "two words", "$(touch pwned)",
                                                "a;b",    "'quoted'",  "*"};
    std::optional<std::string> output = runAndCapture(arguments);
    ASSERT_TRUE(output);
    EXPECT_EQ(*output, "two words\n$(touch pwned)\na;b\n'quoted'\n*\n");
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST(FileChooserTest, FailingOrMissingProgramsGiveNothing) {
    TempFolder folder;
    // A path is printed before the failure, which shows that the exit status decides and the
    // output is dropped.
    installFakeProgram(folder, "failing", "echo /etc/hostname; exit 1");
    EXPECT_FALSE(runAndCapture({"failing"}));
    EXPECT_FALSE(runAndCapture({"no-such-program"}));
    EXPECT_FALSE(runAndCapture({}));
}

TEST(FileChooserTest, TheChosenFileMustExist) {
    TempFolder folder;
    const std::string jar = folder / "my game.jar";
    writeFile(jar, std::string_view("x"));
    SdlDialogs dialogs;
    OpenFileRequest request{"Select", {{"All files", "*.*"}}};

    // The quotes keep the space in the path for the script's shell. The printed newline must be
    // gone from the result for it to equal jar.
    installFakeProgram(folder, "zenity", "printf '%s\\n' '" + jar + "'");
    EXPECT_EQ(dialogs.chooseFile(request), jar);
    installFakeProgram(folder, "zenity", "echo " + folder / "gone.jar");
    EXPECT_EQ(dialogs.chooseFile(request), std::nullopt);
    installFakeProgram(folder, "zenity", "echo " + folder.path().string());
    EXPECT_EQ(dialogs.chooseFile(request), std::nullopt);
    installFakeProgram(folder, "zenity", "exit 1"); // the player cancelled
    EXPECT_EQ(dialogs.chooseFile(request), std::nullopt);
    // With zenity gone from PATH, kdialog is the chooser left to find.
    fs::remove(folder / "zenity");
    installFakeProgram(folder, "kdialog", "printf '%s\\n' '" + jar + "'");
    EXPECT_EQ(dialogs.chooseFile(request), jar);
}

TEST(SdlDialogsTest, WithoutADisplayTheCautiousAnswerIsGiven) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("PATH", "", 1);
    SdlDialogs dialogs;
    EXPECT_EQ(dialogs.showMessage("Use it anyway?", MessageButtons::YesNo, MessageIcon::Warning),
              MessageAnswer::No);
    EXPECT_EQ(dialogs.showMessage("Go on?", MessageButtons::OkCancel, MessageIcon::Information),
              MessageAnswer::Cancel);
    EXPECT_EQ(dialogs.showMessage("Note", MessageButtons::Ok, MessageIcon::Error), MessageAnswer::Ok);
    // No chooser program: the player is told how to go on instead.
    OpenFileRequest request{"Select", {}};
    EXPECT_EQ(dialogs.chooseFile(request), std::nullopt);
}

TEST(SdlDialogsTest, WithoutADisplayABoxGoesToTheTerminalOnlyWhenNotPrintedAlready) {
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("PATH", "", 1);
    SdlDialogs dialogs;
    ::testing::internal::CaptureStderr();
    dialogs.showMessage("Note", MessageButtons::Ok, MessageIcon::Error);
    dialogs.showPrintedMessage("The help, printed already");
    // The exact comparison also shows that showPrintedMessage added nothing.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Veyra+: Note\n");
}

} // namespace
} // namespace j2mehost
