#pragma once

#include <string>
#include <string_view>
#include <vector>

// Reads the VALUE of a command-line setting (--set NAME=VALUE) for one parameter, strictly, before
// the plug-in is given it: the whole VALUE must be one of the forms the parameter takes, and a number
// must lie within its range. What the parameter takes comes from the plug-in's own texts: for a
// continuous parameter its display texts at the ends of its range ("15.00Hz", "150.00Hz"), whose
// numbers give the range and whose suffix gives the unit; for a choice parameter the texts of its
// values. [host main thread]
class SettingValueReader
{
public:
  // A continuous parameter described by its display texts at normalised 0 and 1 (either may be the
  // higher); both must be a number followed by the same unit (or none). False when they are not.
  static bool FromDisplayTexts(const std::string& name, const std::string& atZero, const std::string& atOne,
                               SettingValueReader& reader);
  // A choice parameter: VALUE must equal one of texts exactly.
  static SettingValueReader FromChoices(const std::string& name, std::vector<std::string> texts);

  // Reads value. A continuous parameter takes a finite decimal number ("-1", "+0.5", ".5", "1e-1"),
  // optionally followed by its unit in any case, with or without one blank between ("-1dB",
  // "-1 db"), from its lowest to its highest value. On success text is what the plug-in is to read:
  // the number without its unit, or the choice text. On failure error is one line naming the
  // parameter and what it takes.
  bool Read(const std::string& value, std::string& text, std::string& error) const;

  // Characters at the start of text that form a decimal number as Read takes it; 0 when none does.
  static std::size_t NumberLength(std::string_view text);

private:
  // A number in its shortest form: "-10", "0.5".
  static std::string NumberText(double value);
  std::string RangeText() const;
  std::string FormsText() const;

  std::string mName;
  bool mChoice = false;
  std::vector<std::string> mTexts; // choice parameters
  double mLowest = 0.0;            // continuous parameters: the range and the unit ("" for none)
  double mHighest = 0.0;
  std::string mUnit;
};
