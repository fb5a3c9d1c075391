#include "igraphics/FontFace.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

namespace iplug::igraphics
{

namespace
{
// One FreeType library for the process, made on first use and kept: cairo may still hold faces made
// from it after every context is gone.
FT_Library GetFreeType()
{
  static FT_Library library = nullptr;
  static std::once_flag once;
  std::call_once(once, [] {
    if (FT_Init_FreeType(&library) != 0)
      library = nullptr;
  });
  return library;
}

// What the cairo face keeps alive: the FreeType face and the file bytes it reads from.
struct FaceData
{
  std::vector<unsigned char> bytes;
  FT_Face face = nullptr;
};

const cairo_user_data_key_t kFaceDataKey{};

void DestroyFaceData(void* p)
{
  auto* data = static_cast<FaceData*>(p);
  FT_Done_Face(data->face);
  delete data;
}
} // namespace

std::unique_ptr<FontFace> FontFace::Create(std::vector<unsigned char> bytes)
{
  FT_Library library = GetFreeType();
  if (library == nullptr || bytes.empty())
    return nullptr;
  auto data = std::make_unique<FaceData>();
  data->bytes = std::move(bytes);
  if (FT_New_Memory_Face(library, data->bytes.data(), static_cast<FT_Long>(data->bytes.size()), 0, &data->face) != 0)
    return nullptr;

  cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(data->face, 0);
  if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS ||
      cairo_font_face_set_user_data(face, &kFaceDataKey, data.get(), DestroyFaceData) != CAIRO_STATUS_SUCCESS)
  {
    cairo_font_face_destroy(face);
    FT_Done_Face(data->face);
    return nullptr;
  }
  const FT_Face ft = data->face;
  const double line =
      ft->units_per_EM > 0 ? static_cast<double>(ft->ascender - ft->descender) / ft->units_per_EM : 0.0;
  data.release(); // now owned by the cairo face
  return std::unique_ptr<FontFace>(new FontFace(face, line > 0.0 ? line : 1.0));
}

FontFace::~FontFace() { cairo_font_face_destroy(mFace); }

} // namespace iplug::igraphics
