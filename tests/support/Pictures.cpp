/*
 * Paints differing pixels white and dims matching ones: shifting by 2 quarters each channel, and
 * the mask drops bits from the neighbouring channel (0xFF becomes 0x3F).
 */
#include "tests/support/Pictures.h"

namespace testsupport {

Picture differencePicture(const Picture& expected, const Picture& actual) {
    Picture difference = expected;
    for (std::size_t i = 0; i < difference.pixels.size(); ++i) {
        const bool same = i < actual.pixels.size() && actual.pixels[i] == expected.pixels[i];
        difference.pixels[i] = same ? 0xFF000000u | (expected.pixels[i] >> 2 & 0x3F3F3F) : 0xFFFFFFFFu;
    }
    return difference;
}

} // namespace testsupport
