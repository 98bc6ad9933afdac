#include "game/GameDigest.h"

#include "runtime/lang/Digest.h"

namespace j2me {

uint64_t takeGameDigest(std::vector<std::string>* lines) {
    DigestContext context;
    context.lines = lines;
    return context.hash;
}

} // namespace j2me
