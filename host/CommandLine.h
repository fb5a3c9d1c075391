#pragma once

#include <string>
#include <utility>
#include <vector>

// The host program's command line: a command, its operands and its options, checked for form
// (values present and well formed, options that the command takes). What the options name
// (files, parameters, values) is checked where it is used.
class CommandLine
{
public:
  static constexpr int kDefaultBlock = 512;
  static constexpr int kMaxBlock = 1 << 20;
  // Draw scales the command line takes for a screenshot; the plug-in may keep to a narrower range.
  static constexpr float kMaxScale = 10.f;

  // On failure error says what is wrong with the command line.
  bool Parse(int argc, const char* const* argv, std::string& error);

  // "describe", "params", "process", "editor", "run", or "help" (also for -h and --help, alone or
  // after a command).
  const std::string& Command() const { return mCommand; }
  const std::vector<std::string>& Operands() const { return mOperands; }
  // Empty: the module built beside the program.
  const std::string& Module() const { return mModule; }
  // NAME=VALUE settings in the order given.
  const std::vector<std::pair<std::string, std::string>>& Settings() const { return mSettings; }
  int Block() const { return mBlock; }
  const std::string& LoadState() const { return mLoadState; }
  const std::string& SaveState() const { return mSaveState; }
  // Empty: the input's own sample format.
  const std::string& Format() const { return mFormat; }
  // editor: the picture to write (always given), its draw scale and the sound file run through the
  // plug-in first (empty: none).
  const std::string& Screenshot() const { return mScreenshot; }
  float Scale() const { return mScale; }
  const std::string& Input() const { return mInput; }
  // run: where the processed audio goes (empty: discarded).
  const std::string& Output() const { return mOutput; }

  static const char* Usage();

private:
  bool TakeOption(const std::string& name, const std::string& value, std::string& error);

  std::string mCommand;
  std::vector<std::string> mOperands;
  std::string mModule;
  std::vector<std::pair<std::string, std::string>> mSettings;
  int mBlock = kDefaultBlock;
  std::string mLoadState;
  std::string mSaveState;
  std::string mFormat;
  std::string mScreenshot;
  float mScale = 1.f;
  std::string mInput;
  std::string mOutput;
};
