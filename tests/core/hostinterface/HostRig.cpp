/*
 * Drives one effect instance the way a host would. The constructors take over an instance, start
 * its timer and initialise it with a controller whose input and output stems are the same. The
 * destructor uninitialises the instance and then releases it. The query helpers call the effect's
 * parameter and chunk interfaces and preset their output to -1, so a call that writes nothing
 * shows up as -1. Save and Restore move the state chunk's bytes in and out. The free helpers
 * advance every timer and build chunk data from doubles.
 */
#include "HostRig.h"

#include "aax/AAX_CPlugInChunkBuffer.h"
#include "iplug/Timer.h"

#include <bit>
#include <chrono>
#include <cstring>

HostRig::HostRig(double sampleRate, AAX_EStemFormat stem) : HostRig(iplug::IPlugAAX::Create(), sampleRate, stem) {}

HostRig::HostRig(AAX_IEffectParameters* effect, double sampleRate, AAX_EStemFormat stem)
    : mController(sampleRate, stem, stem), mEffect(effect)
{
  Plug().StartTimer(); // as the effect's create procedure does; nothing when it runs already
  // The result is stored, not checked, so tests can see an initialisation that was refused while
  // the instance still exists.
  mInitResult = mEffect->Initialize(&mController);
}

HostRig::~HostRig()
{
  // Uninitialize comes before Release, the order a host tears an instance down in.
  mEffect->Uninitialize();
  mEffect->Release();
}

iplug::IPlugAAX& HostRig::Plug() { return *dynamic_cast<iplug::IPlugAAX*>(mEffect); }

std::string HostRig::MasterBypassID() const
{
  AAX_CString identifier;
  mEffect->GetMasterBypassParameter(&identifier);
  return identifier;
}

std::string HostRig::Text(const std::string& identifier, std::int32_t maxLength) const
{
  AAX_CString text;
  mEffect->GetParameterValueString(identifier.c_str(), &text, maxLength);
  return text;
}

double HostRig::Normalized(const std::string& identifier) const
{
  // A normalised value lies in [0, 1], so -1 left here marks a call that did not write.
  double normalized = -1.0;
  mEffect->GetParameterNormalizedValue(identifier.c_str(), &normalized);
  return normalized;
}

std::vector<double> HostRig::Values()
{
  std::vector<double> values;
  for (int i = 0; i < Plug().NParams(); ++i)
    values.push_back(Plug().GetParam(i)->Value());
  return values;
}

std::int32_t HostRig::Changes() const
{
  std::int32_t changes = -1;
  mEffect->GetNumberOfChanges(&changes);
  return changes;
}

std::vector<unsigned char> HostRig::Save() const
{
  std::uint32_t size = 0;
  mEffect->GetChunkSize(kStateChunkID, &size);
  // The buffer is sized from the size the effect reports, so GetChunk has room for all of its
  // data.
  AAX_CPlugInChunkBuffer buffer(static_cast<std::int32_t>(size));
  buffer.Chunk()->mChunkID = kStateChunkID;
  mEffect->GetChunk(kStateChunkID, buffer.Chunk());
  // Copies mSize bytes as GetChunk left it, not the size that was asked for.
  return std::vector<unsigned char>(buffer.Chunk()->mData, buffer.Chunk()->mData + buffer.Chunk()->mSize);
}

AAX_Result HostRig::Restore(const std::vector<unsigned char>& data)
{
  AAX_CPlugInChunkBuffer buffer(static_cast<std::int32_t>(data.size()));
  buffer.Chunk()->mChunkID = kStateChunkID;
  // The vector's data pointer may be null when it is empty, and memcpy must not get a null pointer
  // even for zero bytes.
  if (!data.empty())
    std::memcpy(buffer.Chunk()->mData, data.data(), data.size());
  return mEffect->SetChunk(kStateChunkID, buffer.Chunk());
}

void TickTimers()
{
  // The clock starts at the first call. Each call moves it one hour on, so every timer is due: the
  // first call runs at start + 1 h, the second at start + 2 h.
  static iplug::Timer::Clock::time_point sNow = iplug::Timer::Clock::now();
  sNow += std::chrono::hours(1);
  iplug::Timer::RunDue(sNow);
}

std::vector<unsigned char> ChunkData(const std::vector<double>& values)
{
  std::vector<unsigned char> data;
  for (const double value : values)
  {
    // Byte i is bits >> 8i, lowest byte first, so the order is little-endian on any machine. For
    // example, 1.0 (0x3FF0000000000000) becomes 00 00 00 00 00 00 F0 3F.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i)
      data.push_back(static_cast<unsigned char>(bits >> (8 * i)));
  }
  return data;
}

// Fifteen values of 8 bytes each make the 120-byte state chunk.
std::vector<double> DefaultValues() { return {1.0, 20.0, -0.5, 0.0, 5.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}; }
