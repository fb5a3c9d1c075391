#pragma once

#include "iplug/IPlugConstants.h"

#include <atomic>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

namespace iplug
{

// One plug-in parameter: its range, shape, texts and current value. The value is a 64-bit double
// stored and read whole (an atomic), so the audio thread sees either the old or the new value.
class IParam
{
public:
  enum EParamType
  {
    kTypeNone,
    kTypeBool,
    kTypeInt,
    kTypeEnum,
    kTypeDouble
  };

  enum EFlags
  {
    kFlagsNone = 0,
    kFlagCannotAutomate = 0x1,
    kFlagStepped = 0x2
  };

  // Maps a normalised position n in [0, 1] to a real value in [min, max] and back.
  struct Shape
  {
    virtual ~Shape() = default;
    virtual std::unique_ptr<Shape> Clone() const = 0;
    virtual void Init(const IParam&) {}
    virtual double NormalizedToValue(double n, const IParam& param) const = 0;
    virtual double ValueToNormalized(double v, const IParam& param) const = 0;
  };

  // v = min + n (max - min)
  struct ShapeLinear : Shape
  {
    std::unique_ptr<Shape> Clone() const override { return std::make_unique<ShapeLinear>(*this); }
    double NormalizedToValue(double n, const IParam& param) const override;
    double ValueToNormalized(double v, const IParam& param) const override;
  };

  // v = min + n^shape (max - min)
  struct ShapePowCurve : Shape
  {
    explicit ShapePowCurve(double shape) : mShape(shape) {}
    std::unique_ptr<Shape> Clone() const override { return std::make_unique<ShapePowCurve>(*this); }
    double NormalizedToValue(double n, const IParam& param) const override;
    double ValueToNormalized(double v, const IParam& param) const override;
    double mShape;
  };

  // v = exp(n ln(max / min) + ln(min)); a minimum of 0 or below counts as 1e-8.
  struct ShapeExp : Shape
  {
    std::unique_ptr<Shape> Clone() const override { return std::make_unique<ShapeExp>(*this); }
    void Init(const IParam& param) override;
    double NormalizedToValue(double n, const IParam& param) const override;
    double ValueToNormalized(double v, const IParam& param) const override;
    double mMul = 1.0;
    double mAdd = 1.0;
  };

  using DisplayFunc = std::function<void(double value, std::string& display)>;

  IParam();
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;

  void InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                  const char* label = "", int flags = 0, const char* group = "",
                  const Shape& shape = ShapeLinear(), int unit = kUnitCustom, DisplayFunc displayFunc = nullptr);

  // An enumerated parameter: values 0 .. nEnums - 1, step 1, stepped, linear, one text per value.
  void InitEnum(const char* name, int defaultVal, int nEnums, const char* label, int flags, const char* group,
                std::initializer_list<const char*> texts);

  // A text that stands for one exact value wherever the value is shown with display texts.
  void SetDisplayText(double value, const char* text);

  // Value setters constrain: stepped values round to whole steps (halves away from zero), then the
  // value is clamped, lower bound first.
  void Set(double value) { mValue.store(Constrain(value), std::memory_order_relaxed); }
  void SetNormalized(double normalized) { Set(FromNormalized(normalized)); }
  void SetToDefault() { Set(mDefault); }

  double Value() const { return mValue.load(std::memory_order_relaxed); }
  double GetNormalized() const { return ToNormalized(Value()); }
  double GetDefault(bool normalized = false) const { return normalized ? ToNormalized(mDefault) : mDefault; }

  double Constrain(double value) const;
  double ToNormalized(double value) const;
  double FromNormalized(double normalized) const;

  // The current value as text: its display text when it has one (and withDisplayText), else the number
  // with the precision of the step.
  void GetDisplay(std::string& display, bool withDisplayText = true) const { GetDisplay(Value(), display, withDisplayText); }
  void GetDisplay(double value, std::string& display, bool withDisplayText = true) const;
  // As GetDisplay, then a blank and the label, unless the value showed a display text of its own.
  void GetDisplayWithLabel(std::string& display, bool withDisplayText = true) const;

  // The display text of value, or nullptr.
  const char* GetDisplayText(double value) const;
  int NDisplayTexts() const { return static_cast<int>(mDisplayTexts.size()); }

  const char* GetName() const { return mName.c_str(); }
  const char* GetLabel() const { return mLabel.c_str(); }
  const char* GetGroup() const { return mGroup.c_str(); }
  EParamType Type() const { return mType; }
  int GetFlags() const { return mFlags; }
  bool GetStepped() const { return (mFlags & kFlagStepped) != 0; }
  bool GetCanAutomate() const { return (mFlags & kFlagCannotAutomate) == 0; }
  double GetMin() const { return mMin; }
  double GetMax() const { return mMax; }
  double GetRange() const { return mMax - mMin; }
  double GetStep() const { return mStep; }
  int GetDisplayPrecision() const { return mDisplayPrecision; }
  int GetUnit() const { return mUnit; }
  const Shape& GetShape() const { return *mShape; }

private:
  void Init(EParamType type, const char* name, double defaultVal, double minVal, double maxVal, double step,
            const char* label, int flags, const char* group, const Shape& shape, int unit, DisplayFunc displayFunc);

  EParamType mType = kTypeNone;
  std::string mName;
  std::string mLabel;
  std::string mGroup;
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  double mDefault = 0.0;
  int mFlags = 0;
  int mUnit = kUnitCustom;
  int mDisplayPrecision = 0;
  std::unique_ptr<Shape> mShape;
  DisplayFunc mDisplayFunc;
  std::map<double, std::string> mDisplayTexts;
  std::atomic<double> mValue{0.0};
};

} // namespace iplug
