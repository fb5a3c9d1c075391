#pragma once

#include <memory>

// Maps a parameter's normalised value n (0 to 1, what the host moves) to its real value of type T
// and back. Every method is pure and may run on any thread.
template <typename T>
class AAX_ITaperDelegate
{
public:
  virtual ~AAX_ITaperDelegate() = default;

  virtual std::unique_ptr<AAX_ITaperDelegate> Clone() const = 0;
  // The real value brought into the taper's range.
  virtual T ConstrainRealValue(T value) const = 0;
  // n is constrained to [0, 1] first; the result is constrained to the range.
  virtual T NormalizedToReal(double normalized) const = 0;
  // The value is constrained to the range first; the result is in [0, 1].
  virtual double RealToNormalized(T real) const = 0;
};
