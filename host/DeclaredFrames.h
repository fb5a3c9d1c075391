#pragma once

#include <cstdint>

class DescriptorIO;

// The frames a sound file's header declares, read from the container itself. libsndfile shortens
// its count to the audio that is there, so a file cut short would pass for a shorter whole one.
// Read for RIFF WAVE, RF64 and BW64, Wave64, AIFF and AIFF-C, AU, CAF (its packets, or its packet
// table's frames), VOC (its first sound block), AVR, NIST SPHERE, MAT4, MAT5, IFF 8SVX, Psion WVE,
// MIDI Sample Dump, FastTracker 2 XI and Akai MPC 2000; container is libsndfile's type for the file
// (NIST, MAT, XI and MPC 2000 are told by it). bytesPerFrame is the size of one frame of the
// file's samples, for the types whose data declare bytes (0: not known, no count for them). -1 when the
// container is another, the header leaves the length open (as streaming writers do) or is not all
// there. The file is read at explicit offsets (a stream: what it keeps; its position is left alone); a
// read that fails is kept by its I/O object, which the caller checks.
std::int64_t DeclaredFrames(DescriptorIO& file, int bytesPerFrame, int container);

// The frames a MIDI Sample Dump's packets hold, up to the end of the file (a stream: once it was
// taken whole): libsndfile counts the frames its header declares whatever follows, and reads a
// packet cut short as a whole one. -1 for another file, or one whose length is not known.
std::int64_t SdsFramesThere(DescriptorIO& file);

// Where the audio of a WAVE or RF64 file whose length was left open starts: the audio runs to the end
// of the file. Left open: a data chunk of 0 or all ones (as streaming writers leave it) with, in RF64,
// a ds64 chunk of 0 or all ones or none. -1 for any other file. libsndfile takes such a length at its
// word, so it reads none of the audio, or no more than the 4 GiB a 32-bit size can say.
std::int64_t OpenWaveDataOffset(DescriptorIO& file);

// The sample rate a sound file's header gives, as it is written there: read for RIFF WAVE, RF64 and
// BW64, Wave64, AIFF and AIFF-C (an 80-bit number), AU and CAF (a 64-bit one). libsndfile keeps
// rates in an int: it refuses a rate that does not fit, and rounds or bounds others. False when the
// container is another or the header is not all there.
bool DeclaredRate(DescriptorIO& file, double& rate);

// For a WAVE or RF64 file whose length was left open (see OpenWaveDataOffset): the frames of audio
// when the file shows where they end and other chunks follow, all the way to the end of the file:
// right at the start of the data (0: a finished file with no audio) or after the frames its fact
// chunk counts. -1 when it does not show: the audio runs to the end of the file (always so for a
// stream).
std::int64_t OpenWaveFramesBeforeChunks(DescriptorIO& file, int bytesPerFrame);

// An Ogg file ends with its stream's last page (the end-of-stream flag set), whole: a file cut short
// does not. libsndfile finds no length in such a file and reads no audio from it. The file must be
// seekable; true for a stream, which cannot be checked so.
bool OggEndsWhole(DescriptorIO& file);
