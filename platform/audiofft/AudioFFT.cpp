/*
 * Forwards each AudioFFT call to its FFTWFFT implementation, so the public header needs no FFTW
 * declarations.
 */
#include "audiofft/AudioFFT.h"

#include "audiofft/FFTWFFT.h"

namespace audiofft
{

AudioFFT::AudioFFT() : mImpl(std::make_unique<FFTWFFT>()) {}

// Defined here, where FFTWFFT is a complete type, because the unique_ptr's deleter needs the full
// type.
AudioFFT::~AudioFFT() = default;

void AudioFFT::init(size_t size) { mImpl->init(size); }

void AudioFFT::fft(const float* data, float* re, float* im) { mImpl->fft(data, re, im); }

void AudioFFT::ifft(float* data, const float* re, const float* im) { mImpl->ifft(data, re, im); }

void AudioFFT::fftInterleaved(const float* data, float* spectrum) { mImpl->fftInterleaved(data, spectrum); }

void AudioFFT::ifftInterleaved(float* data, float* spectrum) { mImpl->ifftInterleaved(data, spectrum); }

void AudioFFT::ifftInterleavedUnscaled(float* data, float* spectrum)
{
  mImpl->ifftInterleavedUnscaled(data, spectrum);
}

} // namespace audiofft
