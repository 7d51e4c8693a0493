// A fixture for the secure-access tests: the configuration's browser (a loaded
// last-used profile with the built-in extension), the browser's content client
// with its navigation throttles, the blocked page's WebUI configuration and
// resources, a stand-in of the blocked page's script, and a network that is up.
#ifndef ZELK_TEST_SECURE_ACCESS_TEST_BASE_H_
#define ZELK_TEST_SECURE_ACCESS_TEST_BASE_H_

#include <memory>
#include <string>

#include "base/values.h"
#include "chrome/browser/chrome_content_browser_client.h"
#include "net/test/mock_network_change_notifier.h"
#include "zelk/test/config_test_base.h"

class GURL;
class Profile;
class TestingProfile;

namespace content {
class ContentBrowserClient;
class WebContents;
}  // namespace content

namespace zelk::test {

class SecureAccessTestBase : public ConfigTestBase {
 protected:
  SecureAccessTestBase();
  ~SecureAccessTestBase() override;

  void SetUp() override;
  void TearDown() override;

  // A tab of `profile` (the last-used profile by default).
  std::unique_ptr<content::WebContents> CreateTab(Profile* profile = nullptr,
                                                  bool hidden = false);

  // Loads the built-in extension into the last-used profile with `data` as
  // its storage, and reads it.
  void LoadConfig(base::Value::Dict data);
  // A second regular profile with the built-in extension loaded and `data`
  // read; owned by the caller.
  std::unique_ptr<TestingProfile> CreateProfileWithConfig(
      base::Value::Dict data);
  // Writes `values` into `profile`'s built-in extension storage (the
  // last-used profile by default), as the extension would, and runs until
  // idle so the change reaches the configuration.
  void WriteStorageOf(Profile* profile, base::Value::Dict values);
  void RemoveStorageKeyOf(Profile* profile, const std::string& key);
  // "connected" of the last-used profile.
  void SetConnected(bool connected);
  // The value the built-in extension holds under `key` in `profile`'s storage.
  std::optional<base::Value> ReadStorageOf(Profile* profile,
                                           const std::string& key);

  net::test::MockNetworkChangeNotifier* network() {
    return network_->mock_network_change_notifier();
  }

 private:
  std::unique_ptr<net::test::ScopedMockNetworkChangeNotifier> network_;
  ChromeContentBrowserClient browser_client_;
  content::ContentBrowserClient* old_browser_client_ = nullptr;
};

}  // namespace zelk::test

#endif  // ZELK_TEST_SECURE_ACCESS_TEST_BASE_H_
