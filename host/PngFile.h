#pragma once

#include <string>
#include <vector>

class PendingFile;

// Writes an image of width x height pixels (4 bytes each: red, green, blue, alpha, not
// premultiplied) as a PNG file into the prepared file and finishes it, ready to be put in place. On
// failure the error names the file and nothing is left behind.
bool WritePngFile(PendingFile& file, const std::vector<unsigned char>& rgba, int width, int height,
                  std::string& error);
