/*
 * Implements a parameter's value mapping and text. The shape turns a normalised position into a
 * value and back. Constrain rounds stepped values and clamps them to the range, and ToNormalized
 * and FromNormalized wrap the shape with clamping on both sides. Init sets the range, shape and
 * display precision before it constrains the default, because Constrain and the shape read those
 * fields. Text comes from an exact-value display text first, then from a display function, then
 * from a number printed with the step's precision.
 */
#include "iplug/IParam.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace iplug
{

double IParam::ShapeLinear::NormalizedToValue(double n, const IParam& param) const
{
  return param.GetMin() + n * param.GetRange();
}

double IParam::ShapeLinear::ValueToNormalized(double v, const IParam& param) const
{
  return (v - param.GetMin()) / param.GetRange();
}

double IParam::ShapePowCurve::NormalizedToValue(double n, const IParam& param) const
{
  return param.GetMin() + std::pow(n, mShape) * param.GetRange();
}

double IParam::ShapePowCurve::ValueToNormalized(double v, const IParam& param) const
{
  return std::pow((v - param.GetMin()) / param.GetRange(), 1.0 / mShape);
}

void IParam::ShapeExp::Init(const IParam& param)
{
  // The logarithms need a positive minimum. With min 20 and max 20000, mAdd = ln 20 and mMul = ln
  // 1000, so n = 0.5 gives about 632.
  const double min = param.GetMin() > 0.0 ? param.GetMin() : 1e-8;
  mAdd = std::log(min);
  mMul = std::log(param.GetMax() / min);
}

double IParam::ShapeExp::NormalizedToValue(double n, const IParam&) const { return std::exp(n * mMul + mAdd); }

double IParam::ShapeExp::ValueToNormalized(double v, const IParam&) const { return (std::log(v) - mAdd) / mMul; }

IParam::IParam() : mShape(std::make_unique<ShapeLinear>()) {}

void IParam::Init(EParamType type, const char* name, double defaultVal, double minVal, double maxVal, double step,
                  const char* label, int flags, const char* group, const Shape& shape, int unit,
                  DisplayFunc displayFunc)
{
  mType = type;
  mName = name;
  mLabel = label;
  mGroup = group;
  mMin = std::min(minVal, maxVal);
  mMax = std::max(minVal, maxVal);
  mStep = step;
  mFlags = flags;
  mUnit = unit;
  mDisplayFunc = std::move(displayFunc);
  // The shape is cloned and initialised only after mMin and mMax are set, because ShapeExp::Init
  // reads both.
  mShape = shape.Clone();
  mShape->Init(*this);

  // Decimals shown: as many as the step needs (step 1: none, step 0.1: one).
  mDisplayPrecision = 0;
  // With step 0.25: 0.25 has a fraction, giving 1; 2.5 has a fraction, giving 2; 25 has none, so
  // two decimals. The cap of six ends the loop for steps that never become whole.
  for (double s = step; mDisplayPrecision < 6 && std::fabs(s - std::round(s)) > 1e-9; s *= 10.0)
    ++mDisplayPrecision;

  mDefault = Constrain(defaultVal);
  Set(mDefault);
}

void IParam::InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                        const char* label, int flags, const char* group, const Shape& shape, int unit,
                        DisplayFunc displayFunc)
{
  Init(kTypeDouble, name, defaultVal, minVal, maxVal, step, label, flags, group, shape, unit,
       std::move(displayFunc));
}

void IParam::InitEnum(const char* name, int defaultVal, int nEnums, const char* label, int flags,
                      const char* group, std::initializer_list<const char*> texts)
{
  // The range is 0 .. nEnums - 1 and kFlagStepped is always added, so Constrain rounds every value
  // to a whole index.
  Init(kTypeEnum, name, defaultVal, 0.0, static_cast<double>(nEnums - 1), 1.0, label, flags | kFlagStepped, group,
       ShapeLinear(), kUnitCustom, nullptr);
  int value = 0;
  for (const char* text : texts)
    SetDisplayText(value++, text);
}

void IParam::SetDisplayText(double value, const char* text) { mDisplayTexts[value] = text; }

const char* IParam::GetDisplayText(double value) const
{
  const auto it = mDisplayTexts.find(value);
  return it == mDisplayTexts.end() ? nullptr : it->second.c_str();
}

double IParam::Constrain(double value) const
{
  double v = value;
  // With step 0.5, 0.74 / 0.5 = 1.48 rounds to 1, giving 0.5, which is then clamped. The grid
  // counts from zero, not from mMin.
  if (GetStepped())
    v = std::round(v / mStep) * mStep;
  return std::min(std::max(v, mMin), mMax);
}

double IParam::ToNormalized(double value) const
{
  // A zero range would divide by zero in the shapes, so every value maps to the middle.
  if (mMax == mMin)
    return 0.5;
  return std::clamp(mShape->ValueToNormalized(Constrain(value), *this), 0.0, 1.0);
}

double IParam::FromNormalized(double normalized) const
{
  return Constrain(mShape->NormalizedToValue(std::clamp(normalized, 0.0, 1.0), *this));
}

void IParam::GetDisplay(double value, std::string& display, bool withDisplayText) const
{
  if (withDisplayText)
    if (const char* text = GetDisplayText(value))
    {
      display = text;
      return;
    }
  if (mDisplayFunc)
  {
    mDisplayFunc(value, display);
    return;
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", mDisplayPrecision, value);
  display = buffer;
}

void IParam::GetDisplayWithLabel(std::string& display, bool withDisplayText) const
{
  GetDisplay(display, withDisplayText);
  // The label is left off only when the current value was actually shown as its own display text.
  const bool ownText = withDisplayText && GetDisplayText(Value()) != nullptr;
  if (!ownText && !mLabel.empty())
  {
    display += " ";
    display += mLabel;
  }
}

} // namespace iplug
