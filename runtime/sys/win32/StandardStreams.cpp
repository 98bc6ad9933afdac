// Standard input, output and error carry bytes unchanged (no "\r\n" for "\n"), so that what a
// program prints is byte for byte what it prints on the other systems. Every program linking the
// system layer pulls this object in (the linker is told to keep the symbol below), and its
// initialiser switches the streams before main runs.

#include <cstdio>
#include <fcntl.h>
#include <io.h>

extern "C" {
extern const int vpBinaryStandardStreams;
const int vpBinaryStandardStreams = [] {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    return 1;
}();
}
