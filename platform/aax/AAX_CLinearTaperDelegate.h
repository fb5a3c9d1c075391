#pragma once

#include "aax/AAX_CPowCurveTaperDelegate.h"

// v = min + n (max - min); n = (v - min) / (max - min), 0.5 when min = max: the power curve with
// exponent 1. An integral T rounds to the nearest whole number, halves upwards:
// v = floor(n (max - min) + min + 0.5).
template <typename T>
class AAX_CLinearTaperDelegate : public AAX_CPowCurveTaperDelegate<T>
{
public:
  AAX_CLinearTaperDelegate(T minValue, T maxValue) : AAX_CPowCurveTaperDelegate<T>(minValue, maxValue, 1.0) {}
};
