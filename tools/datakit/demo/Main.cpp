// veyraplus-datakit: writes the original demo data set as an extracted game folder, and
// optionally as a JAR. Exit status 0 on success, 1 when generating or writing fails, 2 on a usage
// error.

#include "runtime/sys/FileOutput.h"
#include "runtime/sys/SystemFonts.h"
#include "tools/datakit/Errors.h"
#include "tools/datakit/demo/DemoData.h"

#include <cstdio>
#include <string>

namespace {

constexpr int exitSuccess = 0;
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

int usage() {
    std::fputs("usage: veyraplus-datakit OUTDIR [--jar FILE]\n"
               "  writes the demo game data into OUTDIR (created if missing), and as a JAR into FILE\n",
               stderr);
    return exitUsage;
}

int fail(const std::string& reason) {
    std::fprintf(stderr, "veyraplus-datakit: %s\n", reason.c_str());
    return exitFailure;
}

int generate(const std::string& folder, const std::string& jarPath) {
    std::string error;
    std::unique_ptr<j2me::GlyphRasteriser> rasteriser = j2me::sys::openSystemGlyphRasteriser(error);
    if (!rasteriser) {
        return fail(error);
    }
    std::vector<datakit::demo::DataFile> files;
    try {
        files = datakit::demo::buildDemoData(*rasteriser);
    } catch (const datakit::FormatError& failure) {
        return fail(failure.what());
    }
    if (!j2me::sys::createDirectories(folder)) {
        return fail("cannot create " + folder);
    }
    for (const datakit::demo::DataFile& file : files) {
        std::string path = folder + "/" + file.name;
        if (!j2me::sys::writeWholeFile(path, file.bytes)) {
            return fail("cannot write " + path);
        }
    }
    if (!jarPath.empty() && !j2me::sys::writeWholeFile(jarPath, datakit::demo::buildDemoJar(files))) {
        return fail("cannot write " + jarPath);
    }
    return exitSuccess;
}

} // namespace

int main(int argc, char** argv) {
    std::string folder;
    std::string jar;
    for (int k = 1; k < argc; ++k) {
        std::string argument = argv[k];
        if (argument == "--jar" && k + 1 < argc && jar.empty()) {
            jar = argv[++k];
        } else if (!argument.empty() && argument[0] != '-' && folder.empty()) {
            folder = argument;
        } else {
            return usage();
        }
    }
    if (folder.empty()) {
        return usage();
    }
    return generate(folder, jar);
}
