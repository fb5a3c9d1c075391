#include "audiofft/AudioFFT.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <new>
#include <random>
#include <thread>
#include <vector>

// One test asks for more memory than any system has: under AddressSanitizer such a request
// answers null (as the C library does) instead of ending the program.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace
{

std::vector<float> RandomSignal(size_t n, unsigned seed)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  std::vector<float> x(n);
  for (auto& v : x)
    v = dist(rng);
  return x;
}

// Largest deviation of fft(x) from the direct DFT, computed in double precision.
double MaxErrorAgainstDirectDFT(audiofft::AudioFFT& fft, const std::vector<float>& x)
{
  const size_t n = x.size();
  const size_t bins = audiofft::AudioFFT::ComplexSize(n);
  std::vector<float> re(bins), im(bins);
  fft.fft(x.data(), re.data(), im.data());
  double worst = 0.0;
  for (size_t k = 0; k < bins; ++k)
  {
    double sr = 0.0, si = 0.0;
    for (size_t i = 0; i < n; ++i)
    {
      const double phase = -2.0 * M_PI * static_cast<double>(k * i % n) / static_cast<double>(n);
      sr += x[i] * std::cos(phase);
      si += x[i] * std::sin(phase);
    }
    worst = std::max({worst, std::abs(sr - re[k]), std::abs(si - im[k])});
  }
  return worst;
}

TEST(AudioFFT, ForwardIsTheUnscaledDFTWithRealEndBins)
{
  for (size_t n : {4u, 16u, 256u, 1024u})
  {
    audiofft::AudioFFT fft;
    fft.init(n);
    const auto x = RandomSignal(n, static_cast<unsigned>(n));
    EXPECT_LT(MaxErrorAgainstDirectDFT(fft, x), 1e-5 * static_cast<double>(n)) << "N = " << n;

    std::vector<float> re(n / 2 + 1), im(n / 2 + 1);
    fft.fft(x.data(), re.data(), im.data());
    EXPECT_EQ(im[0], 0.0f);
    EXPECT_EQ(im[n / 2], 0.0f);
  }
}

TEST(AudioFFT, InverseUndoesForwardIncludingOneOverN)
{
  for (size_t n : {4u, 256u, 16384u, 65536u})
  {
    audiofft::AudioFFT fft;
    fft.init(n);
    const auto x = RandomSignal(n, 7);
    std::vector<float> re(n / 2 + 1), im(n / 2 + 1), y(n);
    fft.fft(x.data(), re.data(), im.data());
    fft.ifft(y.data(), re.data(), im.data());
    for (size_t i = 0; i < n; ++i)
      ASSERT_NEAR(y[i], x[i], 1e-5f) << "N = " << n << ", i = " << i;
  }
}

// The copy-free forms run the same plans on the caller's arrays: their results equal those of fft and
// ifft bit for bit, on aligned arrays (run in place of the kit's buffers) and on others (copied).
TEST(AudioFFT, InterleavedFormsGiveTheSameBits)
{
  for (size_t n : {4u, 256u, 1024u, 16384u, 65536u})
    for (const size_t offset : {0u, 1u})
    {
      audiofft::AudioFFT fft;
      fft.init(n);
      const size_t bins = n / 2 + 1;
      // A block as the convolution filters transform it: input in the first half, zeros after.
      auto x = RandomSignal(n, static_cast<unsigned>(n + offset));
      std::fill(x.begin() + static_cast<long>(n / 2), x.end(), 0.0f);
      audiofft::AlignedFloats data(n + offset), spectrum(2 * bins + offset), back(n + offset);
      std::copy(x.begin(), x.end(), data.begin() + static_cast<long>(offset));
      fft.fftInterleaved(data.data() + offset, spectrum.data() + offset);

      std::vector<float> re(bins), im(bins), y(n);
      fft.fft(x.data(), re.data(), im.data());
      for (size_t k = 0; k < bins; ++k)
      {
        ASSERT_EQ(std::bit_cast<uint32_t>(spectrum[offset + 2 * k]), std::bit_cast<uint32_t>(re[k]))
            << n << " " << k;
        ASSERT_EQ(std::bit_cast<uint32_t>(spectrum[offset + 2 * k + 1]), std::bit_cast<uint32_t>(im[k]))
            << n << " " << k;
      }
      for (size_t i = 0; i < n; ++i)
        ASSERT_EQ(data[offset + i], x[i]) << "the input is left as it was";

      audiofft::AlignedFloats spectrumCopy(spectrum), unscaled(n + offset);
      fft.ifftInterleaved(back.data() + offset, spectrum.data() + offset);
      fft.ifftInterleavedUnscaled(unscaled.data() + offset, spectrumCopy.data() + offset);
      fft.ifft(y.data(), re.data(), im.data());
      const float scale = 1.0f / static_cast<float>(n);
      for (size_t i = 0; i < n; ++i)
      {
        ASSERT_EQ(std::bit_cast<uint32_t>(back[offset + i]), std::bit_cast<uint32_t>(y[i])) << n << " " << i;
        ASSERT_EQ(std::bit_cast<uint32_t>(unscaled[offset + i] * scale), std::bit_cast<uint32_t>(y[i]))
            << n << " " << i;
      }
    }
}

TEST(AudioFFT, ReinitialisingWithAnotherSizeWorks)
{
  audiofft::AudioFFT fft;
  fft.init(1024);
  fft.init(64);
  fft.init(64);
  EXPECT_LT(MaxErrorAgainstDirectDFT(fft, RandomSignal(64, 3)), 1e-4);
}

// Tables that cannot be had (a size no memory holds) fail the way an allocation fails, and the kit
// keeps transforming at the size it had; a kit never initialised runs no plan and writes nothing.
TEST(AudioFFT, FailedInitKeepsTheSizeItHad)
{
  const auto x = RandomSignal(256, 4);
  std::vector<float> re(129, 7.0f), im(129, 7.0f);
  audiofft::AudioFFT fft;
  fft.fft(x.data(), re.data(), im.data());
  EXPECT_EQ(re, std::vector<float>(129, 7.0f));
  EXPECT_EQ(im, std::vector<float>(129, 7.0f));

  fft.init(256);
  fft.fft(x.data(), re.data(), im.data());
  EXPECT_THROW(fft.init(size_t(1) << 58), std::bad_alloc);
  std::vector<float> re2(129), im2(129), back(256);
  fft.fft(x.data(), re2.data(), im2.data());
  EXPECT_EQ(re2, re);
  EXPECT_EQ(im2, im);
  fft.ifft(back.data(), re2.data(), im2.data());
  for (size_t i = 0; i < x.size(); ++i)
    EXPECT_NEAR(back[i], x[i], 1e-5f);
}

TEST(AudioFFT, ObjectsPlannedOnSeveralThreadsAtOnceAllWork)
{
  constexpr int kThreads = 8;
  std::vector<double> errors(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &errors] {
      for (size_t n : {256u, 512u, 128u, 256u})
      {
        audiofft::AudioFFT fft;
        fft.init(n);
        errors[t] = std::max(errors[t], MaxErrorAgainstDirectDFT(fft, RandomSignal(n, t)));
      }
    });
  for (auto& thread : threads)
    thread.join();
  for (double e : errors)
    EXPECT_LT(e, 1e-3);
}

} // namespace
