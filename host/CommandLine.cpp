/*
 * Turns argv into a command, its operands and option values. Parse checks the command name, then
 * looks for a help flag, then treats each argument as either an operand or an option. Each option
 * is looked up in kOptions, checked against the command with Takes, and stored by TakeOption.
 * Parse ends by checking the operand count and, for the editor command, that a screenshot path was
 * given.
 */
#include "host/CommandLine.h"

#include "host/SampleFormat.h"

#include <charconv>

namespace
{

struct OptionUse
{
  const char* mName;
  const char* mCommands; // the commands that take the option, blank-separated
};

// Each name needs a branch in TakeOption to be stored; the second field is matched word by word by
// Takes.
constexpr OptionUse kOptions[] = {
    {"--module", "describe params process editor run"},
    {"--set", "params process editor run"},
    {"--block", "process run"},
    {"--load-state", "process"},
    {"--save-state", "process"},
    {"--format", "process"},
    {"--screenshot", "editor"},
    {"--scale", "editor"},
    {"--input", "editor"},
    {"--output", "run"},
};

// Operands each command takes.
std::size_t OperandCount(const std::string& command)
{
  // Help never gets here, so describe, params and editor take none.
  if (command == "process")
    return 2;
  return command == "run" ? 1 : 0;
}

bool Takes(const char* commands, const std::string& command)
{
  // Padding with blanks makes the search match whole words only: "process" is found in " process
  // run " as " process ".
  const std::string list = std::string(" ") + commands + " ";
  return list.find(" " + command + " ") != std::string::npos;
}

} // namespace

const char* CommandLine::Usage()
{
  return "usage: quendale-host describe [--module PATH]\n"
         "       quendale-host params [--set NAME=VALUE ...] [--module PATH]\n"
         "       quendale-host process IN OUT [--set NAME=VALUE ...] [--block FRAMES]\n"
         "                     [--load-state FILE] [--save-state FILE] [--format pcm16|pcm24|float]\n"
         "                     [--module PATH]\n"
         "       quendale-host editor --screenshot OUT.png [--scale S] [--set NAME=VALUE ...]\n"
         "                     [--input IN] [--module PATH]\n"
         "       quendale-host run IN [--set NAME=VALUE ...] [--output OUT] [--block FRAMES]\n"
         "                     [--module PATH]\n"
         "\n"
         "  describe  the effect's description: names, codes, version and each component\n"
         "  params    one line per host parameter (after the --set settings)\n"
         "  process   runs a mono or stereo sound file through the plug-in, latency compensated;\n"
         "            OUT's file type follows its extension (.wav, .aiff, .flac, ...)\n"
         "  editor    draws the plug-in's editor, without a window, into a PNG picture; with --input\n"
         "            the file is run through the plug-in first, so the meters show its reduction\n"
         "  run       opens the editor in a window and plays IN through the plug-in in real time,\n"
         "            looping, until the window is closed (or Ctrl-C); no sound device is used\n"
         "\n"
         "  --set NAME=VALUE     parameter name or identifier (as params lists them) and a value: a number\n"
         "                       within the parameter's range, alone or followed by its unit\n"
         "                       (\"Ceiling=-1\", \"Ceiling=-1dB\", \"Ceiling=-1 dB\"), or one of its\n"
         "                       texts as params shows them (\"Dither=16 Shaped\")\n"
         "  --block FRAMES       host block size (default 512)\n"
         "  --load-state FILE    restore a saved state before the settings\n"
         "  --save-state FILE    save the state used for the run\n"
         "  --format F           sample format of OUT (default: that of IN)\n"
         "  --screenshot OUT.png the picture editor writes\n"
         "  --scale S            the editor's draw scale (default 1; the plug-in takes 0.67 to 1.5)\n"
         "  --input IN           sound file run through the plug-in before the picture is drawn\n"
         "  --output OUT         run: everything played, every pass, as the plug-in rendered it\n"
         "                       (its latency not compensated), in IN's sample format\n"
         "  --module PATH        the plug-in module (default: the one built beside this program)\n";
}

bool CommandLine::Parse(int argc, const char* const* argv, std::string& error)
{
  if (argc < 2)
  {
    error = "no command given";
    return false;
  }
  mCommand = argv[1];
  // Help can be asked for alone, in any of the three forms, before a command is checked.
  if (mCommand == "-h" || mCommand == "--help" || mCommand == "help")
  {
    mCommand = "help";
    return true;
  }
  if (mCommand != "describe" && mCommand != "params" && mCommand != "process" && mCommand != "editor" &&
      mCommand != "run")
  {
    error = "unknown command \"" + mCommand + "\"";
    return false;
  }
  // Every command answers --help with the usage, whatever else its line holds.
  for (int i = 2; i < argc; ++i)
    if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h")
    {
      mCommand = "help";
      return true;
    }

  // This pass comes after the help scan, so a help flag wins even on a line with unknown options.
  for (int i = 2; i < argc; ++i)
  {
    const std::string arg = argv[i];
    // An argument without a leading "--" is an operand; this includes "-" and single-dash words
    // other than -h.
    if (arg.size() < 2 || arg.compare(0, 2, "--") != 0)
    {
      mOperands.push_back(arg);
      continue;
    }
    // With "--block=256" the name is "--block" and the value "256"; without '=' the whole argument
    // is the name.
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const OptionUse* use = nullptr;
    for (const OptionUse& option : kOptions)
      if (name == option.mName)
        use = &option;
    if (!use)
    {
      error = "unknown option " + name;
      return false;
    }
    if (!Takes(use->mCommands, mCommand))
    {
      error = "option " + name + " is not used by " + mCommand;
      return false;
    }
    std::string value;
    if (equals != std::string::npos)
      value = arg.substr(equals + 1);
    else if (i + 1 < argc)
      value = argv[++i];
    else
    {
      error = "option " + name + " needs a value";
      return false;
    }
    if (!TakeOption(name, value, error))
      return false;
  }

  const std::size_t wanted = OperandCount(mCommand);
  if (mOperands.size() != wanted)
  {
    if (mCommand == "process")
      error = "process needs an input and an output file";
    else if (mCommand == "run")
      error = "run needs one input file";
    else
      error = mCommand + " takes no file (\"" + mOperands.front() + "\")";
    return false;
  }
  // The screenshot path is the one option a command requires.
  if (mCommand == "editor" && mScreenshot.empty())
  {
    error = "editor needs --screenshot OUT.png";
    return false;
  }
  return true;
}

bool CommandLine::TakeOption(const std::string& name, const std::string& value, std::string& error)
{
  if (name == "--set")
  {
    const std::size_t equals = value.find('=');
    // The split is at the first '=', so "A=B=C" sets A to "B=C"; an empty name is rejected but an
    // empty value is kept.
    if (equals == std::string::npos || equals == 0)
    {
      error = "--set needs NAME=VALUE, not \"" + value + "\"";
      return false;
    }
    mSettings.emplace_back(value.substr(0, equals), value.substr(equals + 1));
  }
  else if (name == "--block")
  {
    int frames = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), frames);
    // The whole value must parse, so "512x" fails, and from_chars accepts no leading '+'; "-1"
    // parses but fails the range check.
    if (ec != std::errc() || end != value.data() + value.size() || frames < 1 || frames > kMaxBlock)
    {
      error = "--block needs a whole number of frames from 1 to " + std::to_string(kMaxBlock) + ", not \"" + value +
              "\"";
      return false;
    }
    mBlock = frames;
  }
  else if (name == "--format")
  {
    // A subtype of 0 means the name is not one of the known formats.
    if (SampleFormat::SubtypeFromName(value) == 0)
    {
      error = "--format needs pcm16, pcm24 or float, not \"" + value + "\"";
      return false;
    }
    mFormat = value;
  }
  else if (name == "--scale")
  {
    float scale = 0.f;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), scale);
    // The test !(scale > 0) also rejects NaN, and "inf" fails the upper bound.
    if (ec != std::errc() || end != value.data() + value.size() || !(scale > 0.f) || scale > kMaxScale)
    {
      error = "--scale needs a number above 0 and at most " + std::to_string(static_cast<int>(kMaxScale)) +
              ", not \"" + value + "\"";
      return false;
    }
    mScale = scale;
  }
  else if (value.empty())
  {
    error = "option " + name + " needs a value";
    return false;
  }
  else if (name == "--module")
    mModule = value;
  else if (name == "--load-state")
    mLoadState = value;
  else if (name == "--save-state")
    mSaveState = value;
  else if (name == "--screenshot")
    mScreenshot = value;
  else if (name == "--input")
    mInput = value;
  else if (name == "--output")
    mOutput = value;
  return true;
}
