/*
 * Checks Extension::Create from JSON manifests: the fields it copies out, where the identifier
 * comes from, which manifests it refuses and with which error, and how the type is chosen. Most
 * tests go through CreateFrom, which fixes the path and location and gives no explicit identifier,
 * so that the manifest alone decides the outcome. The refusal and type tests run over tables of
 * cases, each traced with its manifest text.
 */
#include "extensions/common/extension.h"

#include <string>

#include "base/json/json_reader.h"
#include "base/values.h"
#include "components/crx_file/id_util.h"
#include "extensions/common/manifest_constants.h"
#include "gtest/gtest.h"

namespace extensions {
namespace {

namespace errors = manifest_errors;

// Bad JSON is recorded as a failure, but an empty dictionary is still returned, so the test goes
// on without dereferencing an empty optional.
base::Value::Dict ParseDict(const std::string& json) {
  std::optional<base::Value> value = base::JSONReader::Read(json);
  EXPECT_TRUE(value && value->is_dict()) << json;
  return value && value->is_dict() ? std::move(*value).TakeDict()
                                   : base::Value::Dict();
}

// Uses the overload without an explicit identifier, so the result's id comes from the manifest's
// "id" or from the path "some/root".
scoped_refptr<Extension> CreateFrom(const std::string& json,
                                    std::string* error) {
  return Extension::Create(base::FilePath("some/root"),
                           mojom::ManifestLocation::kComponent, ParseDict(json),
                           Extension::NO_FLAGS, error);
}

TEST(ExtensionTest, CreatesFromAValidManifest) {
  std::string error;
  scoped_refptr<Extension> extension = CreateFrom(
      R"({"manifest_version": 3, "name": "Zelk", "version": "1.0.0", "description": "d",
          "background": {"service_worker": "service_worker_loader.js"}})",
      &error);
  ASSERT_TRUE(extension) << error;
  EXPECT_EQ(extension->name(), "Zelk");
  EXPECT_EQ(extension->VersionString(), "1.0.0");
  EXPECT_EQ(extension->description(), "d");
  EXPECT_EQ(extension->manifest_version(), 3);
  EXPECT_EQ(extension->path(), base::FilePath("some/root"));
  EXPECT_EQ(extension->location(), mojom::ManifestLocation::kComponent);
  EXPECT_TRUE(extension->is_extension());
  // Without a stated identifier, the directory gives it.
  EXPECT_EQ(extension->id(),
            crx_file::id_util::GenerateIdForPath(base::FilePath("some/root")));
}

// The same manifest is used twice: its "id" is taken when nothing else is given, and gives way to
// the explicit identifier in the second call.
TEST(ExtensionTest, IdentifierIsTheExplicitOneElseTheStatedOne) {
  const std::string manifest =
      R"({"manifest_version": 3, "name": "n", "version": "1",
          "id": "hcnmodlpagfkbejihmocnpadlgfkebjo"})";
  std::string error;
  scoped_refptr<Extension> stated = CreateFrom(manifest, &error);
  ASSERT_TRUE(stated) << error;
  EXPECT_EQ(stated->id(), "hcnmodlpagfkbejihmocnpadlgfkebjo");

  // Calls Create directly, because CreateFrom has no way to pass an explicit identifier.
  scoped_refptr<Extension> explicit_id =
      Extension::Create(base::FilePath("r"), mojom::ManifestLocation::kInternal,
                        ParseDict(manifest), Extension::NO_FLAGS,
                        "pbgcmjoaelfkhdinpamgcobkedjlhfni", &error);
  ASSERT_TRUE(explicit_id) << error;
  EXPECT_EQ(explicit_id->id(), "pbgcmjoaelfkhdinpamgcobkedjlhfni");
}

// Each manifest has one fault and is otherwise acceptable, so the expected error can come from one
// check only. Order matters when adding cases: a bad "id" is reported before the other fields are
// looked at, then come "manifest_version", "name", "version", "description" and the service
// worker.
TEST(ExtensionTest, RefusesInvalidManifestsWithTheirError) {
  const struct {
    const char* manifest;
    const char* error;
  } kCases[] = {
      {R"({"name": "n", "version": "1"})", errors::kInvalidManifestVersion},
      {R"({"manifest_version": 1, "name": "n", "version": "1"})",
       errors::kInvalidManifestVersion},
      {R"({"manifest_version": "3", "name": "n", "version": "1"})",
       errors::kInvalidManifestVersion},
      {R"({"manifest_version": 3, "version": "1"})", errors::kInvalidName},
      {R"({"manifest_version": 3, "name": " \t", "version": "1"})",
       errors::kInvalidName},
      {R"({"manifest_version": 3, "name": 7, "version": "1"})",
       errors::kInvalidName},
      {R"({"manifest_version": 3, "name": "n"})", errors::kInvalidVersion},
      {R"({"manifest_version": 3, "name": "n", "version": ""})",
       errors::kInvalidVersion},
      {R"({"manifest_version": 3, "name": "n", "version": "1."})",
       errors::kInvalidVersion},
      {R"({"manifest_version": 3, "name": "n", "version": "1..2"})",
       errors::kInvalidVersion},
      {R"({"manifest_version": 3, "name": "n", "version": "1.2.3.4.5"})",
       errors::kInvalidVersion},
      {R"({"manifest_version": 3, "name": "n", "version": "65536"})",
       errors::kInvalidVersion},
      {R"({"manifest_version": 3, "name": "n", "version": "1.a"})",
       errors::kInvalidVersion},
      {R"({"manifest_version": 3, "name": "n", "version": 1})",
       errors::kInvalidVersion},
      {R"({"manifest_version": 3, "name": "n", "version": "1", "description": 2})",
       errors::kInvalidDescription},
      {R"({"manifest_version": 3, "name": "n", "version": "1",
           "background": {"service_worker": ""}})",
       errors::kInvalidBackgroundServiceWorkerScript},
      {R"({"manifest_version": 3, "name": "n", "version": "1",
           "background": {"service_worker": ["a.js"]}})",
       errors::kInvalidBackgroundServiceWorkerScript},
      {R"({"manifest_version": 3, "name": "n", "version": "1", "id": "tooshort"})",
       errors::kInvalidId},
      {R"({"manifest_version": 3, "name": "n", "version": "1", "id": 5})",
       errors::kInvalidId},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.manifest);
    // A fresh text for each case, so that an error left by the previous one cannot satisfy the
    // comparison.
    std::string error;
    EXPECT_FALSE(CreateFrom(test_case.manifest, &error));
    EXPECT_EQ(error, test_case.error);
  }
}

// Covers the accepted edges: one part and four parts, the lowest value 0 and the highest 65535.
// These manifests also show that "manifest_version" 2 is accepted.
TEST(ExtensionTest, AcceptsVersionsOfOneToFourNumbersUpTo65535) {
  for (const char* version : {"1", "0.0.0.0", "65535.1", "1.2.3"}) {
    std::string error;
    EXPECT_TRUE(CreateFrom(
        std::string(R"({"manifest_version": 2, "name": "n", "version": ")") +
            version + "\"}",
        &error))
        << version << ": " << error;
  }
}

// `extra` is spliced in before the closing brace, hence the leading comma in each non-empty case.
// An empty "theme" dictionary is enough to make a theme, and the two "app" cases differ in having
// "background" inside "app".
TEST(ExtensionTest, TypeFollowsTheManifest) {
  const struct {
    const char* extra;
    Manifest::Type type;
  } kCases[] = {
      {"", Manifest::TYPE_EXTENSION},
      {R"(, "app": {"launch": {"web_url": "https://a.example/"}})",
       Manifest::TYPE_HOSTED_APP},
      {R"(, "app": {"background": {"scripts": ["a.js"]}})",
       Manifest::TYPE_PLATFORM_APP},
      {R"(, "theme": {})", Manifest::TYPE_THEME},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.extra);
    std::string error;
    scoped_refptr<Extension> extension = CreateFrom(
        std::string(R"({"manifest_version": 2, "name": "n", "version": "1")") +
            test_case.extra + "}",
        &error);
    // Stops the test here on null, since the next line dereferences the extension.
    ASSERT_TRUE(extension) << error;
    EXPECT_EQ(extension->GetType(), test_case.type);
  }
}

}  // namespace
}  // namespace extensions
