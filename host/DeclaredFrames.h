#pragma once

#include <cstdint>

// The frames a sound file's header declares, read from the container itself. libsndfile shortens
// its count to the audio that is there, so a file cut short would pass for a shorter whole one.
// Read for RIFF WAVE, RF64 and BW64, Wave64, AIFF and AIFF-C, and AU; bytesPerFrame is the size of
// one frame of the file's samples (the data chunks declare bytes). -1 when the container is another,
// the header leaves the length open (as streaming writers do) or cannot be read. The file is read
// at explicit offsets through its descriptor, which must be seekable; its offset is left alone.
std::int64_t DeclaredFrames(int file, int bytesPerFrame);

// Where the audio of a WAVE file whose data chunk leaves its length open (0 or all ones, as streaming
// writers leave it) starts: the audio runs to the end of the file. -1 for any other file. libsndfile
// takes such a length at its word, so it reads no more than the 4 GiB it can say.
std::int64_t OpenWaveDataOffset(int file);
