/*
 * Builds the context record a component's render procedure reads: one pointer slot per context
 * field, each pointed at host-owned storage chosen by the field's kind (channel buffers, the frame
 * count, the clock, zeroed blocks for private data, data ports and meters). Build must run before
 * Render; it resets the clock and drops earlier extra buffers and blocks. Render stores the frame
 * count, passes the slot array as the one instance to the process procedure and advances the
 * clock.
 */
#include "host/RenderContext.h"

#include "aax/AAX_CComponentDescriptor.h"
#include "aax/AAX_IEffectParameters.h"
#include "host/ComponentStem.h"

#include <cstring>

RenderContext::Block RenderContext::MakeZeroedBlock(std::size_t bytes)
{
  // Rounds up to whole max_align_t units so the block is aligned for any fundamental type; with
  // 16-byte units, 20 bytes take 2 units, and a size of 0 still gets one unit, so the slot is
  // never null. The trailing () zeroes the block.
  const std::size_t units = (bytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
  return Block(new std::max_align_t[units > 0 ? units : 1]());
}

void RenderContext::MakeChannels(int nChannels, int nFrames, std::vector<std::vector<float>>& buffers,
                                 std::vector<float*>& pointers)
{
  // Every channel starts silent and maxFrames long.
  buffers.assign(static_cast<std::size_t>(nChannels), std::vector<float>(static_cast<std::size_t>(nFrames), 0.0f));
  pointers.clear();
  for (auto& buffer : buffers)
    pointers.push_back(buffer.data());
}

bool RenderContext::Build(const AAX_CComponentDescriptor& component, const AAX_IEffectParameters& instance,
                          int maxFrames, std::string& error)
{
  mProcessProc = component.ProcessProc();
  if (!mProcessProc)
  {
    error = "the component has no render procedure";
    return false;
  }
  mMaxFrames = maxFrames;
  // Slots of fields not listed in Fields() stay null.
  mFields.assign(static_cast<std::size_t>(component.NumContextFields()), nullptr);
  mExtraBuffers.clear();
  mExtraPtrs.clear();
  mBlocks.clear();
  mClock = 0;

  for (const AAX_SFieldDescription& field : component.Fields())
  {
    // mIndex is used unchecked as an index, so it must be below NumContextFields().
    void*& slot = mFields[static_cast<std::size_t>(field.mIndex)];
    switch (field.mKind)
    {
    case AAX_eFieldKind_AudioIn:
      MakeChannels(ComponentChannels(component, AAX_eProperty_InputStemFormat), maxFrames, mInputs, mInputPtrs);
      slot = mInputPtrs.data();
      break;
    case AAX_eFieldKind_AudioOut:
      MakeChannels(ComponentChannels(component, AAX_eProperty_OutputStemFormat), maxFrames, mOutputs, mOutputPtrs);
      slot = mOutputPtrs.data();
      break;
    case AAX_eFieldKind_AudioBufferLength: slot = &mNumFrames; break;
    case AAX_eFieldKind_Clock: slot = &mClock; break;
    case AAX_eFieldKind_MIDINode: slot = nullptr; break;
    case AAX_eFieldKind_SideChainIn:
    case AAX_eFieldKind_AuxOutputStem:
    {
      // A side-chain input is always one channel; an aux output takes the channel count of its
      // stem format.
      const int nChannels = field.mKind == AAX_eFieldKind_SideChainIn ? 1 : AAX_StemFormatChannelCount(field.mStemFormat);
      mExtraBuffers.emplace_back();
      mExtraPtrs.emplace_back();
      MakeChannels(nChannels, maxFrames, mExtraBuffers.back(), mExtraPtrs.back());
      slot = mExtraPtrs.back().data();
      break;
    }
    case AAX_eFieldKind_PrivateData:
    {
      // The block is zeroed first, then the instance fills in its starting contents through
      // ResetFieldData.
      mBlocks.push_back(MakeZeroedBlock(static_cast<std::size_t>(field.mSize)));
      slot = mBlocks.back().get();
      const AAX_Result result =
          instance.ResetFieldData(field.mIndex, slot, static_cast<std::uint32_t>(field.mSize));
      if (result != AAX_SUCCESS)
      {
        error = "the instance refused its private data (field " + std::to_string(field.mIndex) + ", error " +
                std::to_string(result) + ")";
        return false;
      }
      break;
    }
    case AAX_eFieldKind_DataInPort:
      mBlocks.push_back(MakeZeroedBlock(static_cast<std::size_t>(field.mSize)));
      slot = mBlocks.back().get();
      break;
    case AAX_eFieldKind_Meters:
      // A meters field's size counts floats, not bytes: a size of 4 gives 16 bytes.
      mBlocks.push_back(MakeZeroedBlock(static_cast<std::size_t>(field.mSize) * sizeof(float)));
      slot = mBlocks.back().get();
      break;
    default:
      error = "the component has a context field of unknown kind " + std::to_string(field.mKind);
      return false;
    }
  }
  return true;
}

void RenderContext::Render(int nFrames)
{
  mNumFrames = nFrames;
  void* context = mFields.data();
  // The procedure gets the begin and end of a one-element array, so it renders this single
  // context.
  void* const instances[1] = {context};
  mProcessProc(instances, instances + 1);
  // mClock counts frames since Build: after two renders of 512 frames it is 1024.
  mClock += nFrames;
}
