#pragma once

#include <array>
#include <vector>

// A brute-force model of the look-ahead gain computer, written against whole signal histories
// rather than a ring: every segment is a range of sample indices, its level the maximum over that
// range, and every sample gets exactly one gain factor. Used to check the plug-in sample by sample.
struct LimiterModelSettings
{
  int lookaheadLen = 2440;
  int minSegLen = 44;
  float ceilingLin = 1.0f;
  float releaseStep = 0.01f;
  float releaseRemain = 0.99f;
  float releaseCap = 1.1f;
  bool link = true;
};

struct LimiterModelResult
{
  std::array<std::vector<float>, 2> factor;     // gain factor of each entering sample
  std::array<std::vector<float>, 2> out;        // the signal leaving the look-ahead, frame by frame
  std::array<std::vector<int>, 2> segmentEnds;  // frames at which a segment ended
  std::array<std::vector<float>, 2> segmentGain; // the gain computed at each of those ends
};

// entering: the signal entering the look-ahead per channel, starting right after a reset.
// levels: the detected level of each frame per channel; empty means the magnitude of the entering
// sample ("Sample Peak"). A level that is not a number never raises a segment's level.
LimiterModelResult RunLimiterModel(const LimiterModelSettings& settings,
                                   const std::array<std::vector<float>, 2>& entering,
                                   const std::array<std::vector<float>, 2>& levels = {});
