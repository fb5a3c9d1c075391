/*
 * Finds a resource in the build-generated table by a linear scan, where the first entry matching
 * both name and type wins. Also returns the directory fixed at build time.
 */
#include "resources/ResourceTable.h"

#include "resources/EmbeddedResourceData.h"

namespace
{
char LowerAscii(char c)
{
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Locale-independent, unlike strcasecmp: names are file names, compared as ASCII.
bool EqualIgnoringCase(const char* a, const char* b)
{
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
  {
    if (LowerAscii(*a) != LowerAscii(*b))
      return false;
  }
  // The strings are equal only if both end together, so "png" does not match "pngx".
  return *a == *b;
}
} // namespace

const EmbeddedResource* FindEmbeddedResource(const char* name, const char* type)
{
  if (name == nullptr || type == nullptr)
    return nullptr;
  for (size_t i = 0; i < kEmbeddedResourceCount; ++i)
  {
    const EmbeddedResource& resource = kEmbeddedResources[i];
    if (EqualIgnoringCase(resource.name, name) && EqualIgnoringCase(resource.type, type))
      return &resource;
  }
  return nullptr;
}

const char* EmbeddedResourceDirectory()
{
  return QUENDALE_RESOURCE_DIR;
}
