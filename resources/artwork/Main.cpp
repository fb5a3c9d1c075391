// Draws the editor's pictures into a folder, each under its double-resolution ("@2x") name.
// Usage: quendale_artwork OUTPUT_DIR [FONT_FILE]
// Without a readable font file the texts are set in cairo's default sans face.
#include "Artwork.h"

#include <cstdio>
#include <string>

namespace
{
struct Picture
{
  const char* fileName;
  int widthPx;
  int heightPx;
  int frames;
  bool opaque; // stored as RGB rather than RGBA
  void (*draw)(Canvas&, const Typeface&);
};

constexpr Picture kPictures[] = {
  {"Background@2x.png", 1040, 600, 1, false, DrawBackground},
  {"AttnMeter@2x.png", 704, 2222, 101, true, DrawAttnMeter},
  {"PeakMeter@2x.png", 704, 2222, 101, false, DrawPeakMeter},
  {"PeakResetBtn@2x.png", 875, 106, 1, false, DrawPeakResetBtn},
  {"SmallBtn@2x.png", 36, 72, 2, false, DrawSmallBtn},
  {"SmallKnob@2x.png", 96, 9600, 100, false, DrawSmallKnob},
  {"Knob@2x.png", 130, 13800, 100, false, DrawKnob},
  {"RevKnob@2x.png", 130, 13800, 100, false, DrawRevKnob},
  {"Btn@2x.png", 50, 100, 2, false, DrawBtn},
  {"X2Btn@2x.png", 34, 68, 2, false, DrawX2Btn},
  {"ABBtn@2x.png", 34, 68, 2, false, DrawABBtn},
  {"OutSlider@2x.png", 96, 30, 1, false, DrawOutSlider},
  {"OutSliderBkg@2x.png", 96, 156, 1, false, DrawOutSliderBkg},
};
} // namespace

int main(int argc, char** argv)
{
  if (argc < 2 || argc > 3)
  {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR [FONT_FILE]\n", argv[0]);
    return 2;
  }
  const std::string outputDir = argv[1];
  int failures = 0;
  {
    const Typeface type(argc == 3 ? argv[2] : "");
    if (argc == 3 && !type.IsFromFile())
      std::fprintf(stderr, "artwork: cannot load %s; using the default sans face\n", argv[2]);
    for (const Picture& picture : kPictures)
    {
      Canvas canvas(picture.widthPx, picture.heightPx, picture.frames, picture.opaque);
      picture.draw(canvas, type);
      const std::string path = outputDir + "/" + picture.fileName;
      if (!canvas.WritePng(path))
      {
        std::fprintf(stderr, "artwork: cannot draw or write %s\n", path.c_str());
        ++failures;
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
