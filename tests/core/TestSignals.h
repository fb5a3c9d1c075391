#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

// Test material, deterministic for a given seed.

inline std::vector<float> Noise(size_t n, float amplitude, uint32_t seed)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> dist(-amplitude, amplitude);
  std::vector<float> x(n);
  for (auto& v : x)
    v = dist(rng);
  return x;
}

inline std::vector<float> Sine(size_t n, double freq, double sampleRate, float amplitude, double phase = 0.0)
{
  std::vector<float> x(n);
  for (size_t i = 0; i < n; ++i)
    x[i] = amplitude * static_cast<float>(std::sin(6.283185307179586 * freq * static_cast<double>(i) / sampleRate + phase));
  return x;
}

// x advanced by d samples (its first d samples dropped), silence after; the same length as x.
inline std::vector<float> Advanced(const std::vector<float>& x, int d)
{
  std::vector<float> y(x.size(), 0.0f);
  for (size_t i = 0; i + static_cast<size_t>(d) < x.size(); ++i)
    y[i] = x[i + static_cast<size_t>(d)];
  return y;
}

inline bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// x delayed by d samples, silence before; the same length as x.
inline std::vector<float> Delayed(const std::vector<float>& x, int d)
{
  std::vector<float> y(x.size(), 0.0f);
  for (size_t i = static_cast<size_t>(d); i < x.size(); ++i)
    y[i] = x[i - static_cast<size_t>(d)];
  return y;
}

inline std::vector<float> Concat(std::initializer_list<std::vector<float>> parts)
{
  std::vector<float> x;
  for (const auto& p : parts)
    x.insert(x.end(), p.begin(), p.end());
  return x;
}

inline float PeakOf(const std::vector<float>& x, size_t from = 0, size_t to = SIZE_MAX)
{
  float peak = 0.0f;
  for (size_t i = from; i < x.size() && i < to; ++i)
    peak = std::fmax(peak, std::fabs(x[i]));
  return peak;
}
