#pragma once

#include "signal/Dither.h"
#include "signal/FFTFIRFilter.h"
#include "signal/FFTInterpolationFilter.h"
#include "signal/FIRDelayComp2.h"

#include <vector>

class QuendaleProbe;

// The plug-in's audio callback in its straightforward form: every frame runs once through the
// signal blocks' one-sample calls and the gain computer's steps, reading every setting afresh, exactly
// in the order of operations the plug-in is defined by. The tests hold the plug-in's render path,
// however it is arranged for speed, to this form bit for bit.
//
// It mirrors one instance from its construction on: the settings and the deferred requests are
// taken from the plug-in's own derived values before each block, so both see the same parameters.
class ReferenceChain
{
public:
  // The values derived from the parameters, as the plug-in holds them between blocks.
  struct Settings
  {
    bool hpfIn = true;
    float hpfFreq = 20.0f;
    float gainLin = 1.0f;
    float invGain = 1.0f;
    float grCompFactor = 1.0f;
    float ceilingLin = 1.0f;
    float releaseStep = 0.01f;
    float releaseRemain = 0.99f;
    float releaseCap = 1.1f;
    bool link = true;
    bool isp = false;
    bool delta = false;
    bool bypass = false;
    int ditherMode = 0;
    bool ditherShaped = false;
    bool dither24 = false;
    float outFaderTarget = 1.0f;
    bool hpfFreqChanged = false;
    bool latencyChanged = false;

    static Settings Of(const QuendaleProbe& probe);
  };

  ReferenceChain() = default;
  ReferenceChain(const ReferenceChain&) = delete;
  ReferenceChain& operator=(const ReferenceChain&) = delete;

  // The plug-in's reset at a sample rate, with the filter settings of s.
  void Reset(float sampleRate, const Settings& s);
  // The plug-in as constructed, before any reset: a look-ahead of one frame, the blocks as made.
  void AsConstructed();

  // One render call of n frames, as the host wrapper hands it to the plug-in: the 32-bit host samples
  // widened to 64 bits, the callback, the results narrowed again. Mono when inR == inL and
  // outR == outL. Runs the block end, which takes the deferred requests of s.
  void Render(const float* inL, const float* inR, float* outL, float* outR, int n, const Settings& s);

  int Latency() const { return mLatency; }
  float AttnMeter(int c) const { return c == 0 ? mAttnMeterL : mAttnMeterR; }
  float PeakHold(int c) const { return c == 0 ? mPeakHoldL : mPeakHoldR; }
  int PeakHoldCount(int c) const { return c == 0 ? mPeakHoldCountL : mPeakHoldCountR; }
  float MaxCapture(int c) const { return c == 0 ? mMaxCaptureL : mMaxCaptureR; }

private:
  void ProcessBlock(double** inputs, double** outputs, bool stereo, int nFrames, const Settings& s);
  void SegmentStep(float entering, float prev, int& segLen, float& segPeak, float& limGain,
                   float& prevSegGain, std::vector<float>& ring, float& attnMeter, float& peakHold,
                   int& peakHoldCount, const Settings& s);
  void ApplySegmentGain(std::vector<float>& ring, int n, float prevSegGain, float g);
  void BlockEnd(int nFrames, const Settings& s);
  int ComputeLatency(bool hpfIn) const;

  FIRDelayComp2 mDryDelay;
  FIRDelayComp2 mInterpDelay;
  FFTFIRFilter mHPFilter;
  FFTInterpolationFilter mInterpFilter;
  Dither mDither;
  std::vector<float> mLookaheadL;
  std::vector<float> mLookaheadR;
  int mLookaheadPos = 0;
  int mLookaheadLen = 0;
  int mMinSegLen = 0;
  int mOversampling = 8;
  float mISPGain = 1.0f;
  int mPeakHoldSamples = 0;
  int mLatency = 0;
  std::vector<double> mIn[2];
  std::vector<double> mOut[2];

  float mOutFaderGain = 1.0f;
  float mSegPeakL = 1e-5f;
  float mSegPeakR = 1e-5f;
  float mPrevL = 0.0f;
  float mPrevR = 0.0f;
  int mSegLenL = 0;
  int mSegLenR = 0;
  float mLimGainL = 1.0f;
  float mLimGainR = 1.0f;
  float mPrevSegGainL = 1.0f;
  float mPrevSegGainR = 1.0f;
  float mAttnMeterL = 1.0f;
  float mAttnMeterR = 1.0f;
  float mPeakHoldL = 1.0f;
  float mPeakHoldR = 1.0f;
  int mPeakHoldCountL = 0;
  int mPeakHoldCountR = 0;
  float mMaxCaptureL = 1.0f;
  float mMaxCaptureR = 1.0f;
};
