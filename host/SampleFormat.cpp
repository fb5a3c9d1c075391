/*
 * Maps a libsndfile format code to a sample width, a byte size and a short name, and rounds
 * rendered floats to the steps of an integer PCM format. The constructor keeps only the subtype
 * bits and derives the bit count from them. Bytes, Name and ToInteger all read just those two
 * fields, so a subtype that is not integer PCM has 0 bits and ToInteger then gives 0.
 */
#include "host/SampleFormat.h"

#include <sndfile.h>

#include <cmath>

// Masking with SF_FORMAT_SUBMASK drops the container and endian bits, so 24-bit PCM in WAV and in
// AIFF give the same subtype.
SampleFormat::SampleFormat(int sndfileFormat) : mSubtype(sndfileFormat & SF_FORMAT_SUBMASK)
{
  switch (mSubtype)
  {
  case SF_FORMAT_PCM_S8:
  case SF_FORMAT_PCM_U8: mBits = 8; break;
  case SF_FORMAT_PCM_16: mBits = 16; break;
  case SF_FORMAT_PCM_24: mBits = 24; break;
  case SF_FORMAT_PCM_32: mBits = 32; break;
  // Float, double, mu-law, A-law and compressed subtypes get 0 bits, which makes IsInteger false.
  default: mBits = 0; break;
  }
}

int SampleFormat::SubtypeFromName(const std::string& name)
{
  if (name == "pcm16")
    return SF_FORMAT_PCM_16;
  if (name == "pcm24")
    return SF_FORMAT_PCM_24;
  if (name == "float")
    return SF_FORMAT_FLOAT;
  return 0;
}

int SampleFormat::Bytes() const
{
  switch (mSubtype)
  {
  case SF_FORMAT_ULAW:
  case SF_FORMAT_ALAW: return 1;
  case SF_FORMAT_FLOAT: return 4;
  case SF_FORMAT_DOUBLE: return 8;
  // For PCM this is bits / 8 (24 bits gives 3); for any other subtype not listed above, mBits is
  // 0, so it gives 0.
  default: return mBits / 8;
  }
}

std::string SampleFormat::Name() const
{
  switch (mSubtype)
  {
  case SF_FORMAT_PCM_S8: return "pcm8";
  case SF_FORMAT_PCM_U8: return "pcm8 (unsigned)";
  case SF_FORMAT_PCM_16: return "pcm16";
  case SF_FORMAT_PCM_24: return "pcm24";
  case SF_FORMAT_PCM_32: return "pcm32";
  case SF_FORMAT_FLOAT: return "float";
  case SF_FORMAT_DOUBLE: return "double";
  default:
  {
    // A subtype without its own short name is looked up in libsndfile's format table; a failed
    // query or a null name gives "other".
    SF_FORMAT_INFO info{};
    info.format = mSubtype;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof(info)) == 0 && info.name)
      return info.name;
    return "other";
  }
  }
}

std::int32_t SampleFormat::ToInteger(float value) const
{
  if (std::isnan(value) || mBits <= 0)
    return 0;
  // Steps of 2^-(bits-1); the top step is one short of full scale.
  const double scale = std::ldexp(1.0, mBits - 1);
  // For 16 bits the scale is 32768: 0.5 gives step 16384, and -1.0 gives -32768, which is kept.
  double step = std::nearbyint(static_cast<double>(value) * scale);
  if (step < -scale)
    step = -scale;
  // 1.0 gives 32768, which is clipped to 32767, the top step.
  if (step > scale - 1.0)
    step = scale - 1.0;
  // Scaling by 2^(32-bits) left-aligns the step: at 16 bits, 32767 becomes 2147418112. FromInteger
  // maps that back to exactly 32767 / 32768.
  return static_cast<std::int32_t>(std::ldexp(step, 32 - mBits));
}
