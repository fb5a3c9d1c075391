#pragma once

#include "aax/AAX_IComponentDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AAX_CComponentDescriptor;
class AAX_IEffectParameters;

// The render context of one instance of a component, built as a host builds it from the component's
// description: an array of one pointer per field, each filled by the field's kind. Audio buffers
// hold up to the context's block size in frames; the caller fills the inputs, calls Render and reads
// the outputs. MIDI and transport nodes are left null (this host offers none).
class RenderContext
{
public:
  RenderContext() = default;
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  // Allocates every field for blocks of up to maxFrames frames and hands each private-data block to
  // the instance (ResetFieldData). [host main thread, before the first render]
  bool Build(const AAX_CComponentDescriptor& component, const AAX_IEffectParameters& instance, int maxFrames,
             std::string& error);

  int MaxFrames() const { return mMaxFrames; }
  int NumInputs() const { return static_cast<int>(mInputs.size()); }
  int NumOutputs() const { return static_cast<int>(mOutputs.size()); }
  float* const* Inputs() { return mInputPtrs.data(); }
  const float* const* Outputs() const { return mOutputPtrs.data(); }

  // One render call of nFrames (1 to MaxFrames) through the component's render procedure; the clock
  // then advances by nFrames. [audio thread: allocates nothing]
  void Render(int nFrames);

private:
  using Block = std::unique_ptr<std::max_align_t[]>;
  static Block MakeZeroedBlock(std::size_t bytes);
  static void MakeChannels(int nChannels, int nFrames, std::vector<std::vector<float>>& buffers,
                           std::vector<float*>& pointers);

  AAX_CProcessProc mProcessProc = nullptr;
  int mMaxFrames = 0;
  std::vector<void*> mFields;
  std::vector<std::vector<float>> mInputs;
  std::vector<float*> mInputPtrs;
  std::vector<std::vector<float>> mOutputs;
  std::vector<float*> mOutputPtrs;
  // Side-chain inputs (silent) and auxiliary outputs (discarded), when a component has them.
  std::vector<std::vector<std::vector<float>>> mExtraBuffers;
  std::vector<std::vector<float*>> mExtraPtrs;
  std::vector<Block> mBlocks; // private data, data-in packets and meter taps
  std::int32_t mNumFrames = 0;
  std::int64_t mClock = 0;
};
