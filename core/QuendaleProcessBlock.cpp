#include "core/Quendale.h"

#include "core/InputSamples.h"
#include "core/SampleScan.h"
#include "core/ScopedFlushDenormals.h"
#include "signal/FFTFIRFilter.h"
#include "signal/FFTInterpolationFilter.h"
#include "signal/FIRDelayComp2.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace
{
constexpr float kSegPeakFloor = 1e-5f;
constexpr double kDitherPreScale = 0.999968;
} // namespace

// The settings the chain uses, read once per block: a change made by another thread while a block
// runs takes effect from the next block on (the "Out Fader" target was always read so). A host's
// automation arrives between blocks, where this makes no difference.
struct Quendale::BlockSettings
{
  bool hpfIn;
  bool isp;
  bool link;
  bool delta;
  bool bypass;
  int ditherMode;
  float gainLin;
  float invGain;
  float grCompFactor;
  float ceilingLin;
  float releaseStep;
  float releaseRemain;
  float releaseCap;
};

// One channel of the gain computer while a chunk runs: its state in locals, its signal in the chunk.
// The running segment began with the sample that entered at frame start - 1 (relative to the chunk),
// so at frame j it has counted j - start frames before the current one. Its level is detected up to
// frame detected: the levels of the frames from there on are taken in where they are needed, at the
// segment's end or the chunk's.
struct Quendale::Segment
{
  const float* entering;
  const float* level; // the detected levels ("ISP"), or null for the entering samples' magnitudes
  float before;       // the sample that entered before frame 0
  int start;
  int detected;
  float peak;
  float limGain;
  float prevSegGain;
  std::vector<float>* ring;
  Relaxed<float>* attnMeter;
  Relaxed<float>* peakHold;
  int* peakHoldCount;

  // The running segment's level raised by the frames up to frame to.
  void Detect(int to)
  {
    if (level)
      peak = sample_scan::RaisePeak<false>(peak, level + detected, to - detected);
    else
      peak = sample_scan::RaisePeak<true>(peak, entering + detected, to - detected);
    detected = to;
  }
};

namespace
{
// n values into a ring of size slots from slot at on, wrapping at its end; and out of it.
void CopyIntoRing(const float* in, float* ring, int size, int at, int n)
{
  const int run = std::min(n, size - at);
  std::copy_n(in, run, ring + at);
  std::copy_n(in + run, n - run, ring);
}

void CopyFromRing(const float* ring, int size, int at, float* out, int n)
{
  const int run = std::min(n, size - at);
  std::copy_n(ring + at, run, out);
  std::copy_n(ring, n - run, out + run);
}
} // namespace

Quendale::BlockSettings Quendale::ReadSettings() const
{
  return {mHPFIn,   mISP,          mStLink,     mDelta,       mBypass,        mDitherMode, mGainLin,
          mInvGain, mGRCompFactor, mCeilingLin, mReleaseStep, mReleaseRemain, mReleaseCap};
}

void Quendale::ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames)
{
  const ScopedFlushDenormals flushDenormals;

  const bool stereo = MaxNChannels(iplug::kInput) >= 2 && IsChannelConnected(iplug::kInput, 1);
  mStereoIn = stereo;
  if (nFrames <= 0)
  {
    BlockEnd(nFrames);
    return;
  }

  // In mono both channels of the chain run on input channel 0, and the right one's result is what
  // stays in output channel 0.
  const iplug::sample* inL = inputs[0];
  const iplug::sample* inR = stereo ? inputs[1] : inputs[0];
  iplug::sample* outL = outputs[0];
  iplug::sample* outR = stereo ? outputs[1] : outputs[0];
  const BlockSettings settings = ReadSettings();
  const float faderStep = (mOutFaderTarget - mOutFaderGain) / static_cast<float>(nFrames);
  for (int done = 0; done < nFrames; done += kChunk)
    ProcessChunk(inL + done, inR + done, outL + done, outR + done, std::min(kChunk, nFrames - done), settings,
                 faderStep);

  BlockEnd(nFrames);
}

void Quendale::ProcessChunk(const iplug::sample* inL, const iplug::sample* inR, iplug::sample* outL,
                            iplug::sample* outR, int n, const BlockSettings& s, float faderStep)
{
  float* curL = mChunk.cur[0];
  float* curR = mChunk.cur[1];
  input_samples::TakeBlock(inL, curL, n);
  input_samples::TakeBlock(inR, curR, n);

  // The dry signal is heard only in "Bypass" and "Delta"; the line keeps it either way.
  if (s.bypass || s.delta)
    mDryDelay->ProcessBlock2(curL, curR, mChunk.dry[0], mChunk.dry[1], n);
  else
    mDryDelay->StoreBlock2(curL, curR, n);
  if (s.hpfIn)
    mHPFilter->ProcessBlock2(curL, curR, curL, curR, n);
  for (int i = 0; i < n; ++i)
    curL[i] *= s.gainLin;
  for (int i = 0; i < n; ++i)
    curR[i] *= s.gainLin;
  mInterpDelay->ProcessBlock2(curL, curR, mChunk.entering[0], mChunk.entering[1], n);

  if (s.isp)
  {
    // The detector's input is the gained pair before the interpolation delay, which the filter's
    // latency makes up for. The scaled pair goes where the entering pair's levels will be.
    float* ispL = mChunk.level[0];
    float* ispR = mChunk.level[1];
    for (int i = 0; i < n; ++i)
      ispL[i] = curL[i] * mISPGain;
    for (int i = 0; i < n; ++i)
      ispR[i] = curR[i] * mISPGain;
    mInterpFilter->PeakLevels2(ispL, ispR, n, mOversampling, ispL, ispR);
  }

  RunGainComputer(n, s);
  OutputStage(n, s, faderStep, outL, outR);
}

// Per frame, the gain computer exchanges the ring, takes each channel's segment step, links the two
// gains and detects the level. Between two segment ends nothing but the exchange and the detection
// happens: the exchange runs for the whole chunk (the pairs in before any segment end, out after the
// last), the detection over whole stretches of frames, and the steps at the frames where a segment ends.
void Quendale::RunGainComputer(int n, const BlockSettings& s)
{
  Segment left{mChunk.entering[0],
               s.isp ? mChunk.level[0] : nullptr,
               mPrevL,
               -mSegLenL,
               0,
               mSegPeakL,
               mLimGainL,
               mPrevSegGainL,
               &mLookaheadL,
               &mAttnMeterL,
               &mPeakHoldL,
               &mPeakHoldCountL};
  Segment right{mChunk.entering[1],
                s.isp ? mChunk.level[1] : nullptr,
                mPrevR,
                -mSegLenR,
                0,
                mSegPeakR,
                mLimGainR,
                mPrevSegGainR,
                &mLookaheadR,
                &mAttnMeterR,
                &mPeakHoldR,
                &mPeakHoldCountR};

  int endL = NextSegmentEnd(left, 0, n);
  int endR = NextSegmentEnd(right, 0, n);
  // The link averages the gains every frame; once they are equal it changes them only after a segment
  // end. Its first frame counts too, for gains that differ since the link was off.
  if (s.link && endL != 0 && endR != 0)
    left.limGain = right.limGain = (left.limGain + right.limGain) * 0.5f;

  // The chunk's entering pairs go into the ring first: a segment that ends within the chunk reaches
  // back over them, and never over a pair that has left.
  const int ringSize = static_cast<int>(mLookaheadL.size());
  CopyIntoRing(mChunk.entering[0], mLookaheadL.data(), ringSize, mLookaheadPos, n);
  CopyIntoRing(mChunk.entering[1], mLookaheadR.data(), ringSize, mLookaheadPos, n);

  for (;;)
  {
    const int frame = std::min(endL, endR);
    if (frame >= n)
      break;
    if (endL == frame)
      EndSegment(left, frame, s);
    if (endR == frame)
      EndSegment(right, frame, s);
    if (s.link)
      left.limGain = right.limGain = (left.limGain + right.limGain) * 0.5f;
    if (endL == frame)
      endL = NextSegmentEnd(left, frame + 1, n);
    if (endR == frame)
      endR = NextSegmentEnd(right, frame + 1, n);
  }
  left.Detect(n);
  right.Detect(n);

  // Each pair leaves mLookaheadLen frames after it entered, every gain of its segment applied.
  int leaving = mLookaheadPos - mLookaheadLen;
  if (leaving < 0)
    leaving += ringSize;
  CopyFromRing(mLookaheadL.data(), ringSize, leaving, mChunk.out[0], n);
  CopyFromRing(mLookaheadR.data(), ringSize, leaving, mChunk.out[1], n);
  mLookaheadPos = mLookaheadPos + n < ringSize ? mLookaheadPos + n : mLookaheadPos + n - ringSize;

  mPrevL = left.entering[n - 1];
  mPrevR = right.entering[n - 1];
  mSegLenL = n - left.start;
  mSegLenR = n - right.start;
  mSegPeakL = left.peak;
  mSegPeakR = right.peak;
  mLimGainL = left.limGain;
  mLimGainR = right.limGain;
  mPrevSegGainL = left.prevSegGain;
  mPrevSegGainR = right.prevSegGain;
}

int Quendale::NextSegmentEnd(const Segment& seg, int from, int n) const
{
  // At frame j the segment has counted j - start frames before the current one: it may end at a zero
  // crossing once that count reaches mMinSegLen, and ends when it reaches mLookaheadLen - 2 (the
  // segment then holds mLookaheadLen - 1 samples).
  const int first = std::max(from, seg.start + mMinSegLen);
  const int byLength = std::max(first, seg.start + mLookaheadLen - 2);
  const int last = std::min(byLength, n);
  if (first < last)
  {
    const int crossing = sample_scan::FirstCrossing(seg.entering, seg.before, first, last);
    if (crossing < last)
      return crossing;
  }
  return std::min(byLength, n);
}

void Quendale::EndSegment(Segment& seg, int frame, const BlockSettings& s)
{
  const int n = frame - seg.start + 1;
  seg.Detect(frame);
  float target = s.ceilingLin / seg.peak;
  if (s.releaseCap < target)
    target = s.releaseCap;
  if (seg.limGain > target)
    seg.limGain = target;
  else
    seg.limGain = target * s.releaseStep + seg.limGain * s.releaseRemain;
  if (seg.limGain > 1.0f)
    seg.limGain = 1.0f;
  const float g = seg.limGain;

  if (*seg.peakHold > g)
  {
    *seg.peakHold = g;
    *seg.peakHoldCount = mPeakHoldSamples;
  }

  // The segment is the n pairs that entered before this frame's.
  ApplySegmentGain(*seg.ring, mLookaheadPos + frame, n, seg.prevSegGain, g);

  // This frame's level belongs to the segment that now begins.
  seg.prevSegGain = g;
  seg.peak = kSegPeakFloor;
  seg.start = frame + 1;
  *seg.attnMeter = g;
}

void Quendale::ApplySegmentGain(std::vector<float>& ring, int end, int n, float prevSegGain, float g)
{
  // The segment's n samples lie in the slots before end, oldest (leaving first) to newest, wrapping
  // at the ring's end: at most two runs of slots.
  const int len = static_cast<int>(ring.size());
  float* data = ring.data();
  if (n >= mLookaheadLen)
  {
    // Only a look-ahead shorter than a segment (one frame, before the first reset): the per-frame form
    // counts the segment's positions round the look-ahead, so its factors fall on the pairs still held,
    // the current one among them. Pair by pair, as it does.
    const float c = 1.0f / static_cast<float>(n);
    for (int m = 1; m <= n; ++m)
    {
      int slot = end - (n - m + 1) % mLookaheadLen;
      slot = slot < 0 ? slot + len : (slot >= len ? slot - len : slot);
      const float mc = static_cast<float>(m) * c;
      data[slot] *= prevSegGain >= g ? g : (1.0f - mc) * prevSegGain + mc * g;
    }
    return;
  }
  int first = end - n;
  if (first < 0)
    first += len;
  else if (first >= len)
    first -= len;
  const int run1 = std::min(n, len - first);
  if (prevSegGain >= g)
  {
    for (int i = 0; i < run1; ++i)
      data[first + i] *= g;
    for (int i = 0; i < n - run1; ++i)
      data[i] *= g;
    return;
  }
  // Rising gain: a linear ramp in output order, from one step above the previous gain up to g; the
  // sample at ramp step m (1 for the oldest) is multiplied by (1 - m c) prevSegGain + m c g.
  const float c = 1.0f / static_cast<float>(n);
  for (int i = 0; i < run1; ++i)
  {
    const float mc = static_cast<float>(i + 1) * c;
    data[first + i] *= (1.0f - mc) * prevSegGain + mc * g;
  }
  for (int i = 0; i < n - run1; ++i)
  {
    const float mc = static_cast<float>(run1 + i + 1) * c;
    data[i] *= (1.0f - mc) * prevSegGain + mc * g;
  }
}

namespace
{
// The chain's results as the host's samples: op(i) for every frame.
template <typename Op>
void Write(iplug::sample* out, int n, Op op)
{
  for (int i = 0; i < n; ++i)
    out[i] = static_cast<iplug::sample>(op(i));
}
} // namespace

void Quendale::OutputStage(int n, const BlockSettings& s, float faderStep, iplug::sample* outL,
                           iplug::sample* outR)
{
  float* yL = mChunk.out[0];
  float* yR = mChunk.out[1];
  const float* dryL = mChunk.dry[0];
  const float* dryR = mChunk.dry[1];

  // The fader gain is a running sum, one step per frame. While the fader rests, a step leaves the gain
  // exactly as it is (bit for bit: with flush-to-zero a gain may be -0, which a step of +0 turns into
  // +0), and every frame takes the same gain.
  const float gain = mOutFaderGain;
  const bool resting = std::bit_cast<uint32_t>(gain + faderStep) == std::bit_cast<uint32_t>(gain);
  if (resting && s.ditherMode == 0)
  {
    // Nothing on the way keeps state: one pass from the look-ahead's output to the host's samples.
    if (s.bypass)
    {
      Write(outL, n, [&](int i) { return dryL[i]; });
      Write(outR, n, [&](int i) { return dryR[i]; });
    }
    else if (s.delta)
    {
      Write(outL, n, [&](int i) { return (dryL[i] - yL[i] * s.invGain) * gain; });
      Write(outR, n, [&](int i) { return (dryR[i] - yR[i] * s.invGain) * gain; });
    }
    else
    {
      Write(outL, n, [&](int i) { return (yL[i] * s.grCompFactor) * gain; });
      Write(outR, n, [&](int i) { return (yR[i] * s.grCompFactor) * gain; });
    }
    return;
  }

  if (s.delta)
  {
    for (int i = 0; i < n; ++i)
      yL[i] = dryL[i] - yL[i] * s.invGain;
    for (int i = 0; i < n; ++i)
      yR[i] = dryR[i] - yR[i] * s.invGain;
  }
  else
  {
    for (int i = 0; i < n; ++i)
      yL[i] = yL[i] * s.grCompFactor;
    for (int i = 0; i < n; ++i)
      yR[i] = yR[i] * s.grCompFactor;
  }

  if (resting)
  {
    for (int i = 0; i < n; ++i)
      yL[i] = yL[i] * gain;
    for (int i = 0; i < n; ++i)
      yR[i] = yR[i] * gain;
  }
  else
  {
    float running = gain;
    for (int i = 0; i < n; ++i)
    {
      running += faderStep;
      yL[i] = yL[i] * running;
      yR[i] = yR[i] * running;
    }
    mOutFaderGain = running;
  }

  if (s.ditherMode != 0)
  {
    for (int i = 0; i < n; ++i)
      yL[i] = static_cast<float>(static_cast<double>(yL[i]) * kDitherPreScale);
    for (int i = 0; i < n; ++i)
      yR[i] = static_cast<float>(static_cast<double>(yR[i]) * kDitherPreScale);
    for (int i = 0; i < n; ++i)
      mDither.Process(yL[i], yR[i], yL[i], yR[i]);
  }

  // Bypass replaces the result; the chain above still ran, so its state moves on as it would.
  const float* resultL = s.bypass ? dryL : yL;
  const float* resultR = s.bypass ? dryR : yR;
  Write(outL, n, [&](int i) { return resultL[i]; });
  Write(outR, n, [&](int i) { return resultR[i]; });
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
