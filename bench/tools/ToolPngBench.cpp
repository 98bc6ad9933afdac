// `veyraplus-tool png` as a whole (reading the file, decoding, writing the PAM) on a 4000 × 3000
// RGBA picture, beside libpng used the way netpbm's `pngtopam -alphapam` uses it: the whole image
// read with png_read_image, then the PAM written row by row. The tool should be at least as fast.

#include "tools/veyraplus-tool/PngToPam.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int width = 4000;
constexpr int height = 3000;

std::string scratchPath(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// A picture like game art, large: flat areas, gradients, some noise and soft alpha, written by
// libpng with its default compression and adaptive filters. Made once per run.
const std::string& samplePng() {
    // The first caller writes the file and later calls only return its path. Both benchmarks call
    // this before their timed loop, so making the picture is not measured.
    static const std::string path = [] {
        const std::string out = scratchPath("veyraplus-bench-4000x3000.png");
        // A fixed seed, so every run writes the same pixels.
        std::mt19937 random(5);
        std::vector<uint8_t> row(static_cast<std::size_t>(width) * 4);
        std::FILE* file = std::fopen(out.c_str(), "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                for (int c = 0; c < 4; ++c) {
                    // Squares of 64 pixels, in diagonal bands of 0, 60 and 120.
                    const int flat = ((x / 64 + y / 64) % 3) * 60;
                    // About one sample in eight gets noise of 0 to 31. The numbers are drawn for
                    // alpha too, which ignores them, so skipping them there would change all the
                    // later noise.
                    const int noise = random() % 8 == 0 ? static_cast<int>(random() % 32) : 0;
                    // Colours may pass 255 and wrap in the cast: at x = 3999, y = 2999, c = 2 the
                    // flat part is 0 and the gradient 9997 / 16 = 624, stored as 112 before noise.
                    // Alpha stays in range, falling from 255 in the first corner to 255 - 6998 /
                    // 32 = 37 in the last.
                    row[static_cast<std::size_t>(x) * 4 + c] =
                        static_cast<uint8_t>(c == 3 ? 255 - (x + y) / 32 : flat + (x + y * c) / 16 + noise);
                }
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return out;
    }();
    return path;
}

void toolPng(benchmark::State& state) {
    const std::string& in = samplePng();
    const std::string out = scratchPath("veyraplus-bench-tool.pam");
    for (auto _ : state) {
        const j2me::sys::Result<veyratool::PamPicture> result = veyratool::convertPngToPam(in, out);
        if (!result) {
            // Leaves the loop rather than the function, so that the output file is still removed
            // below.
            state.SkipWithError(result.errorText().c_str());
            break;
        }
    }
    std::filesystem::remove(out);
    // Items are pixels, 12 million a pass, so the rate reads as pixels per second.
    state.SetItemsProcessed(state.iterations() * width * height);
}

void libpngAsPngtopam(benchmark::State& state) {
    const std::string& in = samplePng();
    const std::string out = scratchPath("veyraplus-bench-libpng.pam");
    for (auto _ : state) {
        // Everything from opening the PNG to closing the PAM is timed, including the row buffers,
        // which are allocated afresh on each pass.
        std::FILE* file = std::fopen(in.c_str(), "rb");
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, file);
        png_read_info(png, info);
        const png_uint_32 columns = png_get_image_width(png, info), rows = png_get_image_height(png, info);
        // No transformations are set, so a row has the file's own layout: 4000 pixels of 4 bytes,
        // 16000 bytes. The fixed PAM header below relies on this 8-bit RGBA layout.
        std::vector<std::vector<png_byte>> image(rows, std::vector<png_byte>(png_get_rowbytes(png, info)));
        std::vector<png_bytep> rowPointers;
        for (auto& row : image) {
            // png_read_image writes through these pointers, so the rows must not be resized or
            // moved before it returns.
            rowPointers.push_back(row.data());
        }
        png_read_image(png, rowPointers.data());
        // Reads the chunks after the pixels up to the end of the file; the null info drops what
        // they hold.
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        std::FILE* pam = std::fopen(out.c_str(), "wb");
        std::fprintf(pam, "P7\nWIDTH %u\nHEIGHT %u\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n",
                     columns, rows);
        for (const auto& row : image) {
            std::fwrite(row.data(), 1, row.size(), pam);
        }
        std::fclose(pam);
    }
    std::filesystem::remove(out);
    state.SetItemsProcessed(state.iterations() * width * height);
}

// CPU time is counted over the whole process, so work on other threads would show up, while
// wall-clock time sets the iteration count and the rates. Both benchmarks need the same settings
// to be comparable.
BENCHMARK(toolPng)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(libpngAsPngtopam)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
