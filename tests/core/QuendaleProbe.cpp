#include "QuendaleProbe.h"

#include "signal/FFTFIRFilter.h"
#include "signal/FFTInterpolationFilter.h"

int QuendaleProbe::HPFLatency() const { return mPlug.mHPFilter->GetLatency(); }
int QuendaleProbe::InterpLatency() const { return mPlug.mInterpFilter->GetLatency(); }
