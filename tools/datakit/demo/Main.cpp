// veyraplus-datakit: writes the original demo data set as an extracted game folder, and
// optionally as a JAR; also draws the program's icon and turns the replay checker's pictures into
// PNG files for the installation and the documentation. Exit status 0 on success, 1 when
// generating, reading or writing fails, 2 on a usage error.

#include "runtime/sys/FileOutput.h"
#include "runtime/sys/Files.h"
#include "runtime/sys/SystemFonts.h"
#include "tools/datakit/PngWriter.h"
#include "tools/datakit/PpmReader.h"
#include "tools/datakit/demo/DemoData.h"
#include "tools/datakit/demo/Icon.h"
#include "tools/datakit/demo/world/DemoLevels.h"

#include <cstdio>
#include <string>

namespace {

constexpr int exitSuccess = 0;
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

// Prints the help to the error stream and hands back the usage status, so that a caller can write
// "return usage()" and stop in one step.
int usage() {
    std::fputs("usage: veyraplus-datakit OUTDIR [--jar FILE] [--no-fights]\n"
               "  writes the demo game data into OUTDIR (created if missing), and as a JAR into FILE;\n"
               "  with --no-fights the levels hold no fights: only idle enemies of kind 0\n"
               "       veyraplus-datakit --icon SIZE FILE\n"
               "  draws the program's icon, SIZE pixels square (16 to 1024), as a PNG file\n"
               "       veyraplus-datakit --png PICTURE.ppm FILE\n"
               "  writes a binary PPM picture (the replay checker's shots) as a PNG file\n",
               stderr);
    return exitUsage;
}

// Works like usage() for failures at run time: it prints one line with the program's name and
// returns the status for main() to pass on.
int fail(const std::string& reason) {
    std::fprintf(stderr, "veyraplus-datakit: %s\n", reason.c_str());
    return exitFailure;
}

// Builds the whole data set in memory before touching the disk, so a missing font or a failed
// build leaves no folder behind. Once writing has begun there is no undo: if a file fails, the
// ones before it stay in the folder.
int generate(const std::string& folder, const std::string& jarPath, bool withFights) {
    auto rasteriser = j2me::sys::openSystemGlyphRasteriser();
    if (!rasteriser) {
        return fail(rasteriser.errorText());
    }
    j2me::sys::Result<std::vector<datakit::demo::DataFile>> files =
        datakit::demo::buildDemoData(**rasteriser, withFights);
    if (!files) {
        return fail(files.errorText());
    }
    if (!j2me::sys::createDirectories(folder)) {
        return fail("cannot create " + folder);
    }
    for (const datakit::demo::DataFile& file : *files) {
        std::string path = folder + "/" + file.name;
        if (!j2me::sys::writeWholeFile(path, file.bytes)) {
            return fail("cannot write " + path);
        }
    }
    // An empty path means that no JAR was asked for. The JAR is built from the same files in
    // memory, not read back from the folder.
    if (jarPath.empty()) {
        return exitSuccess;
    }
    j2me::sys::Result<datakit::Bytes> jar = datakit::demo::buildDemoJar(*files);
    if (!jar) {
        return fail(jar.errorText());
    }
    if (!j2me::sys::writeWholeFile(jarPath, *jar)) {
        return fail("cannot write " + jarPath);
    }
    return exitSuccess;
}

int writePng(const std::string& path, int32_t width, int32_t height, const std::vector<uint32_t>& pixels) {
    j2me::sys::Result<datakit::Bytes> png = datakit::encodePng(datakit::compactImage(width, height, pixels));
    if (!png) {
        return fail(png.errorText());
    }
    if (!j2me::sys::writeWholeFile(path, *png)) {
        return fail("cannot write " + path);
    }
    return exitSuccess;
}

// Accepts decimal digits only, so "+64", "64px" and "-64" end in the usage text. Leading zeros do
// no harm: "0064" gives 64.
int drawIcon(const std::string& sizeText, const std::string& path) {
    int size = 0;
    for (char digit : sizeText) {
        // Testing the size before the next digit is added keeps it from overflowing on long input.
        // It can be at most 1024 when multiplied, giving 10249 at most; "99999" reaches 9999 and
        // is refused at its fifth digit.
        if (digit < '0' || digit > '9' || size > datakit::demo::largestIcon) {
            return usage();
        }
        size = size * 10 + (digit - '0');
    }
    // Catches what the loop lets through: an empty text, which leaves 0, numbers below 16, and a
    // last digit that took the size past 1024.
    if (size < datakit::demo::smallestIcon || size > datakit::demo::largestIcon) {
        return usage();
    }
    datakit::demo::Picture icon = datakit::demo::drawIcon(size);
    return writePng(path, icon.width(), icon.height(), icon.pixels());
}

int convertPicture(const std::string& ppmPath, const std::string& path) {
    const j2me::sys::Result<std::vector<uint8_t>> bytes = j2me::sys::readWholeFile(ppmPath);
    if (!bytes) {
        return fail("cannot read " + ppmPath);
    }
    const j2me::sys::Result<datakit::PpmPicture> picture = datakit::readPpm(*bytes);
    if (!picture) {
        return fail(ppmPath + ": " + picture.errorText());
    }
    return writePng(path, picture->width, picture->height, picture->pixels);
}

} // namespace

int main(int argc, char** argv) {
    // The two picture modes need exactly three arguments. With another count they fall through to
    // the loop below, which knows neither option and answers with the usage text.
    if (argc == 4 && std::string(argv[1]) == "--icon") {
        return drawIcon(argv[2], argv[3]);
    }
    if (argc == 4 && std::string(argv[1]) == "--png") {
        return convertPicture(argv[2], argv[3]);
    }
    std::string folder;
    std::string jar;
    bool calm = false;
    for (int k = 1; k < argc; ++k) {
        std::string argument = argv[k];
        // The file name is consumed here by the extra step of k, so it may begin with "-". A
        // "--jar" at the very end has no name to take, fails this test and ends in the usage text.
        if (argument == "--jar" && k + 1 < argc && jar.empty()) {
            jar = argv[++k];
        } else if (argument == "--no-fights" && !calm) {
            calm = true;
        } else if (!argument.empty() && argument[0] != '-' && folder.empty()) {
            folder = argument;
        } else {
            return usage();
        }
    }
    if (folder.empty()) {
        return usage();
    }
    return generate(folder, jar, !calm);
}
