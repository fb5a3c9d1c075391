/*
 * Reproduces the plug-in's per-frame audio path. Reset sizes the look-ahead ring, filters and
 * delays for the sample-rate tier, and Render widens a block to double, runs ProcessBlock and
 * narrows the results. Each frame passes through input clamping, the dry delay, the optional
 * high-pass, gain and the interpolation delay into the look-ahead ring, and the sample leaving the
 * ring becomes the output. SegmentStep closes segments and ApplySegmentGain scales the closed
 * segment's samples still in the ring. BlockEnd runs after every block, empty ones included, to
 * age the peak hold and take deferred requests.
 */
#include "ReferenceChain.h"

#include "QuendaleProbe.h"
#include "core/ScopedFlushDenormals.h"

#include <algorithm>
#include <cmath>

namespace
{
// The host's sample as the chain takes it in: one that is not finite is silence, a finite one beyond
// 2^20 (+120 dBFS) is clamped to it.
float TakeInput(double x)
{
  constexpr double kBound = 1048576.0;
  // Tested first because std::clamp would pass a NaN through unchanged.
  if (!std::isfinite(x))
    return 0.0f;
  return static_cast<float>(std::clamp(x, -kBound, kBound));
}
} // namespace

ReferenceChain::Settings ReferenceChain::Settings::Of(const QuendaleProbe& p)
{
  Settings s;
  s.hpfIn = p.HPFIn();
  s.hpfFreq = p.HPFFreq();
  s.gainLin = p.GainLin();
  s.invGain = p.InvGain();
  s.grCompFactor = p.GRCompFactor();
  s.ceilingLin = p.CeilingLin();
  s.releaseStep = p.ReleaseStep();
  s.releaseRemain = p.ReleaseRemain();
  s.releaseCap = p.ReleaseCap();
  s.link = p.StLink();
  s.isp = p.ISP();
  s.delta = p.Delta();
  s.bypass = p.Bypass();
  s.ditherMode = p.DitherMode();
  s.ditherShaped = p.DitherShaped();
  // dither24 is true only when the probe's scale equals Dither::kScale24.
  s.dither24 = p.DitherScale() == Dither::kScale24;
  s.outFaderTarget = p.OutFaderTarget();
  s.hpfFreqChanged = p.HPFFreqChanged();
  s.latencyChanged = p.LatencyChanged();
  return s;
}

void ReferenceChain::Reset(float fs, const Settings& s)
{
  // Defaults are the tier below 88200 Hz; each higher tier halves oversampling and doubles
  // look-ahead, minimum segment and high-pass size, e.g. 96000 Hz gives 4, 4880, 88 and 32768.
  mLookaheadLen = 2440;
  mMinSegLen = 44;
  mOversampling = 8;
  int hpfSize = 16384;
  if (fs >= 176400.0f)
  {
    mLookaheadLen = 9760;
    mMinSegLen = 176;
    mOversampling = 2;
    hpfSize = 65536;
  }
  else if (fs >= 88200.0f)
  {
    mLookaheadLen = 4880;
    mMinSegLen = 88;
    mOversampling = 4;
    hpfSize = 32768;
  }
  const float k = static_cast<float>(mOversampling);
  mISPGain = k * 1.007f;
  mLookaheadL.assign(static_cast<size_t>(mLookaheadLen), 0.0f);
  mLookaheadR.assign(static_cast<size_t>(mLookaheadLen), 0.0f);
  mLookaheadPos = 0;
  mHPFilter.SetUpFilter(hpfSize, s.hpfFreq, fs);
  // Two seconds of frames, e.g. 88200 at 44100 Hz; truncated for fractional rates.
  mPeakHoldSamples = static_cast<int>(fs + fs);
  // Cut-off is fs*k/16: at 44100 Hz with k = 8 the filter runs at 352800 Hz and cuts at 22050 Hz.
  mInterpFilter.SetUpFilter(256, 0.5f * fs * k * 0.125f, fs * k);
  // The filter's latency is counted in oversampled frames, so integer division gives the base-rate
  // delay; the ISP path feeds the filter the undelayed sample while the ring gets the delayed one.
  mInterpDelay.SetUpDelay(mInterpFilter.GetLatency() / mOversampling);
  mLatency = ComputeLatency(s.hpfIn);
  mDryDelay.SetUpDelay(mLatency);

  mPrevSegGainL = mPrevSegGainR = 1.0f;
  mSegPeakL = mSegPeakR = 1e-5f;
  mPrevL = mPrevR = 0.0f;
  mSegLenL = mSegLenR = 0;
  mLimGainL = mLimGainR = 1.0f;
  mAttnMeterL = mAttnMeterR = 1.0f;
  mPeakHoldCountL = mPeakHoldCountR = 0;
  mMaxCaptureL = mMaxCaptureR = 1.0f;
}

// Leaves filters, delays and meters untouched; only the ring, tier values and previous samples
// (1.0) are set.
void ReferenceChain::AsConstructed()
{
  mLookaheadLen = 1;
  mLookaheadL.assign(1, 0.0f);
  mLookaheadR.assign(1, 0.0f);
  mLookaheadPos = 0;
  mMinSegLen = 0;
  mOversampling = 4;
  mISPGain = 1.0f;
  mPeakHoldSamples = 48000;
  mLatency = 0;
  mPrevL = mPrevR = 1.0f;
}

int ReferenceChain::ComputeLatency(bool hpfIn) const
{
  // At 44100 Hz without the high-pass this is 24 + 2440 = 2464.
  return mInterpFilter.GetLatency() / mOversampling + mLookaheadLen + (hpfIn ? mHPFilter.GetLatency() : 0);
}

void ReferenceChain::Render(const float* inL, const float* inR, float* outL, float* outR, int n,
                            const Settings& s)
{
  // Mono is recognised by identical input pointers; ProcessBlock then reads and writes channel 0
  // for both sides and the right output is never written.
  const bool stereo = inR != inL;
  for (int c = 0; c < 2; ++c)
  {
    mIn[c].assign(static_cast<size_t>(n), 0.0);
    mOut[c].assign(static_cast<size_t>(n), 0.0);
  }
  std::copy_n(inL, n, mIn[0].begin());
  std::copy_n(inR, n, mIn[1].begin());
  double* inputs[2] = {mIn[0].data(), mIn[1].data()};
  double* outputs[2] = {mOut[0].data(), mOut[1].data()};
  ProcessBlock(inputs, outputs, stereo, n, s);
  std::transform(mOut[0].begin(), mOut[0].end(), outL, [](double v) { return static_cast<float>(v); });
  if (stereo)
    std::transform(mOut[1].begin(), mOut[1].end(), outR, [](double v) { return static_cast<float>(v); });
}

void ReferenceChain::ProcessBlock(double** inputs, double** outputs, bool stereo, int nFrames,
                                  const Settings& s)
{
  const ScopedFlushDenormals flushDenormals;
  const double* inPtrL = inputs[0];
  const double* inPtrR = stereo ? inputs[1] : inputs[0];
  double* outPtrL = outputs[0];
  double* outPtrR = stereo ? outputs[1] : outputs[0];
  // An empty block still runs the block end so deferred filter and latency requests are taken.
  if (nFrames <= 0)
  {
    BlockEnd(nFrames, s);
    return;
  }
  mDither.SetDither(s.ditherShaped, s.dither24);
  // Linear ramp reaching the target on the last frame: from 0.5 to 1.0 over 512 frames it steps by
  // 0.0009765625.
  const float faderStep = (s.outFaderTarget - mOutFaderGain) / static_cast<float>(nFrames);

  for (int frame = 0; frame < nFrames; ++frame)
  {
    mOutFaderGain += faderStep;
    float curInL = TakeInput(*inPtrL++);
    float curInR = TakeInput(*inPtrR++);
    float dryL = 0.0f, dryR = 0.0f;
    mDryDelay.Process2(curInL, curInR, dryL, dryR);
    if (s.hpfIn)
      mHPFilter.Process2(curInL, curInR, curInL, curInR);
    curInL *= s.gainLin;
    curInR *= s.gainLin;
    float enteringL = 0.0f, enteringR = 0.0f;
    mInterpDelay.Process2(curInL, curInR, enteringL, enteringR);

    // The position moves backwards, wrapping from 0 to len-1; the slot read holds the sample
    // written len frames ago before the entering one replaces it.
    mLookaheadPos = (mLookaheadPos == 0 ? mLookaheadLen : mLookaheadPos) - 1;
    float curOutL = mLookaheadL[static_cast<size_t>(mLookaheadPos)];
    float curOutR = mLookaheadR[static_cast<size_t>(mLookaheadPos)];
    mLookaheadL[static_cast<size_t>(mLookaheadPos)] = enteringL;
    mLookaheadR[static_cast<size_t>(mLookaheadPos)] = enteringR;

    SegmentStep(enteringL, mPrevL, mSegLenL, mSegPeakL, mLimGainL, mPrevSegGainL, mLookaheadL, mAttnMeterL,
                mPeakHoldL, mPeakHoldCountL, s);
    SegmentStep(enteringR, mPrevR, mSegLenR, mSegPeakR, mLimGainR, mPrevSegGainR, mLookaheadR, mAttnMeterR,
                mPeakHoldR, mPeakHoldCountR, s);
    mPrevL = enteringL;
    mPrevR = enteringR;
    // Averaged after both steps, so each channel's next target comparison starts from the shared
    // gain.
    if (s.link)
      mLimGainL = mLimGainR = (mLimGainL + mLimGainR) * 0.5f;

    if (!s.isp)
    {
      if (std::fabs(enteringL) > mSegPeakL)
        mSegPeakL = std::fabs(enteringL);
      if (std::fabs(enteringR) > mSegPeakR)
        mSegPeakR = std::fabs(enteringR);
    }
    else
    {
      // Each frame feeds the filter the gained sample followed by k-1 zeros, and every oversampled
      // output can raise the segment peak.
      float ispL = curInL * mISPGain;
      float ispR = curInR * mISPGain;
      for (int i = 0; i < mOversampling; ++i)
      {
        float oL = 0.0f, oR = 0.0f;
        mInterpFilter.Process2(ispL, ispR, oL, oR);
        ispL = ispR = 0.0f;
        if (std::fabs(oL) > mSegPeakL)
          mSegPeakL = std::fabs(oL);
        if (std::fabs(oR) > mSegPeakR)
          mSegPeakR = std::fabs(oR);
      }
    }

    if (s.delta)
    {
      // Delta outputs the dry sample minus the processed one scaled by invGain.
      curOutL = dryL - curOutL * s.invGain;
      curOutR = dryR - curOutR * s.invGain;
    }
    else
    {
      curOutL = curOutL * s.grCompFactor;
      curOutR = curOutR * s.grCompFactor;
    }
    curOutL = curOutL * mOutFaderGain;
    curOutR = curOutR * mOutFaderGain;
    if (s.ditherMode != 0)
    {
      const auto scaledL = static_cast<float>(static_cast<double>(curOutL) * 0.999968);
      const auto scaledR = static_cast<float>(static_cast<double>(curOutR) * 0.999968);
      mDither.Process(scaledL, scaledR, curOutL, curOutR);
    }
    if (s.bypass)
    {
      curOutL = dryL;
      curOutR = dryR;
    }
    *outPtrL++ = static_cast<double>(curOutL);
    *outPtrR++ = static_cast<double>(curOutR);
  }
  BlockEnd(nFrames, s);
}

// Counts the frame into the open segment; nothing closes before mMinSegLen frames have passed.
void ReferenceChain::SegmentStep(float entering, float prev, int& segLen, float& segPeak, float& limGain,
                                 float& prevSegGain, std::vector<float>& ring, float& attnMeter,
                                 float& peakHold, int& peakHoldCount, const Settings& s)
{
  const int old = segLen;
  segLen = old + 1;
  const int n = segLen;
  if (old < mMinSegLen)
    return;
  // A strict sign change; an exact zero on either side is no crossing.
  const bool crossing = (entering < 0.0f && prev > 0.0f) || (entering > 0.0f && prev < 0.0f);
  // Without a crossing, the segment is closed anyway once it reaches the ring length minus one, so
  // its samples are still in the ring.
  if (!crossing && n < mLookaheadLen - 1)
    return;

  // E.g. ceiling 0.9 over peak 1.8 gives 0.5: from gain 0.8 it drops to 0.5 at once, from 0.4 it
  // rises only to 0.5*0.01 + 0.4*0.99 = 0.401 with the default release values.
  float target = s.ceilingLin / segPeak;
  if (s.releaseCap < target)
    target = s.releaseCap;
  if (limGain > target)
    limGain = target;
  else
    limGain = target * s.releaseStep + limGain * s.releaseRemain;
  if (limGain > 1.0f)
    limGain = 1.0f;
  const float g = limGain;
  if (peakHold > g)
  {
    peakHold = g;
    // Each new low restarts the two-second countdown.
    peakHoldCount = mPeakHoldSamples;
  }
  ApplySegmentGain(ring, n, prevSegGain, g);
  prevSegGain = g;
  // Restarting at 1e-5 keeps the next division finite.
  segPeak = 1e-5f;
  segLen = 0;
  attnMeter = g;
}

// Slots pos+n down to pos+1 hold the closed segment, oldest at m = 1; the sample just written at
// pos starts the next segment and is left alone. A falling gain applies g flat; a rising one
// ramps, e.g. n = 4 from 0.5 to 0.9 scales by 0.6, 0.7, 0.8, 0.9, oldest to newest.
void ReferenceChain::ApplySegmentGain(std::vector<float>& ring, int n, float prevSegGain, float g)
{
  const float c = 1.0f / static_cast<float>(n);
  for (int m = 1; m <= n; ++m)
  {
    const auto idx = static_cast<size_t>((mLookaheadPos + n - m + 1) % mLookaheadLen);
    if (prevSegGain >= g)
      ring[idx] *= g;
    else
    {
      const float mc = static_cast<float>(m) * c;
      ring[idx] *= (1.0f - mc) * prevSegGain + mc * g;
    }
  }
}

void ReferenceChain::BlockEnd(int nFrames, const Settings& s)
{
  // Counts the hold down by the block's frames and releases it to 1.0 once expired; the capture
  // meter keeps the lowest hold seen.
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
  mMaxCaptureL = std::min(mMaxCaptureL, mPeakHoldL);
  mMaxCaptureR = std::min(mMaxCaptureR, mPeakHoldR);
  if (s.hpfFreqChanged)
    mHPFilter.SetFilterFreq(s.hpfFreq);
  // Recomputed after the high-pass choice in s, so the new dry delay applies from the next block.
  if (s.latencyChanged)
  {
    mLatency = ComputeLatency(s.hpfIn);
    mDryDelay.SetUpDelay(mLatency);
  }
}
