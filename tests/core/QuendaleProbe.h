#pragma once

#include "core/Quendale.h"

#include <cstdint>
#include <memory>
#include <vector>

// Read access to the plug-in's members for tests (a friend of Quendale), and the two meter actions the
// editor performs on the user-interface thread.
class FFTConvolutionFilter;

class QuendaleProbe
{
public:
  explicit QuendaleProbe(const Quendale& plug) : mPlug(plug) {}

  // Sample-rate set-up.
  int LookaheadLen() const { return mPlug.mLookaheadLen; }
  int LookaheadRingSize() const { return static_cast<int>(mPlug.mLookaheadL.size()); }
  int MinSegLen() const { return mPlug.mMinSegLen; }
  int Oversampling() const { return mPlug.mOversampling; }
  int HPFSize() const { return mPlug.mHPFSize; }
  float ISPGain() const { return mPlug.mISPGain; }
  int PeakHoldSamples() const { return mPlug.mPeakHoldSamples; }
  int Latency() const { return mPlug.mLatency; }
  float SampleRate() const { return mPlug.mSampleRate; }
  int HPFLatency() const;
  int InterpLatency() const;

  // The filters as set up: FFT size, rate and kernel taps.
  int HPFilterSize() const;
  float HPFilterRate() const;
  std::vector<float> HPFilterKernel() const;
  int InterpFilterSize() const;
  float InterpFilterRate() const;
  std::vector<float> InterpFilterKernel() const;
  // The kernel of any filter, for comparing with one set up by a test.
  static std::vector<float> KernelOf(const FFTConvolutionFilter& filter);

  // Values derived from the parameters.
  float HPFFreq() const { return mPlug.mHPFFreq; }
  float CeilingLin() const { return mPlug.mCeilingLin; }
  float GainLin() const { return mPlug.mGainLin; }
  float InvGain() const { return mPlug.mInvGain; }
  float GRCompFactor() const { return mPlug.mGRCompFactor; }
  float Release() const { return mPlug.mRelease; }
  float ReleaseStep() const { return mPlug.mReleaseStep; }
  float ReleaseRemain() const { return mPlug.mReleaseRemain; }
  float ReleaseCap() const { return mPlug.mReleaseCap; }
  float OutFaderTarget() const { return mPlug.mOutFaderTarget; }
  float OutFaderGain() const { return mPlug.mOutFaderGain; }
  int DitherMode() const { return mPlug.mDitherMode; }
  bool HPFIn() const { return mPlug.mHPFIn; }
  bool ISP() const { return mPlug.mISP; }
  bool Bypass() const { return mPlug.mBypass; }
  bool StLink() const { return mPlug.mStLink; }
  bool GRComp() const { return mPlug.mGRComp; }
  bool Delta() const { return mPlug.mDelta; }
  bool Gainx2() const { return mPlug.mGainx2; }
  bool Ceilingx2() const { return mPlug.mCeilingx2; }
  bool HPFFreqChanged() const { return mPlug.mHPFFreqChanged; }
  bool LatencyChanged() const { return mPlug.mLatencyChanged; }
  uint32_t DitherCounter() const;
  uint32_t DitherScale() const;
  bool DitherShaped() const;

  // Gain computer and meters.
  int LookaheadPos() const { return mPlug.mLookaheadPos; }
  int SegLenL() const { return mPlug.mSegLenL; }
  int SegLenR() const { return mPlug.mSegLenR; }
  float SegPeakL() const { return mPlug.mSegPeakL; }
  float SegPeakR() const { return mPlug.mSegPeakR; }
  float PrevL() const { return mPlug.mPrevL; }
  float PrevR() const { return mPlug.mPrevR; }
  float PrevSegGainL() const { return mPlug.mPrevSegGainL; }
  float PrevSegGainR() const { return mPlug.mPrevSegGainR; }
  float AttnMeterL() const { return mPlug.mAttnMeterL; }
  float AttnMeterR() const { return mPlug.mAttnMeterR; }
  float PeakHoldL() const { return mPlug.mPeakHoldL; }
  float PeakHoldR() const { return mPlug.mPeakHoldR; }
  int PeakHoldCountL() const { return mPlug.mPeakHoldCountL; }
  int PeakHoldCountR() const { return mPlug.mPeakHoldCountR; }
  float MaxCaptureL() const { return mPlug.mMaxCaptureL; }
  float MaxCaptureR() const { return mPlug.mMaxCaptureR; }
  bool StereoIn() const { return mPlug.mStereoIn; }
  bool MetersChanged() const { return mPlug.mMetersChanged; }
  float LimGainL() const { return mPlug.mLimGainL; }
  float LimGainR() const { return mPlug.mLimGainR; }
  const std::vector<float>& LookaheadL() const { return mPlug.mLookaheadL; }
  const std::vector<float>& LookaheadR() const { return mPlug.mLookaheadR; }

  // The editor's actions: the idle handler takes the meter values and clears the flag; the reset
  // action sets the six meter gains back to 1.0. [user-interface thread]
  static void ClearMetersChanged(Quendale& plug) { plug.mMetersChanged = false; }
  static void ResetMeters(Quendale& plug);

private:
  const Quendale& mPlug;
};
