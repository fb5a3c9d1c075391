/*
 * Steps both channels frame by frame, ending a segment at a sign change or when it reaches the
 * look-ahead span and giving each of its samples a gain factor derived from its peak. After all
 * frames, the output is the entering signal delayed by lookaheadLen and scaled by those factors.
 */
#include "LimiterModel.h"

#include <cmath>

LimiterModelResult RunLimiterModel(const LimiterModelSettings& s, const std::array<std::vector<float>, 2>& entering,
                                   const std::array<std::vector<float>, 2>& levels)
{
  const int frames = static_cast<int>(entering[0].size());
  LimiterModelResult r;
  std::array<int, 2> segStart{-1, -1}; // index of a segment's first sample; -1: the slot before the first frame
  std::array<float, 2> gainState{1.0f, 1.0f};
  std::array<float, 2> prevSegGain{1.0f, 1.0f};
  for (int c = 0; c < 2; ++c)
    r.factor[c].assign(static_cast<size_t>(frames), 1.0f);

  auto level = [&](int c, int i) {
    return levels[c].empty() ? std::fabs(entering[c][static_cast<size_t>(i)]) : levels[c][static_cast<size_t>(i)];
  };

  for (int t = 0; t < frames; ++t)
  {
    for (int c = 0; c < 2; ++c)
    {
      const auto& e = entering[c];
      const float now = e[static_cast<size_t>(t)];
      const float before = t > 0 ? e[static_cast<size_t>(t - 1)] : 0.0f;
      const int n = t - segStart[c]; // samples before this frame that belong to the running segment
      const bool crossing = (now < 0.0f && before > 0.0f) || (now > 0.0f && before < 0.0f);
      // A segment ends only once it holds more than minSegLen samples, and then at a sign change
      // or once n reaches lookaheadLen - 1; with segStart at -1, the first frame has n = 1.
      if (n - 1 < s.minSegLen || !(crossing || n >= s.lookaheadLen - 1))
        continue;

      // A level that is not a number fails the comparison, so it never raises the peak.
      float peak = 1e-5f;
      for (int i = segStart[c] < 0 ? 0 : segStart[c]; i < t; ++i)
        if (level(c, i) > peak)
          peak = level(c, i);
      float target = s.ceilingLin / peak;
      if (s.releaseCap < target)
        target = s.releaseCap;
      // A falling gain is taken at once, and a rising one moves releaseStep of the way to the
      // target.
      float g = gainState[c] > target ? target : target * s.releaseStep + gainState[c] * s.releaseRemain;
      if (g > 1.0f)
        g = 1.0f;
      gainState[c] = g;

      const float inv = 1.0f / static_cast<float>(n);
      for (int i = segStart[c] < 0 ? 0 : segStart[c]; i < t; ++i)
      {
        const int m = i - segStart[c] + 1; // 1 for the oldest sample of the segment
        const float mc = static_cast<float>(m) * inv;
        // A rising gain ramps from the previous segment's gain: with n = 4, mc takes 0.25, 0.5,
        // 0.75 and 1, so the newest sample reaches g.
        r.factor[c][static_cast<size_t>(i)] = prevSegGain[c] >= g ? g : (1.0f - mc) * prevSegGain[c] + mc * g;
      }
      prevSegGain[c] = g;
      segStart[c] = t;
      r.segmentEnds[c].push_back(t);
      r.segmentGain[c].push_back(g);
    }
    if (s.link)
      gainState[0] = gainState[1] = (gainState[0] + gainState[1]) * 0.5f;
  }

  for (int c = 0; c < 2; ++c)
  {
    r.out[c].assign(static_cast<size_t>(frames), 0.0f);
    for (int t = s.lookaheadLen; t < frames; ++t)
    {
      const auto i = static_cast<size_t>(t - s.lookaheadLen);
      r.out[c][static_cast<size_t>(t)] = entering[c][i] * r.factor[c][i];
    }
  }
  return r;
}
