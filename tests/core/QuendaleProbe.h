#pragma once

#include "core/Quendale.h"

#include <memory>
#include <vector>

// Read access to the plug-in's members for tests (a friend of Quendale).
class QuendaleProbe
{
public:
  explicit QuendaleProbe(const Quendale& plug) : mPlug(plug) {}

  int LookaheadLen() const { return mPlug.mLookaheadLen; }
  int MinSegLen() const { return mPlug.mMinSegLen; }
  int Oversampling() const { return mPlug.mOversampling; }
  int HPFSize() const { return mPlug.mHPFSize; }
  float ISPGain() const { return mPlug.mISPGain; }
  int PeakHoldSamples() const { return mPlug.mPeakHoldSamples; }
  int Latency() const { return mPlug.mLatency; }
  float SampleRate() const { return mPlug.mSampleRate; }
  int HPFLatency() const;
  int InterpLatency() const;

  float CeilingLin() const { return mPlug.mCeilingLin; }
  float GainLin() const { return mPlug.mGainLin; }
  float InvGain() const { return mPlug.mInvGain; }
  float GRCompFactor() const { return mPlug.mGRCompFactor; }
  float ReleaseStep() const { return mPlug.mReleaseStep; }
  float ReleaseRemain() const { return mPlug.mReleaseRemain; }
  float ReleaseCap() const { return mPlug.mReleaseCap; }
  float OutFaderTarget() const { return mPlug.mOutFaderTarget; }
  float OutFaderGain() const { return mPlug.mOutFaderGain; }
  int DitherMode() const { return mPlug.mDitherMode; }
  bool HPFIn() const { return mPlug.mHPFIn; }
  bool HPFFreqChanged() const { return mPlug.mHPFFreqChanged; }
  bool LatencyChanged() const { return mPlug.mLatencyChanged; }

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

private:
  const Quendale& mPlug;
};
