#pragma once

#include "igraphics/APIBitmap.h"

#include <memory>
#include <string>

namespace iplug::igraphics
{

// A picture as controls use it: the shared decoded picture, its size in points (pixel size divided
// by the scale it was found at, cut to a whole number), its frame count and whether the frames lie
// side by side. A value type; copies share the decoded picture. An invalid bitmap (no picture) has
// no size.
class IBitmap
{
public:
  IBitmap() = default;
  IBitmap(std::shared_ptr<const APIBitmap> picture, const std::string& name, int nFrames, bool framesAreHorizontal)
      : mPicture(std::move(picture)), mName(name), mN(nFrames < 1 ? 1 : nFrames),
        mFramesAreHorizontal(framesAreHorizontal)
  {
    if (mPicture)
    {
      mW = mPicture->GetWidth() / mPicture->GetScale();
      mH = mPicture->GetHeight() / mPicture->GetScale();
    }
  }

  bool IsValid() const { return mPicture != nullptr; }
  const APIBitmap* GetAPIBitmap() const { return mPicture.get(); }
  const std::string& GetResourceName() const { return mName; }

  int W() const { return mW; } // points
  int H() const { return mH; } // points
  int N() const { return mN; }
  bool GetFramesAreHorizontal() const { return mFramesAreHorizontal; }
  int GetScale() const { return mPicture ? mPicture->GetScale() : 1; }

  // One frame's size in points.
  int FW() const { return mFramesAreHorizontal ? mW / mN : mW; }
  int FH() const { return mFramesAreHorizontal ? mH : mH / mN; }

private:
  std::shared_ptr<const APIBitmap> mPicture;
  std::string mName;
  int mW = 0;
  int mH = 0;
  int mN = 1;
  bool mFramesAreHorizontal = false;
};

} // namespace iplug::igraphics
