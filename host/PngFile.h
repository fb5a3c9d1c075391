#pragma once

#include <string>
#include <vector>

// Writes an image of width x height pixels (4 bytes each: red, green, blue, alpha, not
// premultiplied) as a PNG file. The file appears under its name only once complete; on failure the
// error names the file and nothing is left behind.
bool WritePngFile(const std::string& path, const std::vector<unsigned char>& rgba, int width, int height,
                  std::string& error);
