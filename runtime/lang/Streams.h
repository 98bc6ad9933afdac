/*
 * Reads bytes and big-endian numbers from memory. ByteArrayInputStream serves the part of its
 * array between pos and count, and DataInputStream builds wider values from the single-byte reads
 * of the stream it wraps. The wrapper keeps no position of its own, so reading the inner stream
 * directly also moves the wrapper on.
 */
#pragma once
// The CLDC input streams the game reads its resources through, and PrintStream.

#include "runtime/lang/Object.h"

namespace j2me {

class InputStream : public Object {
public:
    virtual int32_t read(Arr<int8_t> b, int32_t off, int32_t len) = 0;
    virtual int32_t read() = 0;
    virtual int64_t skip(int64_t n) = 0;
    virtual int32_t available() = 0;
    virtual void close() = 0;
    virtual void reset() = 0;
    virtual void mark(int32_t readLimit) = 0;
};

class ByteArrayInputStream final : public InputStream {
public:
    explicit ByteArrayInputStream(Arr<int8_t> bytes);
    ByteArrayInputStream(Arr<int8_t> bytes, int32_t offset, int32_t length);

    int32_t read(Arr<int8_t> b, int32_t off, int32_t len) override;
    int32_t read() override;
    int64_t skip(int64_t n) override;
    int32_t available() override { return isub(count, pos); }
    void close() override {}
    void reset() override { pos = markPosition; }
    void mark(int32_t) override { markPosition = pos; }

    Arr<int8_t> buf;
    int32_t pos = 0;
    int32_t markPosition = 0;
    // End of the window as an index into buf, not a number of bytes: offset 4 and length 10 over 8
    // bytes give 8.
    int32_t count = 0;
};

class DataInputStream final : public InputStream {
public:
    explicit DataInputStream(Ref<InputStream> source) : in(std::move(source)) {}

    int32_t read(Arr<int8_t> b, int32_t off, int32_t len) override {
        return in->read(std::move(b), off, len);
    }
    int32_t read() override { return in->read(); }
    int64_t skip(int64_t n) override { return in->skip(n); }
    int32_t available() override { return in->available(); }
    void close() override { in->close(); }
    // The stream underneath keeps its position: a DataInputStream cannot rewind.
    void reset() override {}
    void mark(int32_t) override {}

    int8_t readByte();
    int16_t readShort();
    int32_t readUnsignedShort();
    int32_t readInt();
    void readFully(Arr<int8_t> b);
    // Copies byte by byte, so if the stream ends early, the bytes already read stay in b when the
    // exception leaves.
    void readFully(Arr<int8_t> b, int32_t off, int32_t len);

    Ref<InputStream> in;

private:
    // Turns the negative end marker into an end-of-file exception, so the multi-byte reads need no
    // check of their own.
    int32_t readByteOrEnd();
};

class PrintStream final : public Object {};

} // namespace j2me
