#pragma once
// Text tables: a 16-bit count, then per text a 16-bit length and the text's bytes in UTF-8 of one
// to three bytes per character (the game decodes no four-byte forms).

#include "tools/datakit/Bytes.h"
#include "tools/datakit/Errors.h"

#include <string>
#include <vector>

namespace datakit {

// `texts` are UTF-8; a character beyond U+FFFF or a malformed sequence is refused.
Result<Bytes> encodeTextTable(const std::vector<std::string>& texts);

// The UTF-16 code units of a UTF-8 text (characters up to U+FFFF).
Result<std::u16string> utf16Of(const std::string& utf8);

} // namespace datakit
