/*
 * Defines TestEffect, whose EffectInit registers parameters with mParameterManager and records in
 * mDuplicateAdded whether AddParameter accepted a second one under an ID already in use.
 */
#pragma once

#include "aax/AAX_CBinaryTaperDelegate.h"
#include "aax/AAX_CEffectParameters.h"
#include "aax/AAX_CLinearTaperDelegate.h"
#include "aax/AAX_CLogTaperDelegate.h"
#include "aax/AAX_CNumberDisplayDelegate.h"
#include "aax/AAX_CParameter.h"
#include "aax/AAX_CStringDisplayDelegate.h"

#include <memory>

// A small instance as a framework would make one: the master bypass, a choice "1" and a double "2";
// a second parameter under "2" is refused.
class TestEffect : public AAX_CEffectParameters
{
public:
  // Starts true, so a false value can only come from EffectInit having run and the duplicate being
  // refused.
  bool mDuplicateAdded = true;

protected:
  AAX_Result EffectInit() override
  {
    AAX_CString bypassID;
    // The bypass parameter takes whatever ID the base class reports for the master bypass.
    GetMasterBypassParameter(&bypassID);
    mParameterManager.AddParameter(std::make_unique<AAX_CParameter<bool>>(
        bypassID.c_str(), "Master Bypass", false, AAX_CBinaryTaperDelegate(),
        AAX_CStringDisplayDelegate<bool>({{false, "bypass"}, {true, "on"}}), true));

    auto dither = std::make_unique<AAX_CParameter<int>>(
        "1", "Dither", 0, AAX_CLinearTaperDelegate<int>(0, 4),
        AAX_CStringDisplayDelegate<int>(
            {{0, "Off"}, {1, "16 Flat"}, {2, "16 Shaped"}, {3, "24 Flat"}, {4, "24 Shaped"}}),
        true);
    // Five steps match the 0..4 range, one for each display string.
    dither->SetNumberOfSteps(5);
    dither->SetType(AAX_eParameterType_Discrete);
    mParameterManager.AddParameter(std::move(dither));

    mParameterManager.AddParameter(std::make_unique<AAX_CParameter<double>>(
        "2", "HPF freq", 20.0, AAX_CLogTaperDelegate<double>(15.0, 150.0),
        AAX_CNumberDisplayDelegate<double>(2, "Hz"), true));

    mDuplicateAdded = mParameterManager.AddParameter(std::make_unique<AAX_CParameter<double>>(
        "2", "Other", 0.0, AAX_CLinearTaperDelegate<double>(0.0, 1.0), AAX_CNumberDisplayDelegate<double>(2),
        true));
    return AAX_SUCCESS;
  }
};
