/*
 * Decodes pictures with stb_image into the 8-bit RGBA fields of DecodedPicture. The bytes come
 * from memory, a file, or the embedded resource table. Both byte sources return an empty vector
 * when nothing is found, and DecodeFile treats that as failure.
 */
#include "DecodedPicture.h"

#include "resources/ResourceTable.h"

#include <stb_image.h>

#include <fstream>
#include <iterator>

bool DecodedPicture::Decode(const unsigned char* data, size_t size)
{
  *this = DecodedPicture{};
  int w = 0;
  int h = 0;
  int channels = 0;
  // Asking for 4 channels makes stb_image expand RGB to RGBA, while channels still reports the
  // count stored in the file.
  unsigned char* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (pixels == nullptr)
    return false;
  width = w;
  height = h;
  storedChannels = channels;
  // The w*h*4 bytes are copied out first because the stb_image buffer is released on the next
  // line.
  rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return true;
}

bool DecodedPicture::DecodeFile(const std::string& path)
{
  const std::vector<unsigned char> bytes = FileBytes(path);
  return !bytes.empty() && Decode(bytes.data(), bytes.size());
}

std::vector<unsigned char> EmbeddedBytes(const std::string& name, const std::string& type)
{
  const EmbeddedResource* resource = FindEmbeddedResource(name.c_str(), type.c_str());
  if (resource == nullptr)
    return {};
  return std::vector<unsigned char>(resource->data, resource->data + resource->size);
}

std::vector<unsigned char> FileBytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields an empty vector.
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
