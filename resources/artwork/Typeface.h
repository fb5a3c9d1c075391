#pragma once

#include <cairo.h>

#include <string>

// The face the artwork's texts are set in: the editor's own font file when it is there, so that the
// panel's labels match the texts the editor draws at run time, else cairo's default sans face. The
// pictures are then still complete, only set in another face.
class Typeface
{
public:
  enum class Align
  {
    Left,
    Centre,
    Right
  };

  // fontPath may be empty or name a missing or unreadable file; the default face is used then.
  explicit Typeface(const std::string& fontPath);
  ~Typeface();

  Typeface(const Typeface&) = delete;
  Typeface& operator=(const Typeface&) = delete;

  // True when the font file was loaded.
  bool IsFromFile() const { return mFace != nullptr; }

  // Draws text with the current source at size points, x being its left edge, centre or right edge,
  // and its capital letters centred on yMiddle, so labels of one row line up whatever their letters.
  // tracking adds that many points between letters; embolden thickens every stroke by that many points on
  // each side, for small captions that must still read when the editor is drawn at its smallest scale.
  void DrawText(cairo_t* cr, const char* text, double size, double x, double yMiddle, Align align,
                double tracking = 0.0, double embolden = 0.0) const;

  // Where text ends, its last ink, from its origin, set as the editor sets it: lineHeight is the height of
  // the text's line (ascent plus descent), not the em, and advances are not rounded to pixels.
  double InkRight(const char* text, double lineHeight) const;

private:
  void Select(cairo_t* cr, double size) const;

  void* mLibrary = nullptr; // FT_Library, kept opaque so that users need no FreeType headers
  cairo_font_face_t* mFace = nullptr;
};
