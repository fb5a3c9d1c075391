/*
 * Serves the resources built into the module to the graphics layer and loads the editor's
 * pictures. When a load fails, an empty picture stands in, sized from a table of stored
 * double-resolution sizes that LoadEditorBitmap halves.
 */
#include "editor/EditorResources.h"

#include "igraphics/IGraphics.h"
#include "resources/ResourceTable.h"

#include <cstring>

namespace
{
// The pictures' stored double-resolution sizes, in pixels.
struct PictureSize
{
  const char* name;
  int width;
  int height;
};

constexpr PictureSize kPictureSizes[] = {
  {"Background.png", 1040, 600},  {"AttnMeter.png", 704, 2222}, {"PeakMeter.png", 704, 2222},
  {"PeakResetBtn.png", 875, 106}, {"SmallBtn.png", 36, 72},     {"SmallKnob.png", 96, 9600},
  {"Knob.png", 130, 13800},       {"RevKnob.png", 130, 13800},  {"Btn.png", 50, 100},
  {"X2Btn.png", 34, 68},          {"ABBtn.png", 34, 68},        {"OutSlider.png", 96, 30},
  {"OutSliderBkg.png", 96, 156},
};
// Each stored size is divided by this: Knob.png's 130 by 13800 pixels gives a 65 by 6900 empty
// picture.
constexpr int kStoredScale = 2;
} // namespace

iplug::igraphics::ResourceBytes FindEditorResource(const char* name, const char* type)
{
  const EmbeddedResource* resource = FindEmbeddedResource(name, type);
  // An unknown name or type gives a default-constructed result rather than a null pointer.
  if (resource == nullptr)
    return {};
  return {resource->data, resource->size};
}

iplug::igraphics::IBitmap LoadEditorBitmap(iplug::igraphics::IGraphics& graphics, const char* name, int nStates)
{
  iplug::igraphics::IBitmap bitmap = graphics.LoadBitmap(name, nStates, false, 0);
  if (bitmap.IsValid())
    return bitmap;
  for (const PictureSize& size : kPictureSizes)
    if (std::strcmp(size.name, name) == 0)
      return graphics.MakeEmptyBitmap(name, size.width / kStoredScale, size.height / kStoredScale, nStates, false);
  // A name missing from the table still gets an empty picture, of zero width and height.
  return graphics.MakeEmptyBitmap(name, 0, 0, nStates, false);
}
