#pragma once

#include <cstdint>

class DescriptorIO;

// The frames a sound file's header declares, read from the container itself. libsndfile shortens
// its count to the audio that is there, so a file cut short would pass for a shorter whole one.
// Read for RIFF WAVE, RF64 and BW64, Wave64, AIFF and AIFF-C, and AU; bytesPerFrame is the size of
// one frame of the file's samples (the data chunks declare bytes). -1 when the container is another,
// the header leaves the length open (as streaming writers do) or is not all there. The file is read at
// explicit offsets (it must be seekable; its position is left alone); a read that fails is kept by
// its I/O object, which the caller checks.
std::int64_t DeclaredFrames(DescriptorIO& file, int bytesPerFrame);

// Where the audio of a WAVE or RF64 file whose length was left open starts: the audio runs to the end
// of the file. Left open: a data chunk of 0 or all ones (as streaming writers leave it) with, in RF64,
// a ds64 chunk of 0 or all ones or none. -1 for any other file. libsndfile takes such a length at its
// word, so it reads none of the audio, or no more than the 4 GiB a 32-bit size can say.
std::int64_t OpenWaveDataOffset(DescriptorIO& file);
