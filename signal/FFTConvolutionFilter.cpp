/*
 * Filters two channels with one FIR kernel by fast convolution over blocks of half the transform
 * size. SetUpBlocks sizes everything for a transform size. FillSincTaps and NormaliseTaps build a
 * centred sinc kernel in mKernel. ConvolveBlock transforms a channel's input block, multiplies it
 * by the kernel spectrum held in mKernelRe and mKernelIm, and inverse-transforms the result, first
 * saving the tail of the previous result as overlap. ProcessBlock2 writes input into the block
 * buffers and takes each output from the latest inverse plus that overlap.
 */
#include "signal/FFTConvolutionFilter.h"

#include <algorithm>
#include <cmath>

template <typename Sizing>
void FFTConvolutionFilter::ForEachArray(int size, Sizing sizing)
{
  // For size 1024 this gives 1024-sample buffers, 513 bins, 1026 interleaved spectrum floats and
  // 512-sample overlaps.
  const auto n = static_cast<size_t>(size);
  const auto bins = static_cast<size_t>(size / 2 + 1);
  const auto block = static_cast<size_t>(size / 2);
  for (auto* buffer : {&mInBufL, &mInBufR, &mOutBufL, &mOutBufR})
    sizing(*buffer, n);
  for (auto* buffer : {&mSpectrumL, &mSpectrumR})
    sizing(*buffer, 2 * bins);
  sizing(mKernel, n);
  for (auto* buffer : {&mKernelRe, &mKernelIm})
    sizing(*buffer, bins);
  sizing(mOverlapL, block);
  sizing(mOverlapR, block);
}

void FFTConvolutionFilter::SetUpBlocks(int size, float sampleRate)
{
  // Storage and the FFT's tables first, the new sizes last: when an allocation fails, the filter keeps
  // the sizes, arrays, tables and kernel it had, and stays usable.
  ForEachArray(size, [](auto& buffer, size_t length) { buffer.reserve(length); });
  mFFT.init(static_cast<size_t>(size));

  // Nothing below allocates: every array takes its new length within the storage reserved above.
  ForEachArray(size, [](auto& buffer, size_t length) { buffer.resize(length); });
  mFs = sampleRate;
  mSize = size;
  mBlockSize = size / 2;
  // With block + taps - 1 = size, one block's convolution fills the transform without wrapping;
  // for 1024 that is 512 + 513 - 1.
  mNumTaps = size / 2 + 1;
  mWindowSpan = size / 2;
  // For 513 taps, index 256 is the middle, so the sinc is symmetric about it.
  mCenter = size / 4;
  mNumBins = size / 2 + 1;
  // The inverse transform is unscaled, so its output is multiplied by 1/size wherever it is read.
  mInverseScale = 1.0f / static_cast<float>(size);
  mPos = 0;
}

void FFTConvolutionFilter::ClearAudioBuffers()
{
  for (auto* buffer : {&mInBufL, &mInBufR, &mOutBufL, &mOutBufR})
    std::fill(buffer->begin(), buffer->end(), 0.0f);
  for (auto* buffer : {&mOverlapL, &mOverlapR})
    std::fill(buffer->begin(), buffer->end(), 0.0f);
  // Only the signal history is cleared; the kernel and its spectrum stay.
  mPos = 0;
}

void FFTConvolutionFilter::FillSincTaps(float freq)
{
  constexpr double kTwoPi = 6.283185307179586;
  // Zeroing first leaves the taps beyond mNumTaps at zero, the padding the transform needs.
  std::fill(mKernel.begin(), mKernel.end(), 0.0f);
  // wc is the cutoff in radians per sample, for example 2π·1000/48000 ≈ 0.1309; the centre tap is
  // the limit of sin(wc n)/n at n = 0, and NormaliseTaps then scales the taps to sum to 1, giving
  // unity gain at DC.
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

void FFTConvolutionFilter::ConvolveBlock(const audiofft::AlignedFloats& inBuf,
                                         audiofft::AlignedFloats& spectrum, audiofft::AlignedFloats& outBuf,
                                         std::vector<float>& overlap) noexcept
{
  // Locals: the stores below could otherwise be taken to change the sizes and the scale.
  const int blockSize = mBlockSize;
  const int bins = mNumBins;
  const float scale = mInverseScale;
  // Samples blockSize to size-1 of the last inverse spill into the next block; they must be saved
  // before the inverse below overwrites outBuf.
  const float* tail = outBuf.data() + blockSize;
  float* kept = overlap.data();
  for (int i = 0; i < blockSize; ++i)
    kept[i] = tail[i] * scale;
  mFFT.fftInterleaved(inBuf.data(), spectrum.data());
  float* bin = spectrum.data();
  const float* kernelRe = mKernelRe.data();
  const float* kernelIm = mKernelIm.data();
  // Each bin is multiplied as a complex number by the kernel's bin, (re + i·im)(kRe + i·kIm),
  // which is convolution in time.
  for (int k = 0; k < bins; ++k)
  {
    const float re = bin[2 * k];
    const float im = bin[2 * k + 1];
    bin[2 * k] = re * kernelRe[k] - im * kernelIm[k];
    bin[2 * k + 1] = re * kernelIm[k] + im * kernelRe[k];
  }
  mFFT.ifftInterleavedUnscaled(outBuf.data(), spectrum.data());
}

void FFTConvolutionFilter::BlockOutputs(int p, int n, float* outL, float* outR) const noexcept
{
  // The output at block position p is the first half of the latest inverse, scaled, plus the spill
  // saved from the block before it.
  const float* bufL = mOutBufL.data() + p;
  const float* overlapL = mOverlapL.data() + p;
  const float* bufR = mOutBufR.data() + p;
  const float* overlapR = mOverlapR.data() + p;
  const float scale = mInverseScale;
  for (int i = 0; i < n; ++i)
    outL[i] = bufL[i] * scale + overlapL[i];
  for (int i = 0; i < n; ++i)
    outR[i] = bufR[i] * scale + overlapR[i];
}

void FFTConvolutionFilter::ProcessBlock2(const float* inL, const float* inR, float* outL, float* outR,
                                         int n) noexcept
{
  while (n > 0)
  {
    const int p = BlockPosition();
    // span stops at the block's end, so each pass stays within one block; with a 512-sample block,
    // p = 500 and n = 100, the first pass handles 12 samples.
    const int span = std::min(n, mBlockSize - p);
    // Inputs stored first: the outputs may be written over them, and never depend on them.
    std::copy_n(inL, span, mInBufL.begin() + p);
    std::copy_n(inR, span, mInBufR.begin() + p);
    BlockOutputs(p, span, outL, outR);
    Advance(p + span);
    inL += span;
    inR += span;
    outL += span;
    outR += span;
    n -= span;
  }
}
