#include "signal/FFTConvolutionFilter.h"

#include <algorithm>
#include <cmath>

template <typename Sizing>
void FFTConvolutionFilter::ForEachArray(int size, Sizing sizing)
{
  const auto n = static_cast<size_t>(size);
  const auto bins = static_cast<size_t>(size / 2 + 1);
  const auto block = static_cast<size_t>(size / 2);
  for (auto* buffer : {&mInBufL, &mInBufR, &mOutBufL, &mOutBufR, &mKernel})
    sizing(*buffer, n);
  for (auto* buffer : {&mSpecReL, &mSpecImL, &mSpecReR, &mSpecImR, &mKernelRe, &mKernelIm})
    sizing(*buffer, bins);
  sizing(mOverlapL, block);
  sizing(mOverlapR, block);
}

void FFTConvolutionFilter::SetUpBlocks(int size, float sampleRate)
{
  // Storage and the FFT's tables first, the new sizes last: when an allocation fails, the filter keeps
  // the sizes, arrays, tables and kernel it had, and stays usable.
  ForEachArray(size, [](std::vector<float>& buffer, size_t length) { buffer.reserve(length); });
  mFFT.init(static_cast<size_t>(size));

  // Nothing below allocates: every array takes its new length within the storage reserved above.
  ForEachArray(size, [](std::vector<float>& buffer, size_t length) { buffer.resize(length); });
  mFs = sampleRate;
  mSize = size;
  mBlockSize = size / 2;
  mNumTaps = size / 2 + 1;
  mWindowSpan = size / 2;
  mCenter = size / 4;
  mNumBins = size / 2 + 1;
  mPos = 0;
}

void FFTConvolutionFilter::ClearAudioBuffers()
{
  for (auto* buffer : {&mInBufL, &mInBufR, &mOutBufL, &mOutBufR, &mOverlapL, &mOverlapR})
    std::fill(buffer->begin(), buffer->end(), 0.0f);
  mPos = 0;
}

void FFTConvolutionFilter::FillSincTaps(float freq)
{
  constexpr double kTwoPi = 6.283185307179586;
  std::fill(mKernel.begin(), mKernel.end(), 0.0f);
  const double wc = kTwoPi * static_cast<double>(freq / mFs);
  for (int j = 0; j < mNumTaps; ++j)
  {
    const int n = j - mCenter;
    mKernel[j] = static_cast<float>(n == 0 ? wc : std::sin(wc * n) / n);
  }
}

void FFTConvolutionFilter::NormaliseTaps()
{
  float sum = 0.0f;
  for (int j = 0; j < mNumTaps; ++j)
    sum += mKernel[j];
  const float r = 1.0f / sum;
  for (int j = 0; j < mNumTaps; ++j)
    mKernel[j] *= r;
}

void FFTConvolutionFilter::ConvolveBlock(std::vector<float>& inBuf, std::vector<float>& specRe,
                                         std::vector<float>& specIm, std::vector<float>& outBuf,
                                         std::vector<float>& overlap) noexcept
{
  std::copy_n(outBuf.begin() + mBlockSize, mBlockSize, overlap.begin());
  mFFT.fft(inBuf.data(), specRe.data(), specIm.data());
  for (int k = 0; k < mNumBins; ++k)
  {
    const float re = specRe[k];
    const float im = specIm[k];
    specRe[k] = re * mKernelRe[k] - im * mKernelIm[k];
    specIm[k] = re * mKernelIm[k] + im * mKernelRe[k];
  }
  mFFT.ifft(outBuf.data(), specRe.data(), specIm.data());
}
