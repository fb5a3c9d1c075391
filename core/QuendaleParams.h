#pragma once

// The parameters, in their fixed index order (also the order of the saved state).
enum EParams
{
  kHPFIn = 0,
  kHPFFreq,
  kCeiling,
  kGain,
  kRelease,
  kISP,
  kDither,
  kBypass,
  kStLink,
  kGRComp,
  kDelta,
  kGainx2,
  kCeilingx2,
  kABRelease,
  kOutFader,
  kNumParams
};

// Tags by which the idle handler finds the meter controls; every other control is untagged (-1).
enum EControlTags
{
  kCtrlTagAttnMeterL = 0,
  kCtrlTagAttnMeterR,
  kCtrlTagPeakMeterL,
  kCtrlTagPeakMeterR
};
