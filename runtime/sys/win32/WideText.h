#pragma once
// The bridge between the runtime's UTF-8 paths and the UTF-16 the Windows calls take.

#include <string>

namespace j2me::sys {

// The UTF-16 form of a UTF-8 string; malformed bytes become U+FFFD, as the system converts them.
std::wstring widen(const std::string& utf8);
// The UTF-8 form of a UTF-16 string.
std::string narrow(const std::wstring& utf16);

} // namespace j2me::sys
