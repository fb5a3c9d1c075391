#include "DecodedPicture.h"
#include "ExpectedPictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// The two build tools run as the build runs them, each in a folder of its own.
namespace
{
namespace fs = std::filesystem;

class ToolsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    mDir = fs::temp_directory_path() /
           ("quendale-resources-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(mDir);
    fs::create_directories(mDir);
  }
  void TearDown() override { fs::remove_all(mDir); }

  // The tool's exit status, or -1 if it did not exit normally.
  static int Run(const std::string& command)
  {
    const int status = std::system((command + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Appended rather than prefixed: GCC 12 reports a false -Wrestrict overlap inside libstdc++ for
  // "'" + std::string once inlined in an optimised build.
  static std::string Quoted(const fs::path& p)
  {
    std::string quoted = "'";
    quoted += p.string();
    quoted += '\'';
    return quoted;
  }

  fs::path mDir;
};

TEST_F(ToolsTest, ArtworkDrawsEveryPictureWithoutTheFont)
{
  for (const std::string fontArgument : {"", " /nonexistent/Poppins-Medium.ttf"})
  {
    SCOPED_TRACE(fontArgument);
    ASSERT_EQ(Run(std::string(QUENDALE_ARTWORK_TOOL) + " " + Quoted(mDir) + fontArgument), 0);
    for (const ExpectedPicture& e : kExpectedPictures)
    {
      DecodedPicture picture;
      ASSERT_TRUE(picture.DecodeFile((mDir / e.name).string())) << e.name;
      EXPECT_EQ(picture.width, e.width) << e.name;
      EXPECT_EQ(picture.height, e.height) << e.name;
      EXPECT_EQ(picture.storedChannels, e.channels) << e.name;
    }
  }
}

TEST_F(ToolsTest, ArtworkFailsOnAFolderItCannotWriteTo)
{
  EXPECT_NE(Run(std::string(QUENDALE_ARTWORK_TOOL) + " " + Quoted(mDir / "missing")), 0);
  EXPECT_NE(Run(std::string(QUENDALE_ARTWORK_TOOL)), 0);
}

TEST_F(ToolsTest, EmbedFailsWithoutLeavingASourceBehind)
{
  const fs::path input = mDir / "a.png";
  std::ofstream(input) << "bytes";
  const fs::path output = mDir / "Table.cpp";
  const std::string tool = std::string(QUENDALE_EMBED_TOOL) + " " + Quoted(output);

  EXPECT_NE(Run(tool + " a.png PNG " + Quoted(mDir / "missing.png")), 0);   // unreadable input
  EXPECT_NE(Run(tool + " a.png PNG " + Quoted(input) + " b.png PNG"), 0);  // incomplete triple
  EXPECT_NE(Run(tool + " \"$(printf 'a\\tb.png')\" PNG " + Quoted(input)), 0);           // unprintable name
  EXPECT_FALSE(fs::exists(output));
  EXPECT_FALSE(fs::exists(output.string() + ".tmp"));

  ASSERT_EQ(Run(tool + " 'a\"b.png' PNG " + Quoted(input)), 0);
  std::ifstream in(output);
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(source.find("{\"a\\\"b.png\", \"PNG\", kData0, 5}"), std::string::npos) << source;
}
} // namespace
