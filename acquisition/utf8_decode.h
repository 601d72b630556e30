#pragma once
// Decoding of received bytes as UTF-8 where a bad byte costs only itself.
#include <string>
#include <string_view>

namespace brenvix {

// `bytes` with every byte that is not part of a valid UTF-8 sequence removed: stray continuation
// bytes, truncated or overlong sequences, encoded surrogates, sequences beyond U+10FFFF and the
// bytes C0, C1, F5-FF. Everything else, control characters, NUL, CR and LF included, is kept as is,
// so the result is the same as decoding with errors ignored. Pure and thread-safe.
std::string decode_utf8_dropping_invalid(std::string_view bytes);

}  // namespace brenvix
