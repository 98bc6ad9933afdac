// veyraplus-tool: inspects game data with the game's own decoders. Exit status 0 on success, 1 when
// decoding (or reading, or writing) fails, with the reason on standard error, 2 on a usage error.

#include "runtime/io/Inflate.h"
#include "runtime/io/Sha256.h"
#include "runtime/io/Zip.h"
#include "runtime/media/music/MidiFile.h"
#include "runtime/sys/FileOutput.h"
#include "runtime/sys/Files.h"
#include "runtime/sys/Folder.h"
#include "tools/veyraplus-tool/PngToPam.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace j2me;

constexpr int exitSuccess = 0;
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

constexpr const char* usageText =
    "usage: veyraplus-tool COMMAND ARGUMENTS\n"
    "  jar-list JAR          list the file entries of a JAR\n"
    "  jar-extract JAR DIR   write every file entry under DIR\n"
    "  inflate [--zlib] FILE decode a raw (or zlib) DEFLATE stream to standard output\n"
    "  png FILE OUT          decode a PNG into a PAM file\n"
    "  midi FILE             list the timed messages of a MIDI file\n"
    "  sha256 FILE           print the SHA-256 digest of a file\n";

int usage() {
    std::fputs(usageText, stderr);
    return exitUsage;
}

// Returns the failure status as well as printing, so a command can end with `return fail(...)`.
// The reason goes to standard error and leaves standard output to the command's results.
int fail(const std::string& reason) {
    std::fprintf(stderr, "%s\n", reason.c_str());
    return exitFailure;
}

// Prints its own reason on failure, so callers return exitFailure directly; going through fail()
// would add a second line. `bytes` is replaced only when the read succeeds.
bool readInput(const std::string& path, std::vector<uint8_t>& bytes) {
    sys::Result<std::vector<uint8_t>> read = sys::readWholeFile(path);
    if (read) {
        bytes = std::move(read).value();
        return true;
    }
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return false;
}

int listJar(const std::string& path) {
    std::vector<uint8_t> archive;
    if (!readInput(path, archive)) {
        return exitFailure;
    }
    const j2me::sys::Result<std::vector<ZipEntry>> entries = readZipDirectory(archive);
    if (!entries) {
        return fail(entries.errorText());
    }
    for (const ZipEntry& entry : *entries) {
        // The columns are method, compressed size, uncompressed size and name. The braces in
        // `unsigned{...}` reject a narrowing conversion, so a method type too wide for %u would
        // not compile.
        std::printf("%u %" PRIu32 " %" PRIu32 " %s\n", unsigned{entry.method}, entry.compressedSize,
                    entry.uncompressedSize, entry.name.c_str());
    }
    return exitSuccess;
}

// A name that stays inside the target folder whatever system writes it: relative, no `..`
// component, no drive letter or stream suffix, and no NUL byte.
bool staysInside(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\' ||
        name.find(':') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // `<=` lets a name ending in a slash have one last, empty component, which substr allows at
    // start == size. The step past the final end then stops the loop. For "a/../b" the components
    // are "a" (0 to 1) and ".." (2 to 4), which is refused; "..a" passes because the whole
    // component is compared.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        if (name.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// The name as it can be shown whole: printable ASCII as it is, a backslash and every other byte
// (a NUL, a control character, a byte of UTF-8) as \xNN.
std::string escapedName(std::string_view name) {
    std::string shown;
    for (char byte : name) {
        // Plain char may be signed: without the cast a byte such as 0xC3 could turn negative and
        // print as more than two hex digits.
        const auto code = static_cast<unsigned char>(byte);
        if (code >= 0x20 && code < 0x7F && code != '\\') {
            shown += byte;
        } else {
            // Room for the backslash, the x, two digits and the closing NUL. Because a backslash
            // in the name becomes \x5C, an escape in the output can't be confused with the same
            // characters in the name.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", code);
            shown += escape;
        }
    }
    return shown;
}

// The first path under `folder` on the way to `name` (a sub-folder or the file itself) that is
// already a link, or "" when there is none: a link there could lead anywhere, so nothing is
// written through it. Both slashes end a sub-folder, since either does on some system.
std::string linkOnTheWay(const std::string& folder, std::string_view name) {
    // For folder "out" and name "a/b/c.txt" the loop tests "out/a" and then "out/a/b"; the full
    // path has no slash after it and is tested below the loop.
    for (std::size_t end = name.find_first_of("/\\"); end != std::string_view::npos;
         end = name.find_first_of("/\\", end + 1)) {
        const std::string path = folder + "/" + std::string(name.substr(0, end));
        if (sys::isLink(path)) {
            return path;
        }
    }
    const std::string path = folder + "/" + std::string(name);
    return sys::isLink(path) ? path : std::string();
}

bool writeEntry(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = folder + "/" + name;
    // The slash added above guarantees a match, so the substr below gets a real position. "out"
    // with "a/b.txt" creates "out/a" before the file is written; a plain "b.txt" needs just "out".
    // If the folders can't be made, the file isn't attempted.
    std::size_t slash = path.find_last_of('/');
    return sys::createDirectories(path.substr(0, slash)) && sys::writeWholeFile(path, bytes);
}

int extractJar(const std::string& path, const std::string& folder) {
    std::vector<uint8_t> archive;
    if (!readInput(path, archive)) {
        return exitFailure;
    }
    // Extraction of the whole archive comes before the first write, so an archive that fails here
    // leaves the target folder untouched.
    const j2me::sys::Result<std::vector<ZipFile>> files = extractZipEntries(archive);
    if (!files) {
        return fail(files.errorText());
    }
    // A refused or unwritable entry doesn't end the loop: the remaining entries are still written,
    // and the status remembers that something failed. The name check and the link check must both
    // pass before writeEntry touches the disk.
    int status = exitSuccess;
    for (const auto& [name, bytes] : *files) {
        if (!staysInside(name)) {
            std::fprintf(stderr, "refusing to write %s: it would leave %s\n", escapedName(name).c_str(),
                         folder.c_str());
            status = exitFailure;
        } else if (const std::string link = linkOnTheWay(folder, name); !link.empty()) {
            std::fprintf(stderr, "refusing to write %s: %s is a link\n", escapedName(name).c_str(),
                         escapedName(link).c_str());
            status = exitFailure;
        } else if (!writeEntry(folder, name, bytes)) {
            std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), name.c_str());
            status = exitFailure;
        }
    }
    return status;
}

int inflateFile(const std::string& path, bool zlib) {
    std::vector<uint8_t> input;
    if (!readInput(path, input)) {
        return exitFailure;
    }
    // The caller's flag alone picks the format; the data isn't probed. A zlib stream wraps the
    // DEFLATE data in a header and a checksum, so the two decoders aren't interchangeable.
    const sys::Result<std::vector<uint8_t>> output = zlib ? inflateZlib(input) : inflateRaw(input);
    if (!output) {
        return fail("cannot decompress " + path);
    }
    // Output starts only after decoding has succeeded, so a failed decode puts nothing on standard
    // output. A failed write counts as a failure too.
    return sys::writeStandardOutput(*output) ? exitSuccess : fail("cannot write standard output");
}

int decodePngFile(const std::string& path, const std::string& outPath) {
    // The converter takes both paths and the result supplies just the figures for the summary
    // line, such as "16x32 alpha=1".
    const j2me::sys::Result<veyratool::PamPicture> result = veyratool::convertPngToPam(path, outPath);
    if (!result) {
        return fail(result.errorText());
    }
    std::printf("%" PRId32 "x%" PRId32 " alpha=%d\n", result->width, result->height,
                result->hasAlpha ? 1 : 0);
    return exitSuccess;
}

int listMidi(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!readInput(path, bytes)) {
        return exitFailure;
    }
    const j2me::sys::Result<j2mehost::MidiSong> read = j2mehost::readMidiFile(bytes);
    if (!read) {
        return fail(read.errorText());
    }
    const j2mehost::MidiSong& song = *read;
    for (const j2mehost::MidiEvent& event : song.events) {
        // The message is padded to eight hex digits, so 0x903C40 prints as 00903C40 and the column
        // stays aligned.
        std::printf("%.3f %08" PRIX32 "\n", event.time, event.message);
    }
    std::printf("duration %.3f\n", song.duration);
    return exitSuccess;
}

int hashFile(const std::string& path) {
    const sys::Result<Sha256Digest> digest = sha256File(path);
    if (!digest) {
        return fail(digest.errorText());
    }
    // Two spaces part digest and path, the line layout sha256sum uses.
    std::printf("%s  %s\n", toHex(*digest).c_str(), path.c_str());
    return exitSuccess;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Must come before args[0] is read and before the subtraction below, which would wrap round on
    // an empty list.
    if (args.empty()) {
        return usage();
    }
    const std::string& command = args[0];
    const std::size_t operands = args.size() - 1;
    // Each command matches only with its exact number of operands; a wrong count falls through
    // every test to the usage text and status 2.
    if (command == "jar-list" && operands == 1) {
        return listJar(args[1]);
    }
    if (command == "jar-extract" && operands == 2) {
        return extractJar(args[1], args[2]);
    }
    // Excluding "--zlib" here sends `inflate --zlib` without a file to the usage text instead of
    // opening a file of that name. Such a file can still be given as "./--zlib".
    if (command == "inflate" && operands == 1 && args[1] != "--zlib") {
        return inflateFile(args[1], false);
    }
    if (command == "inflate" && operands == 2 && args[1] == "--zlib") {
        return inflateFile(args[2], true);
    }
    if (command == "png" && operands == 2) {
        return decodePngFile(args[1], args[2]);
    }
    if (command == "midi" && operands == 1) {
        return listMidi(args[1]);
    }
    if (command == "sha256" && operands == 1) {
        return hashFile(args[1]);
    }
    return usage();
}
