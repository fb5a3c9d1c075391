#pragma once

#include "audiofft/AudioFFT.h"

#include <vector>

// Overlap-add block convolution shared by the FFT filters. With FFT size N, each block of B = N/2
// input samples is zero-extended to N, transformed, multiplied by the cached kernel spectrum and
// transformed back; a kernel of N/2+1 taps then fits the transform exactly, so the circular
// convolution equals the linear one. The whole input comes out convolved and delayed by B samples.
//
// The derived filters design the kernel (taps 0..N/2 of mKernel) and call UpdateKernelSpectrum.
// Nothing here is virtual: each filter keeps its own set-up and kernel design.
class FFTConvolutionFilter
{
public:
  FFTConvolutionFilter(const FFTConvolutionFilter&) = delete;
  FFTConvolutionFilter& operator=(const FFTConvolutionFilter&) = delete;

  // Zeroes the signal state of both channels and the block position; the kernel stays.
  void ClearAudioBuffers();

  // Delay of a pass-band component through the filter: the block delay B plus the centre tap N/4.
  int GetLatency() const { return (mSize / 4) * 3; }

  // One mono sample through the left-channel arrays.
  void Process1(float in, float& out) noexcept
  {
    const int p = mPos % mBlockSize;
    mPos = p;
    out = mOutBufL[p] * mInverseScale + mOverlapL[p];
    mInBufL[p] = in;
    if (p == mBlockSize - 1)
      ConvolveBlock(mInBufL, mSpectrumL, mOutBufL, mOverlapL);
    mPos = p + 1;
  }

  // One stereo frame. The outputs never depend on this call's inputs, and the inputs are taken by
  // value, so the caller may pass its input variables as the outputs.
  void Process2(float inL, float inR, float& outL, float& outR) noexcept
  {
    const int p = mPos % mBlockSize;
    mPos = p;
    outL = mOutBufL[p] * mInverseScale + mOverlapL[p];
    outR = mOutBufR[p] * mInverseScale + mOverlapR[p];
    mInBufL[p] = inL;
    mInBufR[p] = inR;
    if (p == mBlockSize - 1)
    {
      ConvolveBlock(mInBufL, mSpectrumL, mOutBufL, mOverlapL);
      ConvolveBlock(mInBufR, mSpectrumR, mOutBufR, mOverlapR);
    }
    mPos = p + 1;
  }

  // n stereo frames, with the results of n calls of Process2. in and out may be the same arrays
  // (each output is taken before its input is stored), but must not overlap otherwise.
  void ProcessBlock2(const float* inL, const float* inR, float* outL, float* outR, int n) noexcept;

protected:
  FFTConvolutionFilter() = default;
  ~FFTConvolutionFilter() = default;

  // Set-up common to both filters: stores the sizes and the rate, prepares the FFT, sizes every
  // array and restarts the block position. The kernel is left to the derived filter. When an
  // allocation fails (std::bad_alloc), nothing has changed but the arrays' spare storage.
  void SetUpBlocks(int size, float sampleRate);

  // Transforms mKernel into mKernelRe/mKernelIm; called after every kernel change.
  void UpdateKernelSpectrum() { mFFT.fft(mKernel.data(), mKernelRe.data(), mKernelIm.data()); }

  // The coordinate of tap j across the kernel: -1 at tap 0, 0 at the centre, +1 at tap N/2.
  float TapCoordinate(int j) const
  {
    return (static_cast<float>(j) * 2.0f) / static_cast<float>(mWindowSpan) - 1.0f;
  }

  // Zeroes mKernel and writes the ideal low-pass taps 0..N/2 for cut-off freq:
  // sin(wc n) / n in double precision (wc at the centre), stored in single precision.
  void FillSincTaps(float freq);

  // Scales taps 0..N/2 so that they sum to 1 (unit gain at DC); the sum runs in index order.
  void NormaliseTaps();

  // The block forms' steps. The position within the block at which the next sample goes: mPos taken
  // modulo the block length.
  int BlockPosition() noexcept
  {
    mPos %= mBlockSize;
    return mPos;
  }

  // The outputs at block positions p .. p+n-1 (within one block): what those calls give out.
  void BlockOutputs(int p, int n, float* outL, float* outR) const noexcept;

  // Ends a span of calls that reached position p: convolves when the block is full.
  void Advance(int p) noexcept
  {
    mPos = p;
    if (p == mBlockSize)
    {
      ConvolveBlock(mInBufL, mSpectrumL, mOutBufL, mOverlapL);
      ConvolveBlock(mInBufR, mSpectrumR, mOutBufR, mOverlapR);
    }
  }

  // The blocks, their spectra and their convolutions live where the transforms run on them directly.
  // The convolutions are kept as the inverse transform leaves them, N times too large: the 1/N factor
  // is applied to each value where it is read (the product the transform would have made, made later).
  audiofft::AlignedFloats mInBufL;
  audiofft::AlignedFloats mSpectrumL; // N/2+1 interleaved (re, im) pairs
  audiofft::AlignedFloats mInBufR;
  audiofft::AlignedFloats mSpectrumR;
  audiofft::AlignedFloats mOutBufL;
  std::vector<float> mOverlapL; // kept with the 1/N factor applied
  audiofft::AlignedFloats mOutBufR;
  std::vector<float> mOverlapR;
  std::vector<float> mKernel;
  std::vector<float> mKernelRe;
  std::vector<float> mKernelIm;
  int mPos = 0;
  int mNumTaps = 0;
  int mSize = 0;
  int mBlockSize = 0;
  int mNumBins = 0;
  int mWindowSpan = 0;
  int mCenter = 0;
  float mFs = 0.0f;
  float mInverseScale = 1.0f; // 1/N
  audiofft::AudioFFT mFFT;

private:
  // Calls sizing(array, length) for every array with its length at FFT size size.
  template <typename Sizing>
  void ForEachArray(int size, Sizing sizing);

  // Runs at the call that completes a block: keeps the tail of the previous convolution as the
  // overlap, then convolves the block just filled with the kernel.
  void ConvolveBlock(const audiofft::AlignedFloats& inBuf, audiofft::AlignedFloats& spectrum,
                     audiofft::AlignedFloats& outBuf, std::vector<float>& overlap) noexcept;
};
