/*
 * Times the runtime's decodePng against libpng on identical PNG files held in memory, one for each
 * of three colour types. encodeSample draws a picture and has libpng write it into a vector before
 * the timed loop; each iteration then decodes that vector from the start. Both benchmarks count
 * pixels as items, so their rates compare directly.
 */
#include "runtime/io/Png.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <random>

namespace {

// The read cursor libpng gets as its I/O pointer. It borrows the file's bytes, which must outlive
// the decode, and a new one per iteration starts again at offset 0.
struct MemoryReader {
    const std::vector<uint8_t>* bytes;
    std::size_t position = 0;
};

// libpng expects exactly count bytes and the callback returns no short count, so the buffer has to
// hold the complete file.
void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    std::memcpy(out, reader->bytes->data() + reader->position, count);
    reader->position += count;
}

// libpng delivers the file in pieces, in order, so appending them rebuilds it.
void writeToMemory(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// A 1024 × 1024 picture like game art: flat areas, gradients and some noise, written by libpng
// with its default compression and adaptive filters.
std::vector<uint8_t> encodeSample(int colourType) {
    const int size = 1024;
    const int channels = colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                         : colourType == PNG_COLOR_TYPE_RGB     ? 3
                                                                : 1;
    std::mt19937 random(5);
    std::vector<uint8_t> pixels(static_cast<std::size_t>(size) * size * channels);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            for (int c = 0; c < channels; ++c) {
                // Blocks of 64 pixels, a slow gradient that differs per channel, and noise on
                // about one sample in eight. At x = 64, y = 0, c = 0 this gives 60 + 4 = 64 before
                // noise. Sums above 255 wrap in the cast to a byte below.
                int value =
                    ((x / 64 + y / 64) % 3) * 60 + (x + y * c) / 16 + (random() % 8 == 0 ? random() % 32 : 0);
                // Palette samples are indices and must stay below the 64 entries set further down,
                // hence the modulo: x = 100, y = 40 gives 3 + 2 = 5.
                if (colourType == PNG_COLOR_TYPE_PALETTE) {
                    value = (x / 32 + y / 16) % 64;
                }
                pixels[(static_cast<std::size_t>(y) * size + x) * channels + c] = static_cast<uint8_t>(value);
            }
        }
    }
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, writeToMemory, nullptr);
    png_set_IHDR(png, info, size, size, 8, colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[64];
        for (int i = 0; i < 64; ++i) {
            palette[i] = {static_cast<png_byte>(i * 4), static_cast<png_byte>(255 - i * 3),
                          static_cast<png_byte>(i * 2)};
        }
        // Has to come before png_write_info, which writes the palette ahead of the image data.
        png_set_PLTE(png, info, palette, 64);
    }
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) {
        png_write_row(png, pixels.data() + static_cast<std::size_t>(y) * size * channels);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

const char* kindName(int colourType) {
    return colourType == PNG_COLOR_TYPE_RGB_ALPHA ? "rgba"
           : colourType == PNG_COLOR_TYPE_RGB     ? "rgb"
                                                  : "palette";
}

void pngOurs(benchmark::State& state) {
    const auto file = encodeSample(static_cast<int>(state.range(0)));
    state.SetLabel(kindName(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        const j2me::sys::Result<j2me::PngPicture> picture = j2me::decodePng(file);
        if (!picture) {
            state.SkipWithError("decode failed");
            break;
        }
        benchmark::DoNotOptimize(picture->pixels.data());
    }
    // The pixel count repeats encodeSample's size of 1024, so the two must change together.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1024 * 1024);
}

// libpng decoding to the same 8-bit RGBA the game uses.
void pngLibpng(benchmark::State& state) {
    const auto file = encodeSample(static_cast<int>(state.range(0)));
    state.SetLabel(kindName(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        MemoryReader reader{&file};
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_read_fn(png, &reader, readFromMemory);
        png_read_info(png, info);
        // Turns palette indices into RGB. The alpha filler below then brings RGB and palette files
        // to four bytes per pixel; RGBA files already have them.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        // Applies the transformations requested above to the info struct; it must follow them and
        // precede the reading of rows.
        png_read_update_info(png, info);
        const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
        std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * height);
        std::vector<png_bytep> rows(height);
        for (png_uint_32 y = 0; y < height; ++y) {
            // Rows point straight into the pixel vector, without a copy. This holds only because
            // each output pixel is four bytes, the size of a uint32_t.
            rows[y] = reinterpret_cast<png_bytep>(pixels.data() + static_cast<std::size_t>(y) * width);
        }
        png_read_image(png, rows.data());
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1024 * 1024);
}

BENCHMARK(pngOurs)
    ->Arg(PNG_COLOR_TYPE_RGB_ALPHA)
    ->Arg(PNG_COLOR_TYPE_RGB)
    ->Arg(PNG_COLOR_TYPE_PALETTE)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(pngLibpng)
    ->Arg(PNG_COLOR_TYPE_RGB_ALPHA)
    ->Arg(PNG_COLOR_TYPE_RGB)
    ->Arg(PNG_COLOR_TYPE_PALETTE)
    ->Unit(benchmark::kMillisecond);

} // namespace
