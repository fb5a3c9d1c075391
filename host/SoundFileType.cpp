/*
 * Maps file paths to libsndfile container codes and names. FileExtension lowercases the last
 * extension of a path's final part. ContainerFromName rewrites a few spellings and searches
 * libsndfile's major-format table for the extension. OutputFormat joins that container, or the
 * input's when the path has none, with the requested or the input's subtype.
 */
#include "host/SoundFileType.h"

#include <sndfile.h>

#include <cctype>

namespace
{

struct Spelling
{
  const char* mExtension;
  const char* mAs; // the extension libsndfile gives the format
};

// Extensions a user writes that libsndfile's table lists under another extension.
constexpr Spelling kSpellings[] = {{"aif", "aiff"}, {"aifc", "aiff"}, {"ogg", "oga"}, {"mp3", "m1a"}};

} // namespace

std::string FileExtension(const std::string& path)
{
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // Cutting at the last slash first ignores dots in directory names; a name such as ".wav" counts
  // as having no extension.
  if (dot == std::string::npos || dot == 0)
    return {};
  std::string extension = name.substr(dot + 1);
  for (char& c : extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

int ContainerFromName(const std::string& path)
{
  std::string extension = FileExtension(path);
  // 0 stands for no extension, and -1 (below) for an extension no format has; OutputFormat tells
  // these apart.
  if (extension.empty())
    return 0;
  for (const Spelling& spelling : kSpellings)
    if (extension == spelling.mExtension)
      extension = spelling.mAs;
  // Where formats share an extension ("wav": Microsoft's, NIST's, WAVEX), the lowest code is the
  // plain, usual one.
  int container = -1;
  int count = 0;
  sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof(count));
  for (int i = 0; i < count; ++i)
  {
    SF_FORMAT_INFO info{};
    info.format = i;
    // Of several formats with this extension, the smallest format code wins.
    if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof(info)) == 0 && info.extension &&
        extension == info.extension && (container < 0 || info.format < container))
      container = info.format;
  }
  return container;
}

std::string ContainerName(int format)
{
  SF_FORMAT_INFO info{};
  info.format = format & SF_FORMAT_TYPEMASK;
  // A code libsndfile cannot name is called "sound".
  if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof(info)) != 0 || !info.name)
    return "sound";
  const std::string name = info.name;
  // Only the part before " (" is kept, so a parenthesised note is dropped from the name.
  return name.substr(0, name.find(" ("));
}

bool OutputFormat(const std::string& path, int inputFormat, int subtype, int& format, std::string& error)
{
  int container = ContainerFromName(path);
  if (container < 0)
  {
    error = "cannot write " + path + ": no sound file type has the extension ." + FileExtension(path) +
            " (.wav, .aiff, .flac, ...)";
    return false;
  }
  // A path without an extension keeps the input's container.
  if (container == 0)
    container = inputFormat & SF_FORMAT_TYPEMASK;
  // A subtype of 0 (no --format given) keeps the input's sample format.
  format = container | (subtype != 0 ? subtype : inputFormat & SF_FORMAT_SUBMASK);
  return true;
}
