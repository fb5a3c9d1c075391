#pragma once

#include <cstddef>

// The editor's pictures and font, built into the module so that it needs no files beside it.
// Each picture is stored once, at double resolution, under its "@2x" file name with the type "PNG"
// (e.g. "Knob@2x.png"); the font, when the build had it, as "Poppins-Medium.ttf" with the type "TTF".
// The table is constant data that lives as long as the module; every call here may run on any thread.
struct EmbeddedResource
{
  const char* name;          // file name as built, e.g. "Knob@2x.png"
  const char* type;          // upper-case file extension without the dot: "PNG" or "TTF"
  const unsigned char* data; // the file's bytes
  size_t size;               // in bytes
};

// The resource called name of the given type, or nullptr if there is none. Both are compared without
// regard to ASCII case ("KNOB@2X.PNG" and "PNG" find "Knob@2x.png"); a null argument finds nothing.
const EmbeddedResource* FindEmbeddedResource(const char* name, const char* type);

// The absolute path of the build folder the embedded files were made in, without a trailing slash:
// the same files under the same names, for finding them as files when a resource is not embedded.
const char* EmbeddedResourceDirectory();
