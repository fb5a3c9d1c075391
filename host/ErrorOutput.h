#pragma once

#include <string>

// Writes text on stderr: the program's errors, notes and progress. Until a caught signal arrives it
// waits for stderr as any program does; once one has arrived (also during that wait), only what
// stderr takes within a moment is written, and the rest is dropped: a reader that takes nothing
// must not hold the end the signal asked for. True when all of it was written. [host main thread]
bool WriteError(const std::string& text);
