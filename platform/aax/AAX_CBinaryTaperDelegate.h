#pragma once

#include "aax/AAX_ITaperDelegate.h"

// Two-state taper: n of 0.5 or more is on; off is 0 and on is 1.
class AAX_CBinaryTaperDelegate : public AAX_ITaperDelegate<bool>
{
public:
  std::unique_ptr<AAX_ITaperDelegate<bool>> Clone() const override
  {
    return std::make_unique<AAX_CBinaryTaperDelegate>(*this);
  }

  bool ConstrainRealValue(bool value) const override { return value; }
  bool NormalizedToReal(double normalized) const override { return normalized >= 0.5; }
  double RealToNormalized(bool real) const override { return real ? 1.0 : 0.0; }
};
