#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A state file holds one chunk's data exactly as the host stores it, nothing around it.

// Reads the whole file, refusing one larger than maxBytes (a state file is small).
bool ReadStateFile(const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& data,
                   std::string& error);

class PendingFile;

// Writes the data to the prepared file under its temporary name; the caller puts it in place
// (Commit) once everything else it depends on has succeeded.
bool WriteStateFile(PendingFile& file, const std::vector<unsigned char>& data, std::string& error);
