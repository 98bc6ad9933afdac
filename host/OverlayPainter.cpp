/*
 * Turns UTF-8 text into a small ARGB picture of wrapped lines. paint decodes the text to UTF-16,
 * wraps it by measured width, sizes the picture to the widest line and then draws line by line.
 * Measuring and drawing both go through the glyph cache, so a character is rasterised once, at its
 * first use, and the widths used for wrapping match the pen steps used for drawing. Everything is
 * clipped at the right and bottom edges of the area.
 */
#include "host/OverlayPainter.h"

#include <algorithm>

namespace j2mehost {

namespace {

constexpr char16_t replacementCharacter = 0xFFFD;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the sequence a lead byte begins and the bits it carries; 0 for a byte that
// cannot begin one.
int sequenceLength(unsigned char lead, uint32_t& bits) {
    if (lead < 0x80) {
        bits = lead;
        return 1;
    }
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so they are refused here.
    if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) {
        bits = lead & 0x1F;
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        bits = lead & 0x0F;
        return 3;
    }
    // Lead bytes above 0xF4 would encode values past U+10FFFF.
    if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) {
        bits = lead & 0x07;
        return 4;
    }
    return 0;
}

// Needs a length from 1 to 4, which indexes the smallest value that truly needs that many bytes.
// The bytes E0 80 80 decode to 0, below 0x800, and are refused; so are surrogate values, which are
// not characters.
bool isOverlongOrOutOfRange(uint32_t code, int length) {
    static constexpr uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    return code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF);
}

void appendCodePoint(std::u16string& out, uint32_t code) {
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
        return;
    }
    // Splits the 20 bits left after the subtraction into two surrogates: U+1F600 leaves 0xF600,
    // whose upper part 0x3D gives 0xD83D and whose lower part 0x200 gives 0xDE00.
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

// Only the plain space breaks lines; tabs and no-break spaces count as parts of a word.
bool isBreakBlank(char16_t c) {
    return c == u' ';
}

// Appends the lines of one paragraph (text without line feeds). Blanks before the first word
// stay on the first line, as the system's text drawing shows them.
void wrapParagraph(std::u16string_view paragraph, int32_t maxWidth,
                   const std::function<int32_t(std::u16string_view)>& width,
                   std::vector<std::u16string>& lines) {
    std::size_t lineStart = 0;
    std::size_t lineEnd = 0; // the end of the last word on the current line
    bool lineHasWord = false;
    std::size_t position = 0;
    while (true) {
        std::size_t wordStart = position;
        while (wordStart < paragraph.size() && isBreakBlank(paragraph[wordStart])) {
            ++wordStart;
        }
        if (wordStart == paragraph.size()) {
            break;
        }
        std::size_t wordEnd = wordStart;
        while (wordEnd < paragraph.size() && !isBreakBlank(paragraph[wordEnd])) {
            ++wordEnd;
        }
        // Measures from the line's start to this word's end, inner blanks included. A word is not
        // moved when the line has none yet, so an overlong word causes no empty line before it.
        // With characters 1 wide and maxWidth 5, "ab cd ef" keeps "ab cd" (5) and moves "ef",
        // since the whole would be 8.
        if (lineHasWord && width(paragraph.substr(lineStart, wordEnd - lineStart)) > maxWidth) {
            // Cutting at lineEnd drops the blanks before the moved word.
            lines.emplace_back(paragraph.substr(lineStart, lineEnd - lineStart));
            lineStart = wordStart;
        }
        lineHasWord = true;
        lineEnd = wordEnd;
        position = wordEnd;
    }
    // An empty or blank-only paragraph still yields one empty line, which keeps its height in the
    // picture.
    lines.emplace_back(lineHasWord ? paragraph.substr(lineStart, lineEnd - lineStart)
                                   : std::u16string_view());
}

} // namespace

std::u16string utf16FromUtf8(std::string_view text) {
    std::u16string out;
    // Enough for any input: no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        uint32_t code = 0;
        const int length = sequenceLength(static_cast<unsigned char>(text[i]), code);
        // The length is checked against the end of the text before any following byte is read.
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = isContinuation(byte);
            code = (code << 6) | (byte & 0x3F);
        }
        // A length of 0 makes valid false, so the range check is skipped and never sees it.
        if (!valid || isOverlongOrOutOfRange(code, length)) {
            out.push_back(replacementCharacter);
            // Only one byte is skipped, so decoding resumes at the very next one: E2 82 41 gives
            // U+FFFD twice and then "A".
            ++i;
            continue;
        }
        appendCodePoint(out, code);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::vector<std::u16string> wrapText(std::u16string_view text, int32_t maxWidth,
                                     const std::function<int32_t(std::u16string_view)>& width) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t feed = text.find(u'\n', start);
        // The last paragraph may be empty: "a\n" gives two lines, "a" and an empty one.
        std::u16string_view paragraph =
            text.substr(start, feed == std::u16string_view::npos ? text.npos : feed - start);
        // Drops the carriage return of a CR LF pair so it is neither measured nor drawn.
        if (!paragraph.empty() && paragraph.back() == u'\r') {
            paragraph.remove_suffix(1);
        }
        wrapParagraph(paragraph, maxWidth, width, lines);
        if (feed == std::u16string_view::npos) {
            break;
        }
        start = feed + 1;
    }
    return lines;
}

OverlayPainter::OverlayPainter(std::unique_ptr<j2me::GlyphFace> face) : face_(std::move(face)) {
    // The face draws one character into a canvas three em heights wide and two high, as the
    // runtime's fonts do; ink beyond it is cut off.
    canvas_.resize(static_cast<std::size_t>(3 * overlayEmHeight * 2 * overlayEmHeight));
}

// Returns a cached glyph, rasterising it at the first request. The reference stays valid while
// other glyphs are added, because inserting into a std::map does not move its elements.
const OverlayPainter::Glyph& OverlayPainter::glyph(char16_t c) {
    auto found = glyphs_.find(c);
    if (found != glyphs_.end()) {
        return found->second;
    }
    const int32_t canvasWidth = 3 * overlayEmHeight;
    const int32_t canvasHeight = 2 * overlayEmHeight;
    const int32_t height = std::max(face_->height(), 0);
    Glyph made;
    made.advance = std::clamp(face_->measure(c), 0, canvasWidth);
    // The columns past the advance keep what overhangs it.
    made.maskWidth = std::min(made.advance + height / 2 + 1, canvasWidth);
    // The canvas is shared by all characters, so the ink of the previous one must be cleared
    // first.
    std::fill(canvas_.begin(), canvas_.end(), uint8_t{0});
    face_->draw(c, canvas_.data(), canvasWidth, canvasHeight);
    made.mask.assign(static_cast<std::size_t>(height) * static_cast<std::size_t>(made.maskWidth), 0);
    // Rows of the mask below the canvas stay 0 when the face is taller than the canvas.
    for (int32_t y = 0; y < std::min(height, canvasHeight); ++y) {
        for (int32_t x = 0; x < made.maskWidth; ++x) {
            // Grey levels become plain on or off at the middle, so the letters have hard edges.
            made.mask[static_cast<std::size_t>(y * made.maskWidth + x)] =
                canvas_[static_cast<std::size_t>(y * canvasWidth + x)] > 127 ? 1 : 0;
        }
    }
    return glyphs_.emplace(c, std::move(made)).first->second;
}

int32_t OverlayPainter::textWidth(std::u16string_view text) {
    int32_t width = 0;
    for (char16_t c : text) {
        width += glyph(c).advance;
    }
    return width;
}

// Fills the band first and then inks the letters over it; the other order would erase them. Ink
// that overhangs the last advance lands beside the band, on transparent pixels.
void OverlayPainter::drawLine(OverlayPicture& picture, std::u16string_view line, int32_t top) {
    const int32_t height = lineHeight();
    const int32_t bandWidth = std::min(textWidth(line), picture.width);
    const int32_t bottom = std::min(top + height, picture.height);
    for (int32_t y = top; y < bottom; ++y) {
        std::fill_n(picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * picture.width, bandWidth,
                    overlayBackground);
    }
    int32_t pen = 0;
    for (char16_t c : line) {
        const Glyph& g = glyph(c);
        for (int32_t row = 0; row < height && top + row < picture.height; ++row) {
            for (int32_t column = 0; column < g.maskWidth && pen + column < picture.width; ++column) {
                if (g.mask[static_cast<std::size_t>(row * g.maskWidth + column)] != 0) {
                    picture.pixels[static_cast<std::size_t>((top + row) * picture.width + pen + column)] =
                        overlayTextColour;
                }
            }
        }
        pen += g.advance;
        // Advances are never negative, so once the pen passes the right edge no later character
        // could show.
        if (pen >= picture.width) {
            break;
        }
    }
}

OverlayPicture OverlayPainter::paint(std::string_view utf8Text, int32_t areaWidth, int32_t areaHeight) {
    OverlayPicture picture;
    if (utf8Text.empty() || areaWidth <= 0 || areaHeight <= 0) {
        return picture;
    }
    // The lines are copies, so they outlive the temporary UTF-16 string they were cut from.
    const std::vector<std::u16string> lines = wrapText(
        utf16FromUtf8(utf8Text), areaWidth, [this](std::u16string_view text) { return textWidth(text); });
    const int32_t height = lineHeight();
    int32_t widest = 0;
    for (const std::u16string& line : lines) {
        widest = std::max(widest, textWidth(line));
    }
    // Room for ink that overhangs the last advance of the widest line.
    picture.width = std::min(widest + height / 2 + 1, areaWidth);
    picture.height = std::min(height * static_cast<int32_t>(lines.size()), areaHeight);
    // A face that reports no height ends here, before an empty picture is filled.
    if (picture.width <= 0 || picture.height <= 0) {
        return OverlayPicture{};
    }
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height),
                          overlayClear);
    // Stops at the first line that would start below the picture. With a line height of 16 and an
    // area 40 high, lines start at 0, 16 and 32, and the third shows only 8 rows.
    for (std::size_t i = 0; i < lines.size() && static_cast<int32_t>(i) * height < picture.height; ++i) {
        drawLine(picture, lines[i], static_cast<int32_t>(i) * height);
    }
    return picture;
}

} // namespace j2mehost
