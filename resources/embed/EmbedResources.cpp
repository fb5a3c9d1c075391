// Turns files into a C++ source that defines the module's table of embedded resources.
// Usage: quendale_embed OUTPUT_CPP NAME TYPE FILE [NAME TYPE FILE ...]
// Each NAME is the name the resource is found by, TYPE its type (e.g. "PNG"); lookups compare both
// without case, so they are stored as given. The output is written to a temporary file and renamed,
// so a failed run never leaves a half-written source behind.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct Entry
{
  std::string name;
  std::string type;
  std::vector<unsigned char> bytes;
};

bool ReadFile(const std::string& path, std::vector<unsigned char>& bytes)
{
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// A string literal for a name or type: printable ASCII but for quotes and backslashes, which are
// escaped; anything else is refused so that the table holds exactly what was asked for.
bool Quote(const std::string& text, std::string& quoted)
{
  quoted.clear();
  quoted.push_back('"');
  for (const char c : text)
  {
    if (c < 0x20 || c > 0x7e)
      return false;
    if (c == '"' || c == '\\')
      quoted.push_back('\\');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return true;
}

void WriteBytes(std::ostream& out, const std::vector<unsigned char>& bytes)
{
  if (bytes.empty())
  {
    out << "0"; // an array needs one element; the table's size stays 0
    return;
  }
  // Decimal values, a fixed count per line: compact, and quick for the compiler to read.
  for (size_t i = 0; i < bytes.size(); ++i)
  {
    out << static_cast<unsigned>(bytes[i]) << ',';
    if (i % 40 == 39)
      out << '\n';
  }
}
} // namespace

int main(int argc, char** argv)
{
  if (argc < 5 || (argc - 2) % 3 != 0)
  {
    std::fprintf(stderr, "usage: %s OUTPUT_CPP NAME TYPE FILE [NAME TYPE FILE ...]\n", argv[0]);
    return 2;
  }
  const std::string outputPath = argv[1];
  std::vector<Entry> entries;
  for (int i = 2; i < argc; i += 3)
  {
    Entry entry{argv[i], argv[i + 1], {}};
    if (!ReadFile(argv[i + 2], entry.bytes))
    {
      std::fprintf(stderr, "embed: cannot read %s\n", argv[i + 2]);
      return 1;
    }
    entries.push_back(std::move(entry));
  }

  std::ostringstream out;
  out << "// Generated at build time by quendale_embed. Do not edit.\n"
         "#include \"resources/EmbeddedResourceData.h\"\n\n"
         "namespace\n{\n";
  for (size_t i = 0; i < entries.size(); ++i)
  {
    out << "const unsigned char kData" << i << "[] = {\n";
    WriteBytes(out, entries[i].bytes);
    out << "};\n";
  }
  out << "} // namespace\n\nconst EmbeddedResource kEmbeddedResources[] = {\n";
  for (size_t i = 0; i < entries.size(); ++i)
  {
    std::string name;
    std::string type;
    if (!Quote(entries[i].name, name) || !Quote(entries[i].type, type))
    {
      std::fprintf(stderr, "embed: name or type of %s is not printable ASCII\n", entries[i].name.c_str());
      return 1;
    }
    out << "  {" << name << ", " << type << ", kData" << i << ", " << entries[i].bytes.size() << "},\n";
  }
  out << "};\n\nconst size_t kEmbeddedResourceCount = " << entries.size() << ";\n";

  const std::string temporaryPath = outputPath + ".tmp";
  {
    std::ofstream file(temporaryPath, std::ios::binary | std::ios::trunc);
    file << out.str();
    if (!file.flush())
    {
      std::fprintf(stderr, "embed: cannot write %s\n", temporaryPath.c_str());
      return 1;
    }
  }
  if (std::rename(temporaryPath.c_str(), outputPath.c_str()) != 0)
  {
    std::fprintf(stderr, "embed: cannot rename %s to %s\n", temporaryPath.c_str(), outputPath.c_str());
    std::remove(temporaryPath.c_str());
    return 1;
  }
  return 0;
}
