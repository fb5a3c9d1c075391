/*
 * Loads a font file through FreeType into a cairo font face, or falls back to cairo's "sans-serif"
 * selection, and sets and measures text in it. The constructor leaves mFace null on any failure
 * but keeps mLibrary once the library has started. DrawText and InkRight both pick the face
 * through Select, so they work either way. The destructor's order matters: the cairo face is
 * released, cairo's static data is reset so that cached faces let go of the FreeType face,
 * fontconfig is shut down, and the FreeType library is freed last.
 */
#include "Typeface.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
// cairo identifies user data by this key's address, not its value; the key ties the FT_Face to the
// cairo face that wraps it.
const cairo_user_data_key_t kFaceKey{};

// cairo calls this when the cairo face is finally destroyed, which frees the FreeType face it
// wraps.
void DoneFace(void* face)
{
  FT_Done_Face(static_cast<FT_Face>(face));
}
} // namespace

Typeface::Typeface(const std::string& fontPath)
{
  if (fontPath.empty())
    return;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0)
    return;
  mLibrary = library;
  FT_Face face = nullptr;
  // If the face fails to load, mLibrary stays set and the destructor frees it.
  if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0)
    return;
  cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, 0);
  // cairo may keep the face in its caches after we let go of it; the FreeType face goes with it.
  if (cairo_font_face_set_user_data(cairoFace, &kFaceKey, face, DoneFace) != CAIRO_STATUS_SUCCESS)
  {
    // The face was never attached to the cairo face, so destroying the cairo face does not free
    // it; it is freed here by hand.
    cairo_font_face_destroy(cairoFace);
    FT_Done_Face(face);
    return;
  }
  mFace = cairoFace;
}

Typeface::~Typeface()
{
  if (mFace)
    cairo_font_face_destroy(mFace);
  // Empty cairo's font caches, so that the FreeType face is released before its library, then let
  // fontconfig, which cairo used to find the default face, release what it holds.
  cairo_debug_reset_static_data();
  FcFini();
  if (mLibrary)
    FT_Done_FreeType(static_cast<FT_Library>(mLibrary));
}

void Typeface::Select(cairo_t* cr, double size) const
{
  if (mFace)
    cairo_set_font_face(cr, mFace);
  else
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

void Typeface::DrawText(cairo_t* cr, const char* text, double size, double x, double yMiddle, Align align,
                        double tracking, double embolden) const
{
  cairo_save(cr);
  Select(cr, size);
  cairo_text_extents_t capital;
  cairo_text_extents(cr, "H", &capital);
  cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  // Glyphs are positioned from the origin (0, 0); length -1 reads the text up to its terminating
  // NUL.
  if (cairo_scaled_font_text_to_glyphs(font, 0, 0, text, -1, &glyphs, &count, nullptr, nullptr, nullptr) !=
      CAIRO_STATUS_SUCCESS)
  {
    cairo_restore(cr);
    return;
  }
  // Glyph i moves right by tracking * i, so each gap grows by tracking; with 0.5, the third glyph
  // shifts 1.0.
  for (int i = 0; i < count; ++i)
    glyphs[i].x += tracking * i;
  cairo_text_extents_t extents;
  cairo_glyph_extents(cr, glyphs, count, &extents);
  double left = x;
  // Alignment uses the advance of the tracked run, not its ink, so centred labels centre on their
  // advance.
  if (align == Align::Centre)
    left = x - extents.x_advance / 2.0;
  else if (align == Align::Right)
    left = x - extents.x_advance;
  // y_bearing of "H" is negative; for example, y_bearing -7 and height 7 put the capitals' middle
  // 3.5 above the baseline, so the baseline is yMiddle + 3.5.
  const double baseline = yMiddle - (capital.y_bearing + capital.height / 2.0);
  cairo_translate(cr, left, baseline);
  // Half of the 2*embolden stroke lies outside the filled outline, which thickens each side by
  // embolden; round joins keep corners from spiking.
  if (embolden > 0.0)
  {
    cairo_glyph_path(cr, glyphs, count);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 2.0 * embolden);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
  else
  {
    cairo_show_glyphs(cr, glyphs, count);
  }
  cairo_glyph_free(glyphs);
  // The restore undoes the font, translation, line width and join set above.
  cairo_restore(cr);
}

double Typeface::InkRight(const char* text, double lineHeight) const
{
  // The 1x1 surface only provides a context for measuring; nothing is drawn on it.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(surface);
  cairo_font_options_t* options = cairo_font_options_create();
  // Hinting is off so the metrics are unrounded.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  // The line's height per em, measured at a large size where rounding does not matter.
  constexpr double kProbeSize = 100.0;
  Select(cr, kProbeSize);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  const double linePerEm = (font.ascent + font.descent) / kProbeSize;
  // For example, ascent plus descent of 120 at size 100 gives 1.2 per em, so a lineHeight of 12
  // sets size 10; with zero metrics, lineHeight itself is used as the size.
  cairo_set_font_size(cr, linePerEm > 0 ? lineHeight / linePerEm : lineHeight);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text, &extents);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  // x_bearing plus width is the rightmost ink measured from the origin.
  return extents.x_bearing + extents.width;
}
