#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A PNG decoded to 8-bit RGBA (an RGB file gets alpha 255), with its channel count as stored.
struct DecodedPicture
{
  int width = 0;
  int height = 0;
  int storedChannels = 0;
  std::vector<uint8_t> rgba;

  struct Pixel
  {
    uint8_t r, g, b, a;
  };

  // False (and an empty picture) if the bytes are not a decodable picture.
  bool Decode(const unsigned char* data, size_t size);
  bool DecodeFile(const std::string& path);

  Pixel At(int x, int y) const
  {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

// The picture's embedded bytes as a file would hold them; empty if not embedded.
std::vector<unsigned char> EmbeddedBytes(const std::string& name, const std::string& type);
std::vector<unsigned char> FileBytes(const std::string& path);
