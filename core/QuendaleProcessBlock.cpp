#include "core/Quendale.h"

#include "core/ScopedFlushDenormals.h"
#include "signal/FFTFIRFilter.h"
#include "signal/FFTInterpolationFilter.h"
#include "signal/FIRDelayComp2.h"

#include <cmath>

namespace
{
constexpr float kSegPeakFloor = 1e-5f;
constexpr double kDitherPreScale = 0.999968;
} // namespace

void Quendale::ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames)
{
  const ScopedFlushDenormals flushDenormals;

  const bool stereo = MaxNChannels(iplug::kInput) >= 2 && IsChannelConnected(iplug::kInput, 1);
  mStereoIn = stereo;
  mInPtrL = inputs[0];
  mInPtrR = stereo ? inputs[1] : inputs[0];
  mOutPtrL = outputs[0];
  mOutPtrR = stereo ? outputs[1] : outputs[0];

  if (nFrames <= 0)
  {
    BlockEnd(nFrames);
    return;
  }

  const float faderStep = (mOutFaderTarget - mOutFaderGain) / static_cast<float>(nFrames);

  for (int frame = 0; frame < nFrames; ++frame)
  {
    mOutFaderGain += faderStep;

    mCurInL = static_cast<float>(*mInPtrL);
    mCurInR = static_cast<float>(*mInPtrR);

    mDryDelay->Process2(mCurInL, mCurInR, mDryL, mDryR);
    if (mHPFIn)
      mHPFilter->Process2(mCurInL, mCurInR, mCurInL, mCurInR);
    const float gainLin = mGainLin;
    mCurInL *= gainLin;
    mCurInR *= gainLin;

    float enteringL = 0.0f, enteringR = 0.0f;
    mInterpDelay->Process2(mCurInL, mCurInR, enteringL, enteringR);

    // Look-ahead ring: the pair stored mLookaheadLen frames ago leaves, the entering pair takes its place.
    mLookaheadPos = (mLookaheadPos == 0 ? mLookaheadLen : mLookaheadPos) - 1;
    mCurOutL = mLookaheadL[static_cast<size_t>(mLookaheadPos)];
    mCurOutR = mLookaheadR[static_cast<size_t>(mLookaheadPos)];
    mLookaheadL[static_cast<size_t>(mLookaheadPos)] = enteringL;
    mLookaheadR[static_cast<size_t>(mLookaheadPos)] = enteringR;

    SegmentStep(enteringL, mPrevL, mSegLenL, mSegPeakL, mLimGainL, mPrevSegGainL, mLookaheadL, mAttnMeterL,
                mPeakHoldL, mPeakHoldCountL);
    SegmentStep(enteringR, mPrevR, mSegLenR, mSegPeakR, mLimGainR, mPrevSegGainR, mLookaheadR, mAttnMeterR,
                mPeakHoldR, mPeakHoldCountR);
    mPrevL = enteringL;
    mPrevR = enteringR;

    if (mStLink)
      mLimGainL = mLimGainR = (mLimGainL + mLimGainR) * 0.5f;

    // Level detection for the segment that now runs (it begins with this frame's entering sample).
    if (!mISP)
    {
      const float levelL = std::fabs(enteringL);
      if (levelL > mSegPeakL)
        mSegPeakL = levelL;
      const float levelR = std::fabs(enteringR);
      if (levelR > mSegPeakR)
        mSegPeakR = levelR;
    }
    else
    {
      float inL = mCurInL * mISPGain;
      float inR = mCurInR * mISPGain;
      for (int i = 0; i < mOversampling; ++i)
      {
        float outL = 0.0f, outR = 0.0f;
        mInterpFilter->Process2(inL, inR, outL, outR);
        inL = inR = 0.0f;
        const float levelL = std::fabs(outL);
        if (levelL > mSegPeakL)
          mSegPeakL = levelL;
        const float levelR = std::fabs(outR);
        if (levelR > mSegPeakR)
          mSegPeakR = levelR;
      }
    }

    // Output stage.
    if (mDelta)
    {
      const float invGain = mInvGain;
      mCurOutL = mDryL - mCurOutL * invGain;
      mCurOutR = mDryR - mCurOutR * invGain;
    }
    else
    {
      const float factor = mGRCompFactor;
      mCurOutL = mCurOutL * factor;
      mCurOutR = mCurOutR * factor;
    }
    mCurOutL = mCurOutL * mOutFaderGain;
    mCurOutR = mCurOutR * mOutFaderGain;
    if (mDitherMode != 0)
    {
      const auto scaledL = static_cast<float>(static_cast<double>(mCurOutL) * kDitherPreScale);
      const auto scaledR = static_cast<float>(static_cast<double>(mCurOutR) * kDitherPreScale);
      mDither.Process(scaledL, scaledR, mCurOutL, mCurOutR);
    }
    if (mBypass)
    {
      mCurOutL = mDryL;
      mCurOutR = mDryR;
    }

    *mOutPtrL = static_cast<iplug::sample>(mCurOutL);
    *mOutPtrR = static_cast<iplug::sample>(mCurOutR);
    ++mInPtrL;
    ++mInPtrR;
    ++mOutPtrL;
    ++mOutPtrR;
  }

  BlockEnd(nFrames);
}

void Quendale::SegmentStep(float entering, float prev, int& segLen, float& segPeak, float& limGain,
                           float& prevSegGain, std::vector<float>& ring, Relaxed<float>& attnMeter,
                           Relaxed<float>& peakHold, int& peakHoldCount)
{
  const int old = segLen;
  segLen = old + 1;
  const int n = segLen;
  if (old < mMinSegLen)
    return;
  const bool crossing = (entering < 0.0f && prev > 0.0f) || (entering > 0.0f && prev < 0.0f);
  if (!crossing && n < mLookaheadLen - 1)
    return;

  float target = mCeilingLin / segPeak;
  const float cap = mReleaseCap;
  if (cap < target)
    target = cap;
  if (limGain > target)
    limGain = target;
  else
    limGain = target * mReleaseStep + limGain * mReleaseRemain;
  if (limGain > 1.0f)
    limGain = 1.0f;
  const float g = limGain;

  if (peakHold > g)
  {
    peakHold = g;
    peakHoldCount = mPeakHoldSamples;
  }

  ApplySegmentGain(ring, n, prevSegGain, g);

  prevSegGain = g;
  segPeak = kSegPeakFloor;
  segLen = 0;
  attnMeter = g;
}

void Quendale::ApplySegmentGain(std::vector<float>& ring, int n, float prevSegGain, float g)
{
  // The segment is the n samples stored before the current one, at ring positions
  // mLookaheadPos + n (the oldest, leaving first) down to mLookaheadPos + 1 (the newest).
  const int len = mLookaheadLen;
  float* data = ring.data();
  int idx = mLookaheadPos + n;
  if (idx >= len)
    idx -= len;
  if (prevSegGain >= g)
  {
    for (int m = 1; m <= n; ++m)
    {
      data[idx] *= g;
      idx = (idx == 0 ? len : idx) - 1;
    }
    return;
  }
  // Rising gain: a linear ramp in output order, from one step above the previous gain up to g.
  const float c = 1.0f / static_cast<float>(n);
  for (int m = 1; m <= n; ++m)
  {
    const float mc = static_cast<float>(m) * c;
    data[idx] *= (1.0f - mc) * prevSegGain + mc * g;
    idx = (idx == 0 ? len : idx) - 1;
  }
}

void Quendale::BlockEnd(int nFrames)
{
  mPeakHoldCountL -= nFrames;
  mPeakHoldCountR -= nFrames;
  if (mPeakHoldCountL <= 0)
  {
    mPeakHoldCountL = 0;
    mPeakHoldL = 1.0f;
  }
  if (mPeakHoldCountR <= 0)
  {
    mPeakHoldCountR = 0;
    mPeakHoldR = 1.0f;
  }
  if (mMaxCaptureL > mPeakHoldL)
    mMaxCaptureL = static_cast<float>(mPeakHoldL);
  if (mMaxCaptureR > mPeakHoldR)
    mMaxCaptureR = static_cast<float>(mPeakHoldR);
  mMetersChanged = true;

  // Each request is cleared before its work reads the values, so that a change arriving meanwhile
  // raises it again for the next block end instead of being lost. Work that fails leaves it raised.
  if (mHPFFreqChanged)
  {
    mHPFFreqChanged = false;
    mHPFilter->SetFilterFreq(mHPFFreq);
  }
  if (mLatencyChanged)
  {
    mLatencyChanged = false;
    try
    {
      mLatency = ComputeLatency();
      mDryDelay->SetUpDelay(mLatency);
      if (mLatency != GetLatency())
        SetLatency(mLatency);
    }
    catch (...)
    {
      mLatencyChanged = true;
      throw;
    }
  }
}
