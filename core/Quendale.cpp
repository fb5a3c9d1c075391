#include "core/Quendale.h"

#include "core/QuendaleConfig.h"
#include "iplug/WDL_Mutex.h"
#include "signal/FFTFIRFilter.h"
#include "signal/FFTInterpolationFilter.h"
#include "signal/FIRDelayComp2.h"

#include <cmath>
#include <memory>

namespace iplug
{

IPlugAAX* MakePlug(const InstanceInfo& info)
{
  // Serialises the creation of plug-in objects; made once, even when several threads arrive at once.
  static WDL_Mutex sMutex;
  WDL_MutexLock lock(&sMutex);
  return new Quendale(info);
}

} // namespace iplug

Quendale::Quendale(const iplug::InstanceInfo& info) : iplug::IPlugAAX(info, MakeQuendaleConfig(kNumParams, 1))
{
  using iplug::IParam;
  GetParam(kHPFIn)->InitEnum("HPF in", mHPFIn ? 1 : 0, 2, "", 0, "", {"HPF Out", "HPF In"});
  GetParam(kHPFFreq)->InitDouble("HPF freq", mHPFFreq, 15.0, 150.0, 1.0, "Hz", 0, "", IParam::ShapeExp());
  GetParam(kCeiling)->InitDouble("Ceiling", mCeilingDb, -10.0, 0.0, 0.1, "dB", 0, "", IParam::ShapeLinear());
  GetParam(kGain)->InitDouble("Gain", mGainDb, 0.0, 10.0, 0.1, "dB", 0, "", IParam::ShapeLinear());
  GetParam(kRelease)->InitDouble("Release", mRelease, 1.0, 100.0, 0.1, "", 0, "", IParam::ShapeExp());
  GetParam(kISP)->InitEnum("ISP", mISP ? 1 : 0, 2, "", 0, "", {"Sample Peak", "ISP"});
  GetParam(kDither)->InitEnum("Dither", mDitherMode, 5, "", 0, "",
                              {"Off", "16 Flat", "16 Shaped", "24 Flat", "24 Shaped"});
  GetParam(kBypass)->InitEnum("Bypass", mBypass ? 1 : 0, 2, "", 0, "", {"Process", "Bypass"});
  GetParam(kStLink)->InitEnum("St Link", mStLink ? 1 : 0, 2, "", 0, "", {"Indep", "X-Link"});
  GetParam(kGRComp)->InitEnum("GR Comp", mGRComp ? 1 : 0, 2, "", 0, "", {"Out", "GR Comp"});
  GetParam(kDelta)->InitEnum("Delta", mDelta ? 1 : 0, 2, "", 0, "", {"Normal", "Delta"});
  GetParam(kGainx2)->InitEnum("Gainx2", mGainx2 ? 1 : 0, 2, "", 0, "", {"Gainx1", "Gainx2"});
  GetParam(kCeilingx2)->InitEnum("Ceilingx2", mCeilingx2 ? 1 : 0, 2, "", 0, "", {"Ceilingx1", "Ceilingx2"});
  GetParam(kABRelease)->InitEnum("AB Release", 0, 2, "", 0, "", {"A shape", "B shape"});
  GetParam(kOutFader)->InitDouble("Out Fader", mOutFaderDb, -96.0, 0.0, 0.1, "dB", 0, "", IParam::ShapePowCurve(0.25));
  GetParam(kOutFader)->SetDisplayText(-96.0, "-INF");

  mMakeGraphicsFunc = [this] { return MakeEditorGraphics(); };
  mLayoutFunc = [this](iplug::igraphics::IGraphics* pGraphics) { LayoutEditor(pGraphics); };

  // The blocks are held here until nothing more can fail, so that an allocation failure on the way
  // frees those already made.
  auto dryDelay = std::make_unique<FIRDelayComp2>();
  auto interpDelay = std::make_unique<FIRDelayComp2>();
  auto interpFilter = std::make_unique<FFTInterpolationFilter>();
  auto hpFilter = std::make_unique<FFTFIRFilter>();
  // Until a reset sizes them for the host's rate, the rings hold one silent frame (a look-ahead of
  // one frame, every frame a segment end) and the chunk the render path needs beside it: the gain
  // computer's indices stay within them even for a host that renders before a successful
  // initialisation.
  mLookaheadL.assign(1 + kChunk, 0.0f);
  mLookaheadR.assign(1 + kChunk, 0.0f);
  mLookaheadLen = 1;

  // The derived values from the defaults, so that none is ever read undefined, even by a host that
  // processes before it sets any parameter.
  ComputeCeiling();
  ComputeGain();
  ComputeRelease(true);
  ComputeDither();
  ComputeOutFader();

  MakeDefaultPreset("Default", 1);

  mDryDelay = dryDelay.release();
  mInterpDelay = interpDelay.release();
  mInterpFilter = interpFilter.release();
  mHPFilter = hpFilter.release();
}

Quendale::~Quendale()
{
  delete mDryDelay;
  delete mInterpDelay;
  delete mInterpFilter;
  delete mHPFilter;
  std::vector<float>().swap(mLookaheadR);
  std::vector<float>().swap(mLookaheadL);
}

void Quendale::ComputeCeiling()
{
  mCeilingDb = static_cast<float>(GetParam(kCeiling)->Value());
  const float db = mCeilingDb;
  mCeilingLin = mCeilingx2 ? std::pow(10.0f, db / 10.0f) : std::pow(10.0f, db / 20.0f);
}

void Quendale::ComputeGain()
{
  mGainDb = static_cast<float>(GetParam(kGain)->Value());
  const float db = mGainDb;
  const float gainLin = mGainx2 ? std::pow(10.0f, db / 10.0f) : std::pow(10.0f, db / 20.0f);
  mGainLin = gainLin;
  const float invGain = 1.0f / gainLin;
  mInvGain = invGain;
  mGRCompFactor = mGRComp ? invGain : 1.0f;
}

void Quendale::ComputeRelease(bool setCap)
{
  const bool shapeB = GetParam(kABRelease)->Value() != 0.0;
  const float c = shapeB ? 25.0f : 20.0f;
  const float cap = shapeB ? 1000.1f : 1.1f;
  const float product = mRelease * c;
  const float step = 1.0f / product;
  mReleaseStep = step;
  mReleaseRemain = 1.0f - step;
  if (setCap)
    mReleaseCap = cap;
}

void Quendale::ComputeDither()
{
  const int mode = static_cast<int>(GetParam(kDither)->Value());
  mDitherMode = mode;
  mDither.SetDither(mode == 2 || mode == 4, mode == 3 || mode == 4);
}

void Quendale::ComputeOutFader()
{
  mOutFaderDb = static_cast<float>(GetParam(kOutFader)->Value());
  const float db = mOutFaderDb;
  mOutFaderTarget = db <= -96.0f ? 0.0f : std::pow(10.0f, db / 20.0f);
}

void Quendale::OnParamChange(int paramIdx)
{
  if (paramIdx < 0 || paramIdx >= kNumParams)
    return;
  const double value = GetParam(paramIdx)->Value();
  switch (paramIdx)
  {
  case kHPFIn:
    mHPFIn = value != 0.0;
    mLatencyChanged = true;
    break;
  case kHPFFreq:
    mHPFFreq = static_cast<float>(value);
    mHPFFreqChanged = true;
    break;
  case kCeiling:
    ComputeCeiling();
    break;
  case kGain:
    ComputeGain();
    break;
  case kRelease:
    mRelease = static_cast<float>(value);
    ComputeRelease(false);
    break;
  case kISP:
    mISP = value != 0.0;
    break;
  case kDither:
    ComputeDither();
    break;
  case kBypass:
    mBypass = value != 0.0;
    break;
  case kStLink:
    mStLink = value != 0.0;
    break;
  case kGRComp:
    mGRComp = value != 0.0;
    ComputeGain();
    break;
  case kDelta:
    mDelta = value != 0.0;
    break;
  case kGainx2:
    mGainx2 = value != 0.0;
    mGRComp = GetParam(kGRComp)->Value() != 0.0;
    ComputeGain();
    break;
  case kCeilingx2:
    mCeilingx2 = value != 0.0;
    ComputeCeiling();
    break;
  case kABRelease:
    ComputeRelease(true);
    break;
  case kOutFader:
    ComputeOutFader();
    break;
  default:
    break;
  }
}

int Quendale::ComputeLatency() const { return LatencyFor(mOversampling, mLookaheadLen); }

int Quendale::LatencyFor(int oversampling, int lookaheadLen) const
{
  int latency = mInterpFilter->GetLatency() / oversampling + lookaheadLen;
  if (mHPFIn)
    latency += mHPFilter->GetLatency();
  return latency;
}

void Quendale::OnReset()
{
  const float fs = static_cast<float>(GetSampleRate());

  int lookaheadLen = 2440;
  int minSegLen = 44;
  int oversampling = 8;
  int hpfSize = 16384;
  if (fs >= 176400.0f)
  {
    lookaheadLen = 9760;
    minSegLen = 176;
    oversampling = 2;
    hpfSize = 65536;
  }
  else if (fs >= 88200.0f)
  {
    lookaheadLen = 4880;
    minSegLen = 88;
    oversampling = 4;
    hpfSize = 32768;
  }
  const float k = static_cast<float>(oversampling);

  // Every step that may fail for lack of memory comes first; each block keeps a usable set-up when
  // its own step fails. The tier and the gain computer's state are committed last, together with the
  // rings they index, so that a failed reset leaves them as the last complete one (or the
  // constructor) set them.
  // The rings hold one chunk more than the look-ahead (see ProcessBlock).
  mLookaheadL.reserve(static_cast<size_t>(lookaheadLen + kChunk));
  mLookaheadR.reserve(static_cast<size_t>(lookaheadLen + kChunk));
  mHPFilter->SetUpFilter(hpfSize, mHPFFreq, fs);
  mInterpFilter->SetUpFilter(256, 0.5f * fs * k * 0.125f, fs * k);
  mInterpDelay->SetUpDelay(mInterpFilter->GetLatency() / oversampling);
  const int latency = LatencyFor(oversampling, lookaheadLen);
  mDryDelay->SetUpDelay(latency);
  if (latency != GetLatency())
    SetLatency(latency);

  // Nothing below allocates: the rings take their length within the storage reserved above.
  mSampleRate = fs;
  mLookaheadLen = lookaheadLen;
  mMinSegLen = minSegLen;
  mOversampling = oversampling;
  mHPFSize = hpfSize;
  mISPGain = k * 1.007f;
  mPeakHoldSamples = static_cast<int>(fs + fs);
  mLatency = latency;
  mLookaheadL.assign(static_cast<size_t>(lookaheadLen + kChunk), 0.0f);
  mLookaheadR.assign(static_cast<size_t>(lookaheadLen + kChunk), 0.0f);
  mLookaheadPos = 0;

  mPrevSegGainL = mPrevSegGainR = 1.0f;
  mSegPeakL = mSegPeakR = 1e-5f;
  mPrevL = mPrevR = 0.0f;
  mSegLenL = mSegLenR = 0;
  mLimGainL = mLimGainR = 1.0f;
  mAttnMeterL = 1.0f;
  mAttnMeterR = 1.0f;
  mPeakHoldCountL = mPeakHoldCountR = 0;
  mMaxCaptureL = 1.0f;
  mMaxCaptureR = 1.0f;
}

void Quendale::OnActivate(bool active)
{
  if (active)
    OnReset();
}
