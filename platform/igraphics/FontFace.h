#pragma once

#include <memory>
#include <vector>

typedef struct _cairo_font_face cairo_font_face_t;

namespace iplug::igraphics
{

// A TrueType font made usable for drawing: FreeType reads the file's bytes, cairo draws with it.
// Holds one reference to the cairo face, which keeps the FreeType face and the bytes alive for as
// long as cairo still uses them.
class FontFace
{
public:
  // nullptr when the bytes are not a font FreeType can read.
  static std::unique_ptr<FontFace> Create(std::vector<unsigned char> bytes);

  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  cairo_font_face_t* GetCairoFace() const { return mFace; }
  // The height of a line (ascent plus descent) in ems, from the font's own metrics.
  double LineHeightPerEm() const { return mLineHeightPerEm; }

private:
  FontFace(cairo_font_face_t* face, double lineHeightPerEm) : mFace(face), mLineHeightPerEm(lineHeightPerEm)
  {
  }

  cairo_font_face_t* mFace;
  double mLineHeightPerEm;
};

} // namespace iplug::igraphics
