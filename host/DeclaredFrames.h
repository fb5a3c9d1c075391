#pragma once

#include <cstdint>

// The frames a sound file's header declares, read from the container itself. libsndfile shortens
// its count to the audio that is there, so a file cut short would pass for a shorter whole one.
// Read for RIFF WAVE, RF64 and BW64, Wave64, AIFF and AIFF-C, and AU; bytesPerFrame is the size of
// one frame of the file's samples (the data chunks declare bytes). -1 when the container is another,
// the header leaves the length open (as streaming writers do) or cannot be read. The file is read
// at explicit offsets through its descriptor, which must be seekable; its offset is left alone.
std::int64_t DeclaredFrames(int file, int bytesPerFrame);
