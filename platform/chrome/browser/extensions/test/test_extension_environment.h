// Mirrors the platform's extensions::TestExtensionEnvironment: what a unit test
// of the browser's extension code needs, in one object: a browser task
// environment, the browser's ExtensionsBrowserClient set for the process, the
// platform's resource pack, and a testing profile; plus helpers that make
// extensions and load them into the profile's registry. Left out: the extension
// service and tabs.
#ifndef CHROME_BROWSER_EXTENSIONS_TEST_TEST_EXTENSION_ENVIRONMENT_H_
#define CHROME_BROWSER_EXTENSIONS_TEST_TEST_EXTENSION_ENVIRONMENT_H_

#include <memory>
#include <string>

#include "base/memory/scoped_refptr.h"
#include "base/values.h"
#include "extensions/common/extension_id.h"
#include "extensions/common/mojom/manifest.mojom-shared.h"

class TestingProfile;

namespace content {
class BrowserTaskEnvironment;
}

namespace extensions {

class ChromeExtensionsBrowserClient;
class Extension;

class TestExtensionEnvironment {
 public:
  TestExtensionEnvironment();
  TestExtensionEnvironment(const TestExtensionEnvironment&) = delete;
  TestExtensionEnvironment& operator=(const TestExtensionEnvironment&) = delete;
  ~TestExtensionEnvironment();

  TestingProfile* profile() { return profile_.get(); }
  content::BrowserTaskEnvironment& task_environment() {
    return *task_environment_;
  }

  // An extension whose manifest is a valid minimal one with `manifest_extra`'s
  // keys added.
  scoped_refptr<const Extension> MakeExtension(
      const base::Value::Dict& manifest_extra,
      const ExtensionId& id,
      mojom::ManifestLocation location = mojom::ManifestLocation::kInternal);

  // Puts the extension into the profile's enabled set and tells the registry's
  // observers.
  void AddEnabled(scoped_refptr<const Extension> extension);
  // Takes it out again, with the unloaded notification.
  void RemoveEnabled(const ExtensionId& id);

 private:
  const std::unique_ptr<content::BrowserTaskEnvironment> task_environment_;
  const std::unique_ptr<ChromeExtensionsBrowserClient> client_;
  std::unique_ptr<TestingProfile> profile_;
};

}  // namespace extensions

#endif  // CHROME_BROWSER_EXTENSIONS_TEST_TEST_EXTENSION_ENVIRONMENT_H_
