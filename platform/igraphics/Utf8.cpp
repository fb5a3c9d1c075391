/*
 * Converts between code points and UTF-8 bytes, replacing anything undecodable with U+FFFD.
 */
#include "igraphics/Utf8.h"

namespace iplug::igraphics
{

void AppendUtf8(std::string& out, char32_t c)
{
  if (c < 0x80)
    out += static_cast<char>(c);
  else if (c < 0x800)
  {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  else if (c < 0x10000)
  {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  else
  {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::u32string DecodeUtf8(std::string_view text)
{
  std::u32string out;
  for (size_t i = 0; i < text.size();)
  {
    const auto b = static_cast<unsigned char>(text[i]);
    // Lead-byte class: 110xxxxx has one continuation byte, 1110xxxx two, 11110xxx three; a
    // continuation byte or anything else as a lead gives -1.
    const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // For multi-byte leads this rejects a sequence cut short by the end of the text; for ASCII it
    // is never true.
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1u : 0u))
    {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k <= extra; ++k)
    {
      const auto cont = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      ok = ok && (cont >> 6) == 2;
      c = (c << 6) | (cont & 0x3F);
    }
    out += ok ? c : U'\uFFFD';
    // On a bad continuation only the lead is skipped, so "\xC3(" yields U+FFFD then "(".
    i += ok ? static_cast<size_t>(extra) + 1 : 1;
  }
  return out;
}

} // namespace iplug::igraphics
