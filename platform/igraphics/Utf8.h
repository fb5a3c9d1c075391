#pragma once

#include <string>
#include <string_view>

namespace iplug::igraphics
{

// UTF-8, the encoding of every text the graphics layer takes and gives.

// Appends code point c, encoded.
void AppendUtf8(std::string& out, char32_t c);
// The code points of text; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

} // namespace iplug::igraphics
