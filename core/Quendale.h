#pragma once

#include "core/QuendaleParams.h"
#include "core/Relaxed.h"
#include "iplug/IPlugAAX.h"
#include "signal/Dither.h"

#include <vector>

class FIRDelayComp2;
class FFTFIRFilter;
class FFTInterpolationFilter;

namespace iplug::igraphics
{
class IGraphics;
class ITextControl;
class IBButtonControl;
} // namespace iplug::igraphics

// The limiter plug-in: parameters and their reactions, sample-rate set-up, the audio callback with
// the look-ahead gain computer, and the meter values handed to the editor.
//
// Threads: ProcessBlock (and OnReset when the block grows) on the audio thread; OnParamChange on
// whichever thread delivers a change; the editor and the timer on the user-interface thread. Fields
// shared between them are Relaxed values, each read and written whole.
class Quendale final : public iplug::IPlugAAX
{
public:
  explicit Quendale(const iplug::InstanceInfo& info);
  ~Quendale() override;

  void OnParamChange(int paramIdx) override;
  // Editor side (defined with the editor): the doubled texts and the "HPF freq" enablement.
  // [user-interface thread]
  void OnParamChangeUI(int paramIdx, iplug::EParamSource source) override;
  // Every 20 ms: after a processed block, the meters, the readouts and the "St Link" enablement.
  // [user-interface thread]
  void OnIdle() override;
  void ProcessBlock(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override;
  void OnReset() override;
  void OnActivate(bool active) override;

private:
  friend class QuendaleProbe;       // read access for tests
  friend class QuendaleEditorProbe; // editor tests

  // The editor (defined with the editor): the graphics factory and the layout function the
  // constructor installs, and the meter-area button's action, which sets the six meter gains back
  // to 1. [user-interface thread]
  iplug::igraphics::IGraphics* MakeEditorGraphics();
  void LayoutEditor(iplug::igraphics::IGraphics* pGraphics);
  void ResetMaxCapture();

  // The render path works through a block in chunks of up to kChunk frames, each stage of the chain
  // over the whole chunk in turn; the order of the operations on every sample stays the per-frame one.
  static constexpr int kChunk = 256;
  struct BlockSettings;
  struct Segment;
  BlockSettings ReadSettings() const;
  void ProcessChunk(const iplug::sample* inL, const iplug::sample* inR, iplug::sample* outL,
                    iplug::sample* outR, int n, const BlockSettings& s, float faderStep);
  void RunGainComputer(int n, const BlockSettings& s);
  int NextSegmentEnd(const Segment& seg, int from, int n) const;
  void EndSegment(Segment& seg, int frame, const BlockSettings& s);
  void ApplySegmentGain(std::vector<float>& ring, int end, int n, float prevSegGain, float g);
  void OutputStage(int n, const BlockSettings& s, float faderStep, iplug::sample* outL, iplug::sample* outR);
  void BlockEnd(int nFrames);
  // The total latency in frames (interpolation delay, look-ahead and, while "HPF in", the high-pass
  // filter) of the current tier, or of the tier with the given values.
  int ComputeLatency() const;
  int LatencyFor(int oversampling, int lookaheadLen) const;
  void ComputeCeiling();
  void ComputeGain();
  void ComputeRelease(bool setCap);
  void ComputeDither();
  void ComputeOutFader();

  std::vector<float> mLookaheadL;
  std::vector<float> mLookaheadR;
  // The look-ahead rings hold mLookaheadLen + kChunk slots: a chunk's entering pairs are stored before
  // the pairs that leave during the chunk are taken out. mLookaheadPos is the slot of the next entering
  // pair; slots ascend with time and wrap at the ring's end.
  int mLookaheadPos = 0;
  int mLookaheadLen = 0;
  FIRDelayComp2* mDryDelay = nullptr;
  FIRDelayComp2* mInterpDelay = nullptr;
  FFTInterpolationFilter* mInterpFilter = nullptr;
  FFTFIRFilter* mHPFilter = nullptr;
  int mHPFSize = 0;
  Dither mDither;
  iplug::igraphics::ITextControl* mMaxCaptureTextL = nullptr;
  iplug::igraphics::ITextControl* mMaxCaptureTextR = nullptr;
  iplug::igraphics::ITextControl* mGainx2Text = nullptr;
  iplug::igraphics::ITextControl* mCeilingx2Text = nullptr;
  iplug::igraphics::IBButtonControl* mPeakResetButton = nullptr;
  Relaxed<float> mHPFFreq = 20.0f;
  Relaxed<float> mCeilingDb = -0.5f;
  Relaxed<float> mCeilingLin;
  Relaxed<float> mGainLin;
  Relaxed<float> mGainDb = 0.0f;
  Relaxed<float> mRelease = 5.0f;
  Relaxed<float> mReleaseStep;
  Relaxed<float> mReleaseRemain;
  Relaxed<float> mOutFaderDb = 0.0f;
  Relaxed<float> mOutFaderTarget;
  float mOutFaderGain = 1.0f;
  Relaxed<int> mDitherMode = 0;
  Relaxed<bool> mStLink = true;
  Relaxed<bool> mGRComp = false;
  Relaxed<bool> mDelta = false;
  Relaxed<bool> mGainx2 = false;
  Relaxed<bool> mCeilingx2 = false;
  float mSampleRate = 0.0f;
  Relaxed<float> mGRCompFactor;
  Relaxed<float> mInvGain;
  float mSegPeakL = 1e-5f;
  float mSegPeakR = 1e-5f;
  float mPrevL = 1.0f;
  float mPrevR = 1.0f;
  Relaxed<float> mReleaseCap = 1.1f;
  float mISPGain = 1.0f;
  float mPrevSegGainL = 1.0f;
  float mPrevSegGainR = 1.0f;
  int mSegLenL = 0;
  int mSegLenR = 0;
  int mMinSegLen = 0;
  int mPeakHoldSamples = 48000;
  int mPeakHoldCountL = 0;
  int mPeakHoldCountR = 0;
  int mLatency = 0;
  int mOversampling = 4;
  float mLimGainL = 1.0f;
  float mLimGainR = 1.0f;
  Relaxed<float> mAttnMeterL = 1.0f;
  Relaxed<float> mAttnMeterR = 1.0f;
  Relaxed<float> mPeakHoldL = 1.0f;
  Relaxed<float> mPeakHoldR = 1.0f;
  Relaxed<float> mMaxCaptureL = 1.0f;
  Relaxed<float> mMaxCaptureR = 1.0f;
  Relaxed<bool> mStereoIn = true;
  Relaxed<bool> mISP = false;
  Relaxed<bool> mBypass = false;
  Relaxed<bool> mHPFIn = true;
  Relaxed<bool> mHPFFreqChanged = true;
  Relaxed<bool> mLatencyChanged = true;
  Relaxed<bool> mMetersChanged = false;
  Relaxed<bool> mLayoutDone = false;

  // Working storage of one chunk, per channel (0 left, 1 right): the input on its way in (as taken in, then
  // high-passed, then gained), the dry delay's output, the pair entering the look-ahead, the detected
  // levels ("ISP"), the pair leaving the look-ahead on its way through the output stage.
  struct ChunkBuffers
  {
    alignas(64) float cur[2][kChunk];
    alignas(64) float dry[2][kChunk];
    alignas(64) float entering[2][kChunk];
    alignas(64) float level[2][kChunk];
    alignas(64) float out[2][kChunk];
  };
  ChunkBuffers mChunk{};
};
