#pragma once

#include "igraphics/IGraphicsHeadless.h"
#include "iplug/IGEditorDelegate.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace igtest
{

using namespace iplug::igraphics;

// PNG bytes of a filmstrip: nFrames frames of frameW x frameH pixels stacked top to bottom (or side
// by side), each pixel coloured by color(frame, x, y) with frame counted from 0.
std::vector<unsigned char> MakePng(int frameW, int frameH, int nFrames, bool horizontal,
                                   const std::function<IColor(int frame, int x, int y)>& color);
// A picture of one flat colour.
std::vector<unsigned char> MakeFlatPng(int w, int h, const IColor& color);

// Resources kept in memory under file names; the finder records every (name, type) it is asked for.
class ResourceStore
{
public:
  void Add(const std::string& name, std::vector<unsigned char> bytes) { mFiles[name] = std::move(bytes); }
  ResourceFinder Finder();
  // Names asked for, in order.
  const std::vector<std::string>& Asked() const { return mAsked; }
  const std::vector<std::string>& AskedTypes() const { return mAskedTypes; }
  void ClearAsked()
  {
    mAsked.clear();
    mAskedTypes.clear();
  }

private:
  std::map<std::string, std::vector<unsigned char>> mFiles;
  std::vector<std::string> mAsked;
  std::vector<std::string> mAskedTypes;
};

// An editor delegate with plain parameters that records what the editor sends: each value sent from
// a control (its parameter then takes it), each gesture start and end, each editor-side handler call.
class TestDelegate : public IGEditorDelegate
{
public:
  struct Sent
  {
    int paramIdx;
    double normalized;
  };

  explicit TestDelegate(int nParams) : IGEditorDelegate(nParams) {}

  void SendParameterValueFromUI(int paramIdx, double normalizedValue) override;
  void BeginInformHostOfParamChangeFromUI(int paramIdx) override { mBegins.push_back(paramIdx); }
  void EndInformHostOfParamChangeFromUI(int paramIdx) override { mEnds.push_back(paramIdx); }
  void OnParamChangeUI(int paramIdx, iplug::EParamSource source) override { mUIChanges.push_back({paramIdx, source}); }

  // Sends recorded for one parameter.
  int SendCount(int paramIdx) const;
  void ClearRecords();

  std::vector<Sent> mSent;
  std::vector<int> mBegins;
  std::vector<int> mEnds;
  std::vector<std::pair<int, iplug::EParamSource>> mUIChanges;
};

// A headless context that records the pictures and texts drawn by each Render.
class RecordingGraphics : public IGraphicsHeadless
{
public:
  struct BitmapCall
  {
    std::string name;
    IRECT bounds;
    int srcX;
    int srcY;
    float weight;
    int frame; // 1-based, from the source offset
  };
  struct TextCall
  {
    std::string str;
    IRECT bounds;
    IText text;
  };

  using IGraphicsHeadless::IGraphicsHeadless;

  void DrawBitmap(const IBitmap& bitmap, const IRECT& bounds, int srcX, int srcY, const IBlend* pBlend) override;
  using IGraphics::DrawBitmap;
  void DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* pBlend) override;

  // Clears the records, then renders.
  bool RenderRecorded();
  // The texts drawn into exactly the rectangle r in the last render.
  std::vector<std::string> TextsAt(const IRECT& r) const;
  // The last frame drawn of the named picture with its top-left at (x, y); 0 when none.
  int FrameDrawnAt(const std::string& name, float x, float y) const;

  std::vector<BitmapCall> mBitmaps;
  std::vector<TextCall> mTexts;
};

} // namespace igtest
