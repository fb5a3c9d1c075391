#include "DecodedPicture.h"
#include "ExpectedPictures.h"

#include "resources/ResourceTable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace
{

std::string InDirectory(const char* fileName)
{
  return std::string(EmbeddedResourceDirectory()) + "/" + fileName;
}

TEST(ResourceTable, FindsEveryPictureUnderItsDoubleResolutionNameWithoutRegardToCase)
{
  for (const ExpectedPicture& picture : kExpectedPictures)
  {
    const char* name = picture.name;
    std::string upper = name;
    std::string lower = name;
    for (char& c : upper)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : lower)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    const EmbeddedResource* resource = FindEmbeddedResource(upper.c_str(), "PNG");
    ASSERT_NE(resource, nullptr) << upper;
    EXPECT_STREQ(resource->name, name);
    EXPECT_STREQ(resource->type, "PNG");
    EXPECT_GT(resource->size, 0u);
    EXPECT_EQ(FindEmbeddedResource(name, "PNG"), resource) << name;
    EXPECT_EQ(FindEmbeddedResource(lower.c_str(), "png"), resource) << lower;
  }
}

TEST(ResourceTable, FindsNothingForOtherNamesTypesOrNull)
{
  struct Case
  {
    const char* name;
    const char* type;
  };
  const Case misses[] = {
    {"Knob.png", "PNG"},           // the scale-1 name is not stored
    {"Knob@3x.png", "PNG"},        // nor the scale-3 name
    {"Knob@2x.png", "TTF"},        // right name, wrong type
    {"Knob@2x.png", ""},
    {"Knob@2x.pn", "PNG"},         // a prefix of a stored name
    {"Knob@2x.pngx", "PNG"},       // a stored name as prefix
    {"", "PNG"},
    {"Knob@2x.png", nullptr},
    {nullptr, "PNG"},
    {nullptr, nullptr},
  };
  for (const Case& miss : misses)
    EXPECT_EQ(FindEmbeddedResource(miss.name, miss.type), nullptr)
      << (miss.name ? miss.name : "(null)") << " / " << (miss.type ? miss.type : "(null)");
}

TEST(ResourceTable, EveryPictureIsAlsoAFileWithTheSameBytes)
{
  // The file-path fallback finds exactly what is embedded.
  for (const ExpectedPicture& picture : kExpectedPictures)
  {
    const char* name = picture.name;
    const std::vector<unsigned char> file = FileBytes(InDirectory(name));
    ASSERT_FALSE(file.empty()) << InDirectory(name);
    EXPECT_EQ(EmbeddedBytes(name, "PNG"), file) << name;
  }
}

TEST(ResourceTable, FontIsEmbeddedWithItsLicenceBesideItExactlyWhenTheBuildHadIt)
{
  const std::string fontPath = InDirectory("Poppins-Medium.ttf");
  const EmbeddedResource* font = FindEmbeddedResource("POPPINS-MEDIUM.TTF", "TTF");
  // Asked of the build, not of the folder: a copy left there by an earlier build with the font stays.
  if (!QUENDALE_EDITOR_FONT)
  {
    EXPECT_EQ(font, nullptr);
    GTEST_SKIP() << "built without the font (scripts/fetch-font.sh could not fetch it): nothing to compare";
  }
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(font->name, "Poppins-Medium.ttf");
  EXPECT_EQ(FindEmbeddedResource("poppins-medium.ttf", "ttf"), font);
  EXPECT_EQ(EmbeddedBytes("Poppins-Medium.ttf", "TTF"), FileBytes(fontPath));
  // A TrueType file starts with the version 1.0 tag.
  ASSERT_GE(font->size, 4u);
  EXPECT_EQ(font->data[0], 0x00);
  EXPECT_EQ(font->data[1], 0x01);
  EXPECT_EQ(font->data[2], 0x00);
  EXPECT_EQ(font->data[3], 0x00);

  const std::vector<unsigned char> licence = FileBytes(InDirectory("OFL.txt"));
  const std::string text(licence.begin(), licence.end());
  EXPECT_NE(text.find("SIL Open Font License"), std::string::npos);
}
} // namespace
