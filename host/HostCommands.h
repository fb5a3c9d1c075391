#pragma once

#include <string>

class CommandLine;

// The host program's commands. Each prints its result on stdout and answers 0, or sets error (one
// line naming the problem) and answers non-zero.
int RunDescribe(const CommandLine& commandLine, std::string& error);
int RunParams(const CommandLine& commandLine, std::string& error);
int RunProcess(const CommandLine& commandLine, std::string& error);
int RunEditor(const CommandLine& commandLine, std::string& error);
int RunRealtime(const CommandLine& commandLine, std::string& error);
