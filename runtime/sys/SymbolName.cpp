#include "runtime/sys/SymbolName.h"

#include <cstdlib>
#include <cxxabi.h>

namespace j2me::sys {

namespace {

// Cuts "ns::f(int, char const*) const" down to "ns::f": the parameter list is the last balanced
// pair of parentheses, possibly followed by qualifiers.
std::string withoutParameters(std::string name) {
    std::size_t close = name.rfind(')');
    if (close == std::string::npos) {
        return name;
    }
    int depth = 0;
    for (std::size_t i = close + 1; i-- > 0;) {
        if (name[i] == ')') {
            ++depth;
        } else if (name[i] == '(' && --depth == 0) {
            return i == 0 ? name : name.substr(0, i);
        }
    }
    return name;
}

} // namespace

std::string readableSymbolName(const char* symbol) {
    if (symbol == nullptr || *symbol == '\0') {
        return {};
    }
    int status = 0;
    char* demangled = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
    if (status != 0 || demangled == nullptr) {
        return withoutParameters(symbol);
    }
    std::string name = withoutParameters(demangled);
    std::free(demangled);
    return name;
}

} // namespace j2me::sys
