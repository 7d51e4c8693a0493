/*
 * Checks the blocked page's files and messages as the resource bundle serves them. The fixture
 * puts the page's pack and the English messages into the shared bundle, and the tests then compare
 * identifiers and bytes with the source folder and look at the properties the page depends on:
 * readable images, a self-contained fallback icon, and messages with the right placeholders.
 */
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "base/strings/string_util.h"
#include "gtest/gtest.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/base/resource/resource_bundle.h"
#include "zelk/grit/zelk_internet_blocked_resources.h"
#include "zelk/grit/zelk_strings.h"

namespace {

// Reads in binary mode, so the bytes compare unaltered. A file that cannot be opened is reported
// by name and comes back empty, which the caller treats as fatal.
std::string ReadPageFile(const std::string& name) {
  std::ifstream in(std::string(ZELK_INTERNET_BLOCKED_SOURCE_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class InternetBlockedResourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The bundle is shared by the whole process, so tests that run in one process add the same
    // packs again; they rely on the repeat changing nothing.
    bundle().AddDataPackFromEntries(
        {kZelkInternetBlockedResourcesPack, kZelkInternetBlockedResourcesPackSize});
    bundle().AddLocaleDataPackFromEntries({kZelkLocaleEnPack, kZelkLocaleEnPackSize});
  }
  static ui::ResourceBundle& bundle() { return ui::ResourceBundle::GetSharedInstance(); }
};

// The browser names the page's files by these numbers; they may never move.
TEST_F(InternetBlockedResourcesTest, EachFileHasItsFixedIdentifier) {
  // Two identifiers, 16153 and 16287, lie outside the run from 16608 to 16611, so the files are
  // looked up by number and not by position.
  const std::map<int, std::string> files = {
      {16608, "internet_blocked.html"}, {16609, "internet_blocked.css"},
      {16610, "internet_blocked.js"},   {16611, "page_icon.png"},
      {16153, "page_icon_fallback.svg"}, {16287, "welcome_background.png"},
  };
  // The loop below sees only the entries the table has, so a file left out of the table would go
  // unnoticed there.
  ASSERT_EQ(kZelkInternetBlockedResourcesSize, files.size());
  for (size_t i = 0; i < kZelkInternetBlockedResourcesSize; ++i) {
    const webui::ResourcePath& entry = kZelkInternetBlockedResources[i];
    // Fatal, because files.at has no entry to return for an unknown identifier.
    ASSERT_TRUE(files.count(entry.id)) << entry.path;
    EXPECT_EQ(entry.path, files.at(entry.id));
  }
  for (const auto& [id, name] : files) {
    SCOPED_TRACE(name);
    const std::string bytes = ReadPageFile(name);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bundle().GetRawDataResource(id), bytes);
  }
  EXPECT_EQ(IDR_ZELK_INTERNET_BLOCKED_HTML, 16608);
  EXPECT_EQ(IDR_ZELK_PAGE_ICON_FALLBACK_SVG, 16153);
}

TEST_F(InternetBlockedResourcesTest, ImagesArePngsWithASize) {
  for (int id : {IDR_ZELK_PAGE_ICON_PNG, IDR_ZELK_WELCOME_BACKGROUND_PNG}) {
    SCOPED_TRACE(id);
    const std::string_view png = bundle().GetRawDataResource(id);
    // A PNG opens with an 8-byte signature and a 25-byte IHDR chunk (4 length, 4 type, 13 data, 4
    // checksum), 33 bytes together. Being longer than that keeps the reads below in range.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), std::string_view("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // Reads a big-endian 32-bit number: the bytes 00 00 01 00 give 256. Going through unsigned
    // char stops bytes from 0x80 up turning negative, and the top byte is widened first because
    // shifting it by 24 could overflow an int.
    auto be32 = [&](size_t at) {
      return (static_cast<uint32_t>(static_cast<unsigned char>(png[at])) << 24) |
             (static_cast<unsigned char>(png[at + 1]) << 16) |
             (static_cast<unsigned char>(png[at + 2]) << 8) |
             static_cast<unsigned char>(png[at + 3]);
    };
    // The width starts at 16, after the signature, chunk length and chunk type (8 + 4 + 4); the
    // height follows at 20.
    EXPECT_GT(be32(16), 0u);
    EXPECT_GT(be32(20), 0u);
  }
}

// The fallback goes into the page as markup, unchanged: it must be one inert SVG element that
// needs nothing from outside.
TEST_F(InternetBlockedResourcesTest, FallbackIconIsInertSelfContainedMarkup) {
  // Trimmed so that a line break at the end of the file does not defeat the check for the closing
  // tag.
  const std::string svg(base::TrimWhitespaceASCII(
      bundle().GetRawDataResource(IDR_ZELK_PAGE_ICON_FALLBACK_SVG), base::TRIM_ALL));
  EXPECT_TRUE(base::StartsWith(svg, "<svg "));
  EXPECT_TRUE(base::EndsWith(svg, "</svg>"));
  // Searching from position 1 skips the opening tag, so a nested svg element is found and refused.
  EXPECT_EQ(svg.find("<svg", 1), std::string::npos);
  // Covers scripts, embedded foreign markup, event attributes such as " onload=", links
  // (xlink:href included), url() references and inline styles, in upper or lower case.
  const std::regex forbidden(R"(<script|<foreignObject|\son[a-z]+\s*=|href\s*=|url\(|style\s*=)",
                             std::regex::icase);
  EXPECT_FALSE(std::regex_search(svg, forbidden)) << svg;
}

TEST_F(InternetBlockedResourcesTest, EveryMessageIsServedAsText) {
  // Walks the identifiers as one unbroken run, 10145 to 10152, eight messages. A message numbered
  // outside that run is not covered.
  for (int id = IDS_ZELK_INTERNET_BLOCKED_TITLE_WITH_USER;
       id <= IDS_ZELK_INTERNET_BLOCKED_ICON_ALT; ++id) {
    SCOPED_TRACE(id);
    const std::string text = l10n_util::GetStringUTF8(id);
    EXPECT_FALSE(text.empty());
    EXPECT_TRUE(base::IsStringUTF8(text));
    // Only the message that names the user has a placeholder, and exactly one.
    const size_t placeholder = text.find('$');
    if (id == IDS_ZELK_INTERNET_BLOCKED_MESSAGE_WITH_USER) {
      ASSERT_NE(placeholder, std::string::npos);
      EXPECT_EQ(text.substr(placeholder, 2), "$1");
      EXPECT_EQ(text.find('$', placeholder + 1), std::string::npos);
    } else {
      EXPECT_EQ(placeholder, std::string::npos);
    }
  }
  // Pinning both ends also fixes how many identifiers the loop above visits.
  EXPECT_EQ(IDS_ZELK_INTERNET_BLOCKED_TITLE_WITH_USER, 10145);
  EXPECT_EQ(IDS_ZELK_INTERNET_BLOCKED_ICON_ALT, 10152);
}

TEST_F(InternetBlockedResourcesTest, UserMessageTakesTheIdentifier) {
  const std::string message = l10n_util::GetStringFUTF8(
      IDS_ZELK_INTERNET_BLOCKED_MESSAGE_WITH_USER, u"ann@example.com");
  EXPECT_NE(message.find("signed in as ann@example.com"), std::string::npos) << message;
  // A leftover "$" would mean a placeholder reached the user unfilled.
  EXPECT_EQ(message.find('$'), std::string::npos);
}

// The browser writes the icon's alternative text into the image element's attribute without
// escaping it, so the text may hold nothing that ends the attribute or starts markup.
TEST_F(InternetBlockedResourcesTest, IconAlternativeTextNeedsNoEscaping) {
  const std::string alt = l10n_util::GetStringUTF8(IDS_ZELK_INTERNET_BLOCKED_ICON_ALT);
  // "&" is on the list because it starts a character reference inside an attribute.
  EXPECT_EQ(alt.find_first_of("\"'<>&"), std::string::npos) << alt;
}

}  // namespace
