#include "tools/veyraplus-tool/PngToPam.h"

#include "runtime/io/Png.h"
#include "runtime/sys/FileOutput.h"
#include "runtime/sys/Files.h"
#include "runtime/sys/Folder.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

namespace veyratool {

namespace {

// Pixels converted per write.
constexpr std::size_t pamBlockPixels = 16384;

void toRgbaBytes(std::span<const uint32_t> pixels, uint8_t* out) {
    for (const uint32_t pixel : pixels) {
        out[0] = static_cast<uint8_t>(pixel >> 16);
        out[1] = static_cast<uint8_t>(pixel >> 8);
        out[2] = static_cast<uint8_t>(pixel);
        out[3] = static_cast<uint8_t>(pixel >> 24);
        out += 4;
    }
}

bool writeBytes(std::FILE* file, const void* bytes, std::size_t size) {
    return std::fwrite(bytes, 1, size, file) == size;
}

bool writePamHeader(std::FILE* file, int32_t width, int32_t height) {
    const std::string header = "P7\nWIDTH " + std::to_string(width) + "\nHEIGHT " + std::to_string(height) +
                               "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    return writeBytes(file, header.data(), header.size());
}

// Converts and writes a block at a time: large enough that the stream hands it straight to the
// system, small enough to stay in the cache while it is filled.
class PamTupleWriter {
public:
    explicit PamTupleWriter(std::FILE* file) : file_(file), block_(pamBlockPixels * 4) {}

    bool write(std::span<const uint32_t> pixels) {
        for (std::size_t start = 0; start < pixels.size(); start += pamBlockPixels) {
            const std::span<const uint32_t> part =
                pixels.subspan(start, std::min(pamBlockPixels, pixels.size() - start));
            toRgbaBytes(part, block_.data());
            if (!writeBytes(file_, block_.data(), part.size() * 4)) {
                return false;
            }
        }
        return true;
    }

private:
    std::FILE* file_;
    std::vector<uint8_t> block_;
};

// Opens the output only once the picture has decoded, so a damaged PNG leaves no file behind.
class PamFileSink final : public j2me::PngRowSink {
public:
    PamFileSink(const std::string& path, PamPicture& result) : path_(path), result_(result) {}
    ~PamFileSink() override { close(); }
    PamFileSink(const PamFileSink&) = delete;
    PamFileSink& operator=(const PamFileSink&) = delete;

    bool begin(const j2me::PngImageInfo& info) override {
        result_.width = info.width;
        result_.height = info.height;
        result_.hasAlpha = info.hasAlpha;
        file_ = j2me::sys::openWriteStream(path_);
        if (file_ == nullptr) {
            return failToWrite();
        }
        opened_ = true;
        writer_.emplace(file_);
        return writePamHeader(file_, info.width, info.height) || failToWrite();
    }

    bool rows(std::span<const uint32_t> pixels) override { return writer_->write(pixels) || failToWrite(); }

    // True when the whole file is on disk.
    bool finish() { return close() ? !writeFailed_ : failToWrite(); }

    bool writeFailed() const { return writeFailed_; }

    // A half-written picture would pass for a whole one. Only a file is removed, never a device or
    // pipe the output was sent to.
    void removeOutput() {
        close();
        if (opened_ && j2me::sys::isRegularFile(path_)) {
            (void)j2me::sys::deleteFile(path_);
        }
    }

private:
    bool failToWrite() {
        writeFailed_ = true;
        return false;
    }

    bool close() {
        if (file_ == nullptr) {
            return false;
        }
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        return closed;
    }

    std::string path_;
    PamPicture& result_;
    std::FILE* file_ = nullptr;
    std::optional<PamTupleWriter> writer_;
    bool opened_ = false;
    bool writeFailed_ = false;
};

} // namespace

j2me::sys::Result<PamPicture> convertPngToPam(const std::string& inPath, const std::string& outPath) {
    TRY(const std::vector<uint8_t> bytes, j2me::sys::readWholeFile(inPath));
    PamPicture picture;
    PamFileSink sink(outPath, picture);
    const bool decoded = j2me::decodePngRows(bytes, sink).ok();
    if (sink.writeFailed() || (decoded && !sink.finish())) {
        sink.removeOutput();
        return j2me::sys::makeError("cannot write " + outPath);
    }
    if (!decoded) {
        return j2me::sys::makeError("PNG decode failed");
    }
    return picture;
}

} // namespace veyratool
