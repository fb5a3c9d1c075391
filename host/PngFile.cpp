/*
 * Encodes an RGBA picture as PNG with the stb writer and streams the encoded bytes straight into a
 * PendingFile, which is created only after the picture passes its size check and finished only if
 * every write went through.
 */
#include "host/PngFile.h"

#include "host/PendingFile.h"

#include <stb_image_write.h>

namespace
{

// Where the encoder hands its bytes; it cannot be told of a failed write, so the first one is kept.
struct PngSink
{
  PendingFile& mFile;
  std::string& mError;
  bool mFailed = false;
};

void WritePngBytes(void* context, void* data, int size)
{
  auto& sink = *static_cast<PngSink*>(context);
  // After the first failed write later bytes are dropped, so the error text from that first
  // failure stays in mError.
  if (!sink.mFailed && size > 0 && !sink.mFile.WriteAll(data, static_cast<std::size_t>(size), sink.mError))
    sink.mFailed = true;
}

} // namespace

bool WritePngFile(PendingFile& file, const std::vector<unsigned char>& rgba, int width, int height,
                  std::string& error)
{
  // A 2 x 3 picture must come with exactly 24 bytes.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
  {
    error = "no picture to write to " + file.Path();
    return false;
  }
  if (!file.Create(error))
    return false;
  PngSink sink{file, error};
  if (stbi_write_png_to_func(WritePngBytes, &sink, width, height, 4, rgba.data(), width * 4) == 0)
  {
    // A failed write already left its own error; this text is only for the encoder failing by
    // itself.
    if (!sink.mFailed)
      error = "cannot write " + file.Path() + ": the picture could not be encoded";
    return false;
  }
  return !sink.mFailed && file.Finish(error);
}
