/*
 * Searches for the game's data and installs the first complete set into host.gameResources, as a
 * table unpacked from a JAR or as the path of a folder. A command-line argument settles the matter
 * alone; without one, a silent search runs first and dialogs follow only if it finds nothing. Each
 * JAR takes the same path through importJarFile: read, unpack, check the required names, compare
 * the digest, install. JARs with an unknown digest are collected during the silent search and
 * offered to the player afterwards, and an accepted digest is kept in the save folder.
 */
#include "host/GameData.h"

#include "host/Host.h"
#include "host/Text.h"
#include "runtime/io/Sha256.h"
#include "runtime/io/Zip.h"
#include "runtime/sys/AtomicFile.h"
#include "runtime/sys/Files.h"

#include <algorithm>
#include <optional>

namespace j2mehost {

namespace {

constexpr std::string_view appTitle = "Veyra+";

enum class JarImport {
    Installed,
    OtherBuildSkipped, // skipped without asking: the layout is right but the digest is unknown
};

// The view borrows the vector's memory, so it must not outlive the bytes or be used after they
// change.
std::string_view asText(const std::vector<uint8_t>& bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Class files are the phone's code, not resources; a name that is only ".class" is kept.
bool isClassFile(std::string_view name) {
    return name.size() > 6 && name.ends_with(".class");
}

std::string acceptedJarsPath(const Host& host) {
    return joinPath(host.saveDir, acceptedJarsFileName);
}

// A missing or unreadable file gives an empty list, so no digest counts as accepted. Blank lines
// are skipped, and a last line without a line feed still counts.
std::vector<std::string> readAcceptedDigests(const Host& host) {
    std::vector<std::string> digests;
    const j2me::sys::Result<std::vector<uint8_t>> bytes = j2me::sys::readWholeFile(acceptedJarsPath(host));
    if (!bytes) {
        return digests;
    }
    std::string_view text = asText(*bytes);
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = trimBlanks(text.substr(0, end));
        if (!line.empty()) {
            digests.emplace_back(line);
        }
        // Must come before remove_prefix: npos + 1 wraps to 0, so nothing would be removed and the
        // loop would never end.
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return digests;
}

bool isAccepted(const Host& host, const std::string& digest) {
    // An empty verified digest means this build knows none, which leaves the player's own list to
    // decide.
    if (!host.verifiedJarDigest.empty() && digest == host.verifiedJarDigest) {
        return true;
    }
    for (const std::string& accepted : readAcceptedDigests(host)) {
        if (accepted == digest) {
            return true;
        }
    }
    return false;
}

// Failing to remember only means the player is asked again next time.
void rememberAccepted(const Host& host, const std::string& digest) {
    std::string text;
    // The file is replaced as a whole, so the earlier digests are copied in first. The caller has
    // already found the new one missing from the list, which keeps it free of duplicates.
    for (const std::string& accepted : readAcceptedDigests(host)) {
        text += accepted;
        text += '\n';
    }
    text += digest;
    text += '\n';
    (void)j2me::sys::writeFileAtomic(acceptedJarsPath(host), std::string_view(text));
}

bool playerAcceptsOtherBuild(Host& host, const std::string& digest) {
    std::string text = "This JAR is not the verified build:\n";
    text += buildTitle;
    text += "\n\nSHA-256: " + digest;
    text += "\n\nIt has the expected resource layout, so it may still work, but it has not been "
            "tested.\nUse it anyway?";
    return host.dialogs.showMessage(text, MessageButtons::YesNo, MessageIcon::Warning) == MessageAnswer::Yes;
}

std::string missingResourceText(std::string_view name) {
    std::string text = "This JAR is not ";
    text += buildTitle;
    text += ": it has no '";
    text += name;
    text += "' resource.";
    return text;
}

// The host's game resources change only after the checks have passed, so a failed or skipped
// import leaves the data already installed as it was.
j2me::sys::Result<JarImport> importJarFile(Host& host, const std::string& path, Interactive interactive) {
    j2me::sys::Result<std::vector<uint8_t>, j2me::JarFileError> read = j2me::readJarFile(path);
    if (!read) {
        if (read.error().kind == j2me::JarFileError::Unreadable) {
            return j2me::sys::makeError("The file could not be read.");
        }
        return j2me::sys::makeError("This is not a readable JAR (" + read.errorText() + ").");
    }
    // The raw bytes stay alive past the unpacking because the digest is taken over the archive
    // itself, not over its entries.
    const std::vector<uint8_t> archive = std::move(read).value();
    j2me::sys::Result<std::vector<j2me::ZipFile>> extracted = j2me::extractZipEntries(archive);
    if (!extracted) {
        return j2me::sys::makeError("This is not a readable JAR (" + extracted.errorText() + ").");
    }
    std::vector<j2me::ZipFile> files = std::move(extracted).value();
    j2me::ResourceTable table;
    for (auto& [name, bytes] : files) {
        if (!isClassFile(name)) {
            // When an archive holds the same name twice, the later entry replaces the earlier one.
            table.insert_or_assign(std::move(name), std::move(bytes));
        }
    }
    // Checked before the digest, so the player is never asked about a JAR that lacks a required
    // resource.
    for (std::string_view name : requiredResources) {
        if (table.find(name) == table.end()) {
            return j2me::sys::makeError(missingResourceText(name));
        }
    }
    const j2me::Sha256Digest archiveDigest = j2me::sha256(archive);
    const std::string digest = j2me::toHex(archiveDigest);
    if (!isAccepted(host, digest)) {
        if (interactive == Interactive::No) {
            return JarImport::OtherBuildSkipped;
        }
        if (!playerAcceptsOtherBuild(host, digest)) {
            return j2me::sys::makeError("Import cancelled.");
        }
        rememberAccepted(host, digest);
    }
    // The table and the folder exclude each other: installing one clears the other, here and in
    // useFolderIfComplete.
    host.gameResources.jarTable = std::move(table);
    host.gameResources.dataFolder.clear();
    host.gameDataName = archiveDigest;
    return JarImport::Installed;
}

bool useFolderIfComplete(Host& host, const std::string& folder) {
    if (!host.platform.isFolder(folder) || !hasLayout(host.platform, folder)) {
        return false;
    }
    host.gameResources.jarTable.clear();
    host.gameResources.dataFolder = folder;
    return true;
}

void showError(Host& host, const std::string& text) {
    host.dialogs.showMessage(text, MessageButtons::Ok, MessageIcon::Error);
}

// A folder is tried first, and a path that is no folder is tried as a JAR. The import is
// interactive, so its success means installed, never skipped.
bool useDataArgument(Host& host, const std::string& dataArg) {
    if (useFolderIfComplete(host, dataArg)) {
        return true;
    }
    if (!host.platform.isFolder(dataArg) && importJar(host, dataArg, Interactive::Yes)) {
        return true;
    }
    showError(host, "No game data in:\n" + dataArg);
    return false;
}

bool useJarArgument(Host& host, const std::string& jarArg) {
    if (const j2me::sys::Result<void> imported = importJar(host, jarArg, Interactive::Yes); !imported) {
        showError(host, imported.errorText());
        return false;
    }
    // Stored as an absolute path so that a later start from another working directory still finds
    // the JAR. Only the settings in memory change here.
    host.settings.jar = host.platform.absolutePath(jarArg);
    return true;
}

// JARs of another build that the quiet search passed over, in the order it met them.
using OtherBuilds = std::vector<std::string>;

// True only when the JAR was installed. Failures are dropped without a message, since the search
// simply moves on to the next candidate.
bool installedQuietly(Host& host, const std::string& path, OtherBuilds& otherBuilds) {
    const j2me::sys::Result<JarImport> outcome = importJarFile(host, path, Interactive::No);
    // The remembered JAR may be one of those beside the program: the player is asked once.
    if (outcome && *outcome == JarImport::OtherBuildSkipped &&
        std::find(otherBuilds.begin(), otherBuilds.end(), path) == otherBuilds.end()) {
        otherBuilds.push_back(path);
    }
    return outcome && *outcome == JarImport::Installed;
}

// The folder above, or nothing when the path has no separator left to cut at.
std::optional<std::string> parentFolder(const std::string& path) {
    // The separator is cut off too: "/opt/game" gives "/opt", then an empty string, then nothing.
    std::size_t cut = path.find_last_of(j2me::sys::pathSeparator == '\\' ? "\\/" : "/");
    if (cut == std::string::npos) {
        return std::nullopt;
    }
    return path.substr(0, cut);
}

// Lists the fixed data folders first, then vp/extracted under the program's folder and up to five
// folders above it, nearest first. The list holds at most eight entries, and none has been checked
// for existence yet.
std::vector<std::string> candidateFolders(Host& host, const std::string& programFolder) {
    std::vector<std::string> folders = {joinPath(programFolder, "data"), joinPath(host.saveDir, "data")};
    std::optional<std::string> folder = programFolder;
    for (int level = 0; level < 6 && folder; ++level) {
        folders.push_back(joinPath(joinPath(*folder, "vp"), "extracted"));
        folder = parentFolder(*folder);
    }
    return folders;
}

// The order sets the priority: JARs beside the program, then the remembered JAR, then the
// extracted folders. The first success ends the search. otherBuilds may have gained entries
// whichever way it ends, but they matter only when it fails.
bool searchQuietly(Host& host, OtherBuilds& otherBuilds) {
    const std::string programFolder = host.platform.programFolder();
    for (const std::string& name : host.platform.listJarFiles(programFolder)) {
        if (installedQuietly(host, joinPath(programFolder, name), otherBuilds)) {
            return true;
        }
    }
    if (!host.settings.jar.empty() && host.platform.fileExists(host.settings.jar) &&
        installedQuietly(host, host.settings.jar, otherBuilds)) {
        return true;
    }
    for (const std::string& folder : candidateFolders(host, programFolder)) {
        if (useFolderIfComplete(host, folder)) {
            return true;
        }
    }
    return false;
}

// A JAR of another build that the search found is the player's own copy more often than not: it
// is offered before the player is sent looking for one. The one accepted is remembered by its
// digest, so the next start finds it without asking.
bool playerTakesAnOtherBuild(Host& host, const OtherBuilds& otherBuilds) {
    // Each file is read and checked again, as the quiet pass kept only its path. A refusal or a
    // failure just leads to the next one, without an error message.
    for (const std::string& path : otherBuilds) {
        if (const j2me::sys::Result<JarImport> outcome = importJarFile(host, path, Interactive::Yes);
            outcome && *outcome == JarImport::Installed) {
            return true;
        }
    }
    return false;
}

bool playerWantsToChoose(Host& host) {
    std::string text(appTitle);
    text += " needs the original game's data, which is not included.\n\nSelect your own copy of:\n";
    text += buildTitle;
    text += "\n\nYou can also simply place the JAR next to this program.";
    return host.dialogs.showMessage(text, MessageButtons::OkCancel, MessageIcon::Information) ==
           MessageAnswer::Ok;
}

bool askForJar(Host& host) {
    if (!playerWantsToChoose(host)) {
        return false;
    }
    OpenFileRequest request;
    request.title = "Select your " + std::string(appTitle) + " JAR";
    request.filters = {{"J2ME game (*.jar)", "*.jar"}, {"All files", "*.*"}};
    // Ends when an import succeeds, the file dialog is cancelled or the player declines another
    // try. Refusing an untested build also comes back as an error, so it leads to the retry
    // question as well.
    for (;;) {
        std::optional<std::string> chosen = host.dialogs.chooseFile(request);
        if (!chosen) {
            return false;
        }
        const j2me::sys::Result<void> imported = importJar(host, *chosen, Interactive::Yes);
        if (imported) {
            // Saved at once so that the next start's quiet search can try this path. If the write
            // fails, the run still goes on with the imported data.
            host.settings.jar = host.platform.absolutePath(*chosen);
            (void)saveSettings(host.settingsPath, host.settings);
            return true;
        }
        if (host.dialogs.showMessage(imported.errorText() + "\n\nChoose another file?",
                                     MessageButtons::OkCancel, MessageIcon::Warning) != MessageAnswer::Ok) {
            return false;
        }
    }
}

} // namespace

// Looks only at whether the files exist, not at their contents, and stops at the first one
// missing.
bool hasLayout(Platform& platform, const std::string& folder) {
    for (std::string_view name : requiredResources) {
        if (!platform.fileExists(joinPath(folder, name))) {
            return false;
        }
    }
    return true;
}

// Installed and skipped both become plain success here, so a caller passing Interactive::No cannot
// tell them apart. The quiet search calls importJarFile directly for that reason.
j2me::sys::Result<void> importJar(Host& host, const std::string& path, Interactive interactive) {
    // Installed, or another build skipped without asking: neither is a failure.
    j2me::sys::Result<JarImport> outcome = importJarFile(host, path, interactive);
    if (!outcome) {
        return std::move(outcome).error();
    }
    return {};
}

bool locateGameData(Host& host, const std::string& dataArg, const std::string& jarArg) {
    // An explicit argument is final: if it fails, the result is false and the search is not tried.
    // --data wins when both are given.
    if (!dataArg.empty()) {
        return useDataArgument(host, dataArg);
    }
    if (!jarArg.empty()) {
        return useJarArgument(host, jarArg);
    }
    OtherBuilds otherBuilds;
    // The order matters: searchQuietly fills otherBuilds, which the second step reads, and each
    // step runs only if the one before found nothing.
    return searchQuietly(host, otherBuilds) || playerTakesAnOtherBuild(host, otherBuilds) || askForJar(host);
}

} // namespace j2mehost
