#pragma once

#include <string>

// The container of a sound file the program writes (a libsndfile major format), chosen by the
// file's name.

// The extension of a file's name in lower case; "" when there is none (a leading dot marks a hidden
// file, not an extension).
std::string FileExtension(const std::string& path);

// The container a file name asks for by its extension, compared without case: the extensions
// libsndfile gives its formats ("wav", "aiff", "flac", "caf", ...) and the usual other spellings
// ("aif", "ogg", "mp3"). 0 when the name has no extension, -1 when no format has it.
int ContainerFromName(const std::string& path);

// The container's short name for messages: "WAV", "FLAC", ...
std::string ContainerName(int format);

// The format of a sound file written from an input: the container the name asks for (the input's
// when the name has no extension) with the given subtype (the input's when 0). On failure error
// names the file and the reason.
bool OutputFormat(const std::string& path, int inputFormat, int subtype, int& format, std::string& error);
