#include "runtime/lang/Streams.h"

#include "runtime/lang/Exceptions.h"

#include <algorithm>
#include <cstring>

namespace j2me {

namespace {
void checkRange(const Arr<int8_t>& b, int32_t off, int32_t len) {
    if (!b) {
        throwNullPointer();
    }
    if (off < 0 || len < 0 || int64_t{off} + len > b->length) {
        throwArrayIndex(off, b->length);
    }
}
} // namespace

ByteArrayInputStream::ByteArrayInputStream(Arr<int8_t> bytes) : buf(std::move(bytes)) {
    count = buf->length;
}

// The window is not checked against the array here: its end wraps as a Java int would (an end past
// the largest int reads as negative, so the stream is empty), and a negative offset fails on the
// first read, as indexing the array before its start does.
ByteArrayInputStream::ByteArrayInputStream(Arr<int8_t> bytes, int32_t offset, int32_t length)
    : buf(std::move(bytes)), pos(offset), markPosition(offset) {
    if (!buf) {
        throwNullPointer();
    }
    count = std::min(iadd(offset, length), buf->length);
}

int32_t ByteArrayInputStream::read() {
    if (pos >= count) {
        return -1;
    }
    int32_t at = pos++;
    return static_cast<uint8_t>(buf->at(at));
}

int32_t ByteArrayInputStream::read(Arr<int8_t> b, int32_t off, int32_t len) {
    checkRange(b, off, len);
    if (pos >= count) {
        return -1;
    }
    int32_t n = std::min(available(), len);
    if (n <= 0) {
        return 0;
    }
    if (pos < 0) {
        throwArrayIndex(n, buf->length);
    }
    std::memcpy(b->data() + off, buf->data() + pos, static_cast<std::size_t>(n));
    pos += n;
    return n;
}

int64_t ByteArrayInputStream::skip(int64_t n) {
    int64_t k = std::clamp<int64_t>(n, 0, std::max(0, available()));
    pos = iadd(pos, static_cast<int32_t>(k));
    return k;
}

int32_t DataInputStream::readByteOrEnd() {
    int32_t value = in->read();
    if (value < 0) {
        throwEndOfFile();
    }
    return value;
}

int8_t DataInputStream::readByte() {
    return static_cast<int8_t>(readByteOrEnd());
}

int16_t DataInputStream::readShort() {
    return static_cast<int16_t>(readUnsignedShort());
}

int32_t DataInputStream::readUnsignedShort() {
    int32_t high = readByteOrEnd();
    int32_t low = readByteOrEnd();
    return (high << 8) | low;
}

int32_t DataInputStream::readInt() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<uint32_t>(readByteOrEnd());
    }
    return static_cast<int32_t>(value);
}

void DataInputStream::readFully(Arr<int8_t> b) {
    if (!b) {
        throwNullPointer();
    }
    readFully(b, 0, b->length);
}

void DataInputStream::readFully(Arr<int8_t> b, int32_t off, int32_t len) {
    checkRange(b, off, len);
    for (int32_t i = 0; i < len; ++i) {
        b->data()[off + i] = static_cast<int8_t>(readByteOrEnd());
    }
}

} // namespace j2me
