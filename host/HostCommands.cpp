/*
 * Carries out three commands: describe, params and process. Each loads the module through the
 * shared setup steps. Describe prints the collection's package, effect and component properties;
 * params makes an instance at a fixed rate, applies the --set settings and prints a parameter
 * table whose columns fit its longest texts. Process checks the input, every output and the output
 * format before rendering anything, loads the state and settings, saves the state, and renders
 * through FileProcessor. Only once both files are finished and the summary is flushed to stdout
 * are the pending files put in place.
 */
#include "host/HostCommands.h"

#include "aax/AAX_CCollection.h"
#include "host/CommandLine.h"
#include "host/ErrorOutput.h"
#include "host/FileProcessor.h"
#include "host/HostedEffect.h"
#include "host/InstanceSetup.h"
#include "host/PendingFile.h"
#include "host/PluginInstance.h"
#include "host/PluginModule.h"
#include "host/RenderContext.h"
#include "host/SampleFormat.h"
#include "host/SoundFileReader.h"
#include "host/SoundFileType.h"
#include "host/SoundFileWriter.h"
#include "host/StateFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

namespace
{

// Exit status of the failures these commands report themselves; a usage error from the setup steps
// is passed on as 2 instead.
constexpr int kFailure = 1;
// Rate at which the parameter list is made (the list does not depend on it).
constexpr double kListSampleRate = 48000.0;

// Reads the four bytes from the most significant down, and replaces any byte outside printable
// ASCII with '?'. For example, 0x41420A43 gives "AB?C".
std::string CodeText(std::uint32_t code)
{
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8)
  {
    const char c = static_cast<char>((code >> shift) & 0xFF);
    text += (c >= 32 && c < 127) ? c : '?';
  }
  return text;
}

std::string Hex(std::uint32_t value)
{
  char text[16];
  // "0x" with eight zero-padded upper-case digits needs 11 bytes, within the 16 given.
  std::snprintf(text, sizeof(text), "0x%08X", value);
  return text;
}

std::string StemText(std::uint32_t stem)
{
  switch (stem)
  {
  case AAX_eStemFormat_Mono: return "mono";
  case AAX_eStemFormat_Stereo: return "stereo";
  case AAX_eStemFormat_None: return "none";
  // Any other stem is shown by the channel count the library derives from it.
  default: return std::to_string(AAX_StemFormatChannelCount(stem)) + " channels";
  }
}

// A property's number, what it is, and its value as text.
std::string PropertyText(AAX_EProperty property, AAX_CPropertyValue value)
{
  // Code and stem cases read the low 32 bits; the other cases print the value as a whole number.
  const auto bits = static_cast<std::uint32_t>(value);
  switch (property)
  {
  case AAX_eProperty_ManufacturerID: return "manufacturer code " + CodeText(bits);
  case AAX_eProperty_ProductID: return "product code " + CodeText(bits);
  case AAX_eProperty_PlugInID_Native: return "native type " + CodeText(bits);
  case AAX_eProperty_PlugInID_AudioSuite: return "AudioSuite type " + CodeText(bits);
  // The hex keeps apart stems that the text shows only by their channel count.
  case AAX_eProperty_InputStemFormat: return "input stem " + StemText(bits) + " (" + Hex(bits) + ")";
  case AAX_eProperty_OutputStemFormat: return "output stem " + StemText(bits) + " (" + Hex(bits) + ")";
  case AAX_eProperty_HybridInputStemFormat: return "hybrid input stem " + StemText(bits) + " (" + Hex(bits) + ")";
  case AAX_eProperty_HybridOutputStemFormat: return "hybrid output stem " + StemText(bits) + " (" + Hex(bits) + ")";
  case AAX_eProperty_LatencyContribution: return "latency contribution " + std::to_string(value);
  case AAX_eProperty_CanBypass: return "can bypass " + std::to_string(value);
  case AAX_eProperty_SupportsSideChainInput: return "side-chain input " + std::to_string(value);
  case AAX_eProperty_UsesTransport: return "uses transport " + std::to_string(value);
  default: return "value " + std::to_string(value);
  }
}

std::string Join(const std::vector<std::string>& texts)
{
  std::string joined;
  for (const std::string& text : texts)
    joined += (joined.empty() ? "" : ", ") + text;
  return joined;
}

std::string VersionText(std::uint32_t version)
{
  // The top 16 bits, the next 8 and the low 8 form the dotted text: 66051 (0x00010203) gives
  // "66051 (1.2.3)".
  return std::to_string(version) + " (" + std::to_string(version >> 16) + "." + std::to_string((version >> 8) & 0xFF) +
         "." + std::to_string(version & 0xFF) + ")";
}

std::string DbText(double peak)
{
  // Catches zero, negative values and NaN, none of which may reach log10.
  if (!(peak > 0.0))
    return "-inf dBFS";
  char text[32];
  // A peak of 0.5 gives 20 × log10(0.5) = -6.02 dBFS.
  std::snprintf(text, sizeof(text), "%.2f dBFS", 20.0 * std::log10(peak));
  return text;
}

} // namespace

int RunDescribe(const CommandLine& commandLine, std::string& error)
{
  PluginModule module;
  if (!LoadModule(commandLine, module, error))
    return kFailure;
  const AAX_CCollection& collection = module.Collection();
  std::printf("package names:     %s\n", Join(collection.PackageNames()).c_str());
  std::printf("manufacturer name: %s\n", collection.ManufacturerName().c_str());
  std::printf("package version:   %s\n", VersionText(collection.PackageVersion()).c_str());
  for (const auto& [id, effect] : collection.Effects())
  {
    std::printf("\neffect:            %s\n", id.c_str());
    std::printf("names:             %s\n", Join(effect->Names()).c_str());
    // The note is added only when the value equals the dynamics category exactly; a combined value
    // prints only its number.
    std::printf("category:          %u%s\n", effect->Categories(),
                effect->Categories() == AAX_eEffectCategory_Dynamics ? " (dynamics)" : "");
    // The codes are properties of each component; shown here when the components agree.
    for (const AAX_EProperty property : {AAX_eProperty_ManufacturerID, AAX_eProperty_ProductID})
    {
      // Distinct values only; components that lack the property add nothing.
      std::vector<AAX_CPropertyValue> codes;
      for (const AAX_CComponentDescriptor* component : effect->Components())
      {
        AAX_CPropertyValue code = 0;
        if (component->Properties().GetProperty(property, &code) &&
            std::find(codes.begin(), codes.end(), code) == codes.end())
          codes.push_back(code);
      }
      // When no component declares the code, or the components disagree, no line is printed.
      if (codes.size() == 1)
        std::printf("%-19s%s\n", property == AAX_eProperty_ManufacturerID ? "manufacturer code:" : "product code:",
                    CodeText(static_cast<std::uint32_t>(codes[0])).c_str());
    }
    int number = 0;
    for (const AAX_CComponentDescriptor* component : effect->Components())
    {
      // Components are numbered from 1 in the order the effect lists them.
      ++number;
      AAX_CPropertyValue value = 0;
      // Appended piece by piece: GCC 12 reports a false -Wrestrict overlap inside libstdc++ for a
      // literal prefixed to a temporary string ("a" + std::string) in an optimised build.
      std::string header = "component ";
      header.append(std::to_string(number)).append(":");
      // value is reused; each stem is added to the header only when the component declares it.
      if (component->Properties().GetProperty(AAX_eProperty_InputStemFormat, &value))
        header.append(" ").append(StemText(static_cast<std::uint32_t>(value))).append(" in");
      if (component->Properties().GetProperty(AAX_eProperty_OutputStemFormat, &value))
        header.append(", ").append(StemText(static_cast<std::uint32_t>(value))).append(" out");
      std::printf("%s\n", header.c_str());
      // Every property the component holds, its number right-aligned in three columns.
      for (const auto& [property, propertyValue] : component->Properties().Properties())
        std::printf("  property %3d: %s\n", static_cast<int>(property), PropertyText(property, propertyValue).c_str());
    }
  }
  return 0;
}

int RunParams(const CommandLine& commandLine, std::string& error)
{
  PluginModule module;
  if (!LoadModule(commandLine, module, error))
    return kFailure;
  std::string effectID;
  const AAX_CComponentDescriptor* component = nullptr;
  // Takes a stereo component first and falls back to mono; when neither exists, error holds the
  // mono search's message.
  if (!FindComponent(module.Collection(), 2, effectID, component, error) &&
      !FindComponent(module.Collection(), 1, effectID, component, error))
    return kFailure;
  PluginInstance instance;
  if (!instance.Create(module, effectID, *component, kListSampleRate, error))
    return kFailure;
  // Applied before listing, so the values and texts shown are the ones the settings produce.
  if (const int failed = ApplySettings(commandLine, instance, error))
    return failed;

  const std::vector<HostParameter> parameters = instance.Parameters();
  // The minimum widths are the lengths of the header labels "identifier", "name" and "text".
  std::size_t idWidth = 10, nameWidth = 4, textWidth = 4;
  for (const HostParameter& p : parameters)
  {
    idWidth = std::max(idWidth, p.mIdentifier.size());
    nameWidth = std::max(nameWidth, p.mName.size());
    textWidth = std::max(textWidth, p.mText.size());
  }
  // printf's * width takes an int, not a size_t.
  const int iw = static_cast<int>(idWidth), nw = static_cast<int>(nameWidth), tw = static_cast<int>(textWidth);
  std::printf("%-5s  %-*s  %-*s  %-10s  %-*s  %5s  %s\n", "index", iw, "identifier", nw, "name", "normalized", tw,
              "text", "steps", "type");
  for (const HostParameter& p : parameters)
    std::printf("%5d  %-*s  %-*s  %10.6f  %-*s  %5d  %s\n", p.mIndex, iw, p.mIdentifier.c_str(), nw, p.mName.c_str(),
                p.mNormalized, tw, p.mText.c_str(), static_cast<int>(p.mSteps),
                p.mDiscrete ? "discrete" : "continuous");
  return 0;
}

namespace
{

void PrintSummary(const std::string& inPath, const std::string& outPath, const SoundFileReader& reader,
                  const SoundFileWriter& writer, int outFormat, bool grownToRF64,
                  const ProcessSummary& summary)
{
  const double rate = static_cast<double>(reader.SampleRate());
  std::printf("%s -> %s\n", inPath.c_str(), outPath.c_str());
  std::printf("frames:   %lld\n", static_cast<long long>(summary.mFrames));
  std::printf("rate:     %d Hz\n", reader.SampleRate());
  std::printf("channels: %d\n", reader.Channels());
  std::printf("format:   %s\n", SampleFormat(outFormat).Name().c_str());
  if (grownToRF64)
    std::printf("type:     RF64 (the audio passes the 4 GiB a plain WAV file holds)\n");
  // Example: 64 samples at 48000 Hz prints 1.33 ms.
  std::printf("latency:  %d samples (%.2f ms), compensated\n", summary.mLatency, 1000.0 * summary.mLatency / rate);
  std::printf("peak in:  %s\n", DbText(summary.mPeakIn).c_str());
  // The peak of what the file holds; samples that are not finite have none and are said apart.
  const long long nonFinite = writer.NonFinite();
  // Three cases. With no non-finite samples, only the peak is printed. An exactly stored float
  // format keeps them in the file, so the count is reported beside the finite peak. In any other
  // format they could not be stored, and the peak is of what was written.
  if (nonFinite == 0)
    std::printf("peak out: %s\n", DbText(writer.Peak()).c_str());
  else if (writer.StoresExactly() && !SampleFormat(outFormat).IsInteger())
    std::printf("peak out: not finite: %lld %s NaN or infinite; the finite ones peak at %s\n", nonFinite,
                nonFinite == 1 ? "sample is" : "samples are", DbText(writer.Peak()).c_str());
  else
    std::printf("peak out: %s (%lld %s NaN or infinite, which the format cannot store)\n",
                DbText(writer.Peak()).c_str(), nonFinite,
                nonFinite == 1 ? "sample rendered was" : "samples rendered were");
  // Both ratios are skipped at zero time to avoid dividing by it; for example, 480000 frames at
  // 48000 Hz (10 s) in 2 s prints 5.0x.
  if (summary.mSeconds > 0.0)
    std::printf("speed:    %.1fx real time\n", static_cast<double>(summary.mFrames) / rate / summary.mSeconds);
  if (summary.mDspSeconds > 0.0)
    std::printf("dsp cpu:  %.3f s inside the render calls, %.1fx real time\n", summary.mDspSeconds,
                static_cast<double>(summary.mFrames) / rate / summary.mDspSeconds);
}

} // namespace

int RunProcess(const CommandLine& commandLine, std::string& error)
{
  // Both operands are read without a check, so the command line must supply them.
  const std::string& inPath = commandLine.Operands()[0];
  const std::string& outPath = commandLine.Operands()[1];

  SoundFileReader reader;
  if (!OpenInput(inPath, reader, error))
    return kFailure;
  // An empty input is most likely the trace of a failed step before this one: said, not copied.
  if (reader.Frames() == 0)
  {
    error = inPath + " holds no audio to process";
    return kFailure;
  }

  // Every file to be written is checked before anything is rendered.
  auto outFile = std::make_unique<PendingFile>();
  std::unique_ptr<PendingFile> stateFile;
  std::vector<const PendingFile*> outputs = {outFile.get()};
  std::vector<std::string> inputs = {inPath};
  // The state file to load is an input too, so CheckApart compares it with the outputs as well.
  if (!commandLine.LoadState().empty())
    inputs.push_back(commandLine.LoadState());
  if (!outFile->Prepare(outPath, error))
    return kFailure;
  if (!commandLine.SaveState().empty())
  {
    stateFile = std::make_unique<PendingFile>();
    if (!stateFile->Prepare(commandLine.SaveState(), error))
      return kFailure;
    outputs.push_back(stateFile.get());
  }
  int outFormat = 0;
  // OutputFormat runs only when CheckApart passed; it sets outFormat from the output path, the
  // input's format and --format.
  if (!PendingFile::CheckApart(inputs, outputs, error) ||
      !OutputFormat(outPath, reader.Format(), SampleFormat::SubtypeFromName(commandLine.Format()), outFormat,
                    error))
    return kFailure;
  if (!SoundFileWriter::CheckFormat(outPath, reader.SampleRate(), reader.Channels(), reader.Frames(),
                                    outFormat, error))
  {
    // The hint is added only when no --format was given and another sample format would fit the
    // length.
    if (commandLine.Format().empty() &&
        SoundFileWriter::AnotherSampleFormatFits(reader.SampleRate(), reader.Channels(), reader.Frames(),
                                                 outFormat))
      error += " (--format chooses another sample format)";
    return kFailure;
  }
  // FitLength may change outFormat to hold the length; the value before it lets the summary tell
  // that the file became RF64.
  const int namedFormat = outFormat;
  if (!SoundFileWriter::FitLength(outPath, reader.SampleRate(), reader.Channels(), reader.Frames(), outFormat,
                                  error))
    return kFailure;

  std::vector<unsigned char> state;
  // A state is small; a file much larger is not one.
  constexpr std::size_t kMaxStateBytes = 1 << 16;
  // 1 << 16 is 65536 bytes.
  if (!commandLine.LoadState().empty() && !ReadStateFile(commandLine.LoadState(), kMaxStateBytes, state, error))
    return kFailure;

  HostedEffect effect;
  // A non-zero answer is the exit status itself, 2 for a setting the command line got wrong.
  if (const int failed = effect.Load(commandLine, reader.Channels(), reader.SampleRate(),
                                     commandLine.LoadState().empty() ? nullptr : &state, error))
    return failed;
  PluginInstance& instance = effect.mInstance;

  // The state used for the run is complete now; it is put in place together with the output.
  if (stateFile)
  {
    std::vector<unsigned char> saved;
    // Saved after Load, so the file holds the loaded state with the --set settings applied; it
    // goes to the pending file only, not yet into place.
    if (!instance.SaveState(saved, error) || !WriteStateFile(*stateFile, saved, error))
      return kFailure;
  }

  RenderContext context;
  SoundFileWriter writer;
  // The block size comes from --block; outFile is moved, so only the writer holds it from here on.
  if (!context.Build(*effect.mComponent, instance.Effect(), commandLine.Block(), error) ||
      !writer.Open(std::move(outFile), reader.SampleRate(), reader.Channels(), outFormat, error))
    return kFailure;

  ProcessSummary summary;
  FileProcessor processor(instance, context);
  if (!processor.Run(reader, &writer, summary, error))
    return kFailure;
  // Checked again on the frames the run counted, not on the count the reader reported before it.
  if (summary.mFrames == 0)
  {
    error = inPath + " holds no audio to process";
    return kFailure;
  }
  // Every output is finished and checked, and the summary said, before the first output replaces
  // anything: a summary that cannot be written is a failure too, and leaves every target as it was.
  std::vector<PendingFile*> finished = {writer.File()};
  if (stateFile)
    finished.push_back(stateFile.get());
  // The state file is finished only when the writer has finished.
  if (!writer.Finish(error) || (stateFile && !stateFile->Finish(error)))
    return kFailure;
  // A writer format other than the one named before FitLength means the file grew to RF64.
  PrintSummary(inPath, outPath, reader, writer, outFormat, writer.Format() != namedFormat, summary);
  // FlushOutput also fails on a caught signal, which leaves every target unchanged too.
  if (!FlushOutput(error) || !PendingFile::PutInPlace(finished, error))
    return kFailure;
  // The notes on stderr follow a run that succeeded: a failed one says only its error.
  ReportLeftBehind();
  ReportNonFiniteInput(inPath, summary.mNonFiniteIn, instance);
  // For scripts that compare plug-ins by their processing time alone.
  char cpu[64];
  // Six decimals on stderr, kept apart from the summary on stdout.
  std::snprintf(cpu, sizeof(cpu), "dsp_cpu=%.6f\n", summary.mDspSeconds);
  WriteError(cpu);
  return 0;
}
