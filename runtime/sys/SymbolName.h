#pragma once
// Turns a linker's symbol name into the name a stack trace shows: demangled, without its parameter
// list. Shared by the POSIX and the Windows stack walkers, which find the symbols their own way.

#include <string>

namespace j2me::sys {

// "_ZN2ns1fEiPKc" and "ns::f(int, char const*) const" both become "ns::f"; a name that is not
// mangled keeps its text up to its parameter list; null or empty gives an empty name.
std::string readableSymbolName(const char* symbol);

} // namespace j2me::sys
