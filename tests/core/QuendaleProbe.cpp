/*
 * Gives tests read access to the protected state of the plug-in's two FFT convolution filters and
 * its dither, and performs the editor's meter reset. The view structs derive from those classes
 * only so that pointers to their protected members can be formed; each accessor applies such a
 * pointer to the plug-in's own object, reached through mPlug. Vectors come back by value, so a
 * test holds no reference into the plug-in.
 */
#include "QuendaleProbe.h"

#include "signal/FFTFIRFilter.h"
#include "signal/FFTInterpolationFilter.h"

namespace
{
// Reads the protected state of the signal blocks; never instantiated.
struct ConvolutionView : FFTConvolutionFilter
{
  // Access is checked through the derived class here, yet the pointer's type is a member of
  // FFTConvolutionFilter, so it works on any such filter, not only a ConvolutionView.
  static int Size(const FFTConvolutionFilter& f) { return f.*(&ConvolutionView::mSize); }
  static float Rate(const FFTConvolutionFilter& f) { return f.*(&ConvolutionView::mFs); }
  static std::vector<float> Kernel(const FFTConvolutionFilter& f) { return f.*(&ConvolutionView::mKernel); }
};

struct DitherView : Dither
{
  static uint32_t Counter(const Dither& d) { return d.*(&DitherView::mNoiseCounter); }
  // Scale and the shaped flag are atomics, read with load(); the counter is a plain field, read
  // directly.
  static uint32_t Scale(const Dither& d) { return (d.*(&DitherView::mScale)).load(); }
  static bool Shaped(const Dither& d) { return (d.*(&DitherView::mShaped)).load(); }
};
} // namespace

int QuendaleProbe::HPFLatency() const { return mPlug.mHPFilter->GetLatency(); }
int QuendaleProbe::InterpLatency() const { return mPlug.mInterpFilter->GetLatency(); }

int QuendaleProbe::HPFilterSize() const { return ConvolutionView::Size(*mPlug.mHPFilter); }
float QuendaleProbe::HPFilterRate() const { return ConvolutionView::Rate(*mPlug.mHPFilter); }
std::vector<float> QuendaleProbe::HPFilterKernel() const { return ConvolutionView::Kernel(*mPlug.mHPFilter); }
int QuendaleProbe::InterpFilterSize() const { return ConvolutionView::Size(*mPlug.mInterpFilter); }
float QuendaleProbe::InterpFilterRate() const { return ConvolutionView::Rate(*mPlug.mInterpFilter); }
std::vector<float> QuendaleProbe::InterpFilterKernel() const
{
  return ConvolutionView::Kernel(*mPlug.mInterpFilter);
}

std::vector<float> QuendaleProbe::KernelOf(const FFTConvolutionFilter& filter)
{
  return ConvolutionView::Kernel(filter);
}

uint32_t QuendaleProbe::DitherCounter() const { return DitherView::Counter(mPlug.mDither); }
uint32_t QuendaleProbe::DitherScale() const { return DitherView::Scale(mPlug.mDither); }
bool QuendaleProbe::DitherShaped() const { return DitherView::Shaped(mPlug.mDither); }

// Writes through a non-const reference, unlike the probe's reads, and leaves mMetersChanged
// unchanged.
void QuendaleProbe::ResetMeters(Quendale& plug)
{
  plug.mAttnMeterL = 1.0f;
  plug.mAttnMeterR = 1.0f;
  plug.mPeakHoldL = 1.0f;
  plug.mPeakHoldR = 1.0f;
  plug.mMaxCaptureL = 1.0f;
  plug.mMaxCaptureR = 1.0f;
}
