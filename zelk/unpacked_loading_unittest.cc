/*
 * Tests loading an unpacked extension folder by its two routes: Load(), which the tests follow
 * with a run of the task loop, and LoadFromCommandLine(), whose result is checked on return. While
 * the profile has its configuration, both refuse with the administrator's message; once
 * RemoveConfiguration() has run, the folder is read and either loaded or failed with an error of
 * its own, unless extension management blocks it. Configuration and command line are settled
 * before StartExtensionSystem(). The results are then read from the recorded completions, the
 * enabled extensions and the reporter's shown errors.
 */
#include "chrome/browser/extensions/unpacked_installer.h"

#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/test/scoped_command_line.h"
#include "base/values.h"
#include "chrome/browser/extensions/load_error_reporter.h"
#include "chrome/browser/extensions/test/test_extension_environment.h"
#include "chrome/test/base/testing_profile.h"
#include "components/keyed_service/content/browser_context_keyed_service_factory.h"
#include "components/prefs/pref_service.h"
#include "content/public/test/browser_task_environment.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/extension_system.h"
#include "extensions/browser/pref_names.h"
#include "extensions/common/extension.h"
#include "extensions/common/switches.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "zelk/configuration_manager.h"

namespace extensions {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The configuration's refusal and the extension-management block are expected to give this same
// text, so only a test's setup tells them apart.
constexpr char kDisabledByAdministrator[] =
    "Loading of unpacked extensions is disabled by the administrator.";
constexpr char kUnreadable[] = "Manifest file is missing or unreadable";

// One run of the completion callback.
struct Completion {
  bool loaded = false;
  base::FilePath path;
  std::string error;
};

// SetUp() leaves the extension system unstarted, because a test may first have to remove the
// configuration or add a command-line switch.
class UnpackedInstallerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    LoadErrorReporter::Init(/*enable_noisy_errors=*/true);
    // The reporter outlives a single test, so errors shown in an earlier one would otherwise turn
    // up in ShownErrors().
    LoadErrorReporter::GetInstance()->ClearErrors();
  }

  // Start-up also acts on the --load-extension switch, so a test that uses the switch appends it
  // before this call.
  void StartExtensionSystem() {
    ExtensionSystem::Get(env_.profile())->InitForRegularProfile(true);
  }

  // Leaves the profile without a configuration, as a profile the factory does
  // not serve.
  void RemoveConfiguration() {
    // An empty factory leaves the profile with a null configuration. The assertion below confirms
    // it, since otherwise the tests of the unconfigured case would meet the refusal instead.
    zelk::ConfigurationManager::GetInstance()->SetTestingFactory(
        env_.profile(), BrowserContextKeyedServiceFactory::TestingFactory());
    ASSERT_EQ(zelk::ConfigurationManager::get_config(env_.profile()), nullptr);
  }

  // A folder holding `manifest` as its manifest.json.
  base::FilePath WriteExtension(const std::string& name,
                                const std::string& manifest) {
    // The folder name has to differ within a test, or the second manifest overwrites the first. It
    // is unrelated to the manifest's name, which IsEnabled() looks for: the folder "valid" holds
    // the extension "Unpacked".
    const base::FilePath dir = temp_dir_.GetPath().Append(name);
    EXPECT_TRUE(base::CreateDirectory(dir));
    EXPECT_TRUE(base::WriteFile(dir.Append("manifest.json"), manifest));
    return dir;
  }
  base::FilePath WriteValidExtension() {
    return WriteExtension("valid", R"({"name": "Unpacked", "version": "1.0",
                     "manifest_version": 3})");
  }

  // The callback is bound to a plain pointer to completions_, so pending loads have to finish
  // before the fixture goes away. It can run only once, so the tests make a new installer for
  // every load and expect one new entry from it.
  scoped_refptr<UnpackedInstaller> MakeInstaller() {
    scoped_refptr<UnpackedInstaller> installer =
        UnpackedInstaller::Create(env_.profile());
    installer->set_completion_callback(base::BindOnce(
        [](std::vector<Completion>* completions, const Extension* extension,
           const base::FilePath& path, const std::string& error) {
          completions->push_back({extension != nullptr, path, error});
        },
        &completions_));
    return installer;
  }

  // The page's route: Load, then every task until none is left.
  void LoadFromPage(const base::FilePath& path) {
    MakeInstaller()->Load(path);
    env_.task_environment().RunUntilIdle();
  }

  // Looks up by manifest name because the manifests carry no key: the id then follows from the
  // folder's path, which changes with the temporary directory.
  bool IsEnabled(const std::string& name) {
    for (const auto& extension :
         ExtensionRegistry::Get(env_.profile())->enabled_extensions()) {
      if (extension->name() == name) {
        return true;
      }
    }
    return false;
  }

  std::vector<std::string> ShownErrors() {
    std::vector<std::string> errors;
    for (const auto& shown : LoadErrorReporter::GetInstance()->shown_errors()) {
      errors.push_back(shown.error);
    }
    return errors;
  }

  // The "*" entry is the default for extensions without an entry of their own, so it covers the
  // unpacked ones too.
  void BlockAllByDefault() {
    env_.profile()->GetPrefs()->SetDict(
        pref_names::kExtensionManagement,
        base::JSONReader::ReadDict(R"({"*": {"installation_mode": "blocked"}})")
            .value());
  }

  TestExtensionEnvironment env_;
  base::ScopedTempDir temp_dir_;
  std::vector<Completion> completions_;
};

TEST_F(UnpackedInstallerTest, WithConfigurationBothRoutesRefuseBeforeReading) {
  StartExtensionSystem();
  const base::FilePath path = WriteValidExtension();

  LoadFromPage(path);
  ASSERT_EQ(completions_.size(), 1u);
  EXPECT_FALSE(completions_[0].loaded);
  EXPECT_EQ(completions_[0].path, path);
  EXPECT_EQ(completions_[0].error, kDisabledByAdministrator);

  completions_.clear();
  // A marker value, to show that a refused load leaves the output alone.
  std::string id = "unchanged";
  EXPECT_FALSE(MakeInstaller()->LoadFromCommandLine(path, &id, false));
  ASSERT_EQ(completions_.size(), 1u);
  EXPECT_EQ(completions_[0].error, kDisabledByAdministrator);
  EXPECT_EQ(id, "unchanged");

  EXPECT_FALSE(IsEnabled("Unpacked"));
  // Both routes report noisily by default.
  EXPECT_THAT(ShownErrors(),
              ElementsAre(kDisabledByAdministrator, kDisabledByAdministrator));
}

TEST_F(UnpackedInstallerTest, WithConfigurationEvenABadPathGetsTheRefusal) {
  StartExtensionSystem();
  // Nothing is read, so what the path holds does not matter.
  LoadFromPage(temp_dir_.GetPath().Append("missing"));
  ASSERT_EQ(completions_.size(), 1u);
  EXPECT_EQ(completions_[0].error, kDisabledByAdministrator);
}

TEST_F(UnpackedInstallerTest, CommandLineSwitchIsRefusedAtStart) {
  base::test::ScopedCommandLine command_line;
  const base::FilePath path = WriteValidExtension();
  command_line.GetProcessCommandLine()->AppendSwitchPath(
      switches::kLoadExtension, path);
  StartExtensionSystem();
  EXPECT_FALSE(IsEnabled("Unpacked"));
  // No installer made by the fixture takes part here, so completions_ gets nothing and the refusal
  // has to be looked for in the reporter.
  ASSERT_EQ(LoadErrorReporter::GetInstance()->shown_errors().size(), 1u);
  EXPECT_EQ(LoadErrorReporter::GetInstance()->shown_errors()[0].extension_path,
            path);
  EXPECT_THAT(ShownErrors(), ElementsAre(kDisabledByAdministrator));
}

TEST_F(UnpackedInstallerTest, WithoutConfigurationBothRoutesLoadTheFolder) {
  RemoveConfiguration();
  StartExtensionSystem();
  LoadFromPage(WriteValidExtension());
  ASSERT_EQ(completions_.size(), 1u);
  EXPECT_TRUE(completions_[0].loaded);
  EXPECT_EQ(completions_[0].error, "");
  EXPECT_TRUE(IsEnabled("Unpacked"));

  completions_.clear();
  std::string id;
  EXPECT_TRUE(MakeInstaller()->LoadFromCommandLine(
      WriteExtension("second", R"({"name": "Second", "version": "2",
                                   "manifest_version": 3})"),
      &id, false));
  ASSERT_EQ(completions_.size(), 1u);
  EXPECT_TRUE(completions_[0].loaded);
  EXPECT_TRUE(IsEnabled("Second"));
  // Finding the extension by the returned id proves that the id was filled in; the location then
  // shows that it came by the command-line route.
  const Extension* second =
      ExtensionRegistry::Get(env_.profile())->GetInstalledExtension(id);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->location(), mojom::ManifestLocation::kCommandLine);
  EXPECT_THAT(ShownErrors(), IsEmpty());
}

TEST_F(UnpackedInstallerTest,
       WithoutConfigurationBadFoldersFailWithTheirError) {
  RemoveConfiguration();
  StartExtensionSystem();
  const base::FilePath file = temp_dir_.GetPath().Append("a_file");
  ASSERT_TRUE(base::WriteFile(file, "{}"));
  const base::FilePath empty = temp_dir_.GetPath().Append("empty");
  ASSERT_TRUE(base::CreateDirectory(empty));
  // An empty error means that the exact text is left open and only has to be non-empty, as for
  // "no_name", whose manifest parses but lacks a name.
  struct Case {
    const char* what;
    base::FilePath path;
    std::string error;
  } cases[] = {
      {"missing", temp_dir_.GetPath().Append("missing"), kUnreadable},
      {"a file", file, kUnreadable},
      {"no manifest", empty, kUnreadable},
      {"not JSON", WriteExtension("bad_json", "{name:"),
       "Manifest is not valid JSON."},
      {"JSON but no object", WriteExtension("list", "[]"),
       "Manifest is not valid JSON."},
      {"no name", WriteExtension("no_name", R"({"version": "1",
                                               "manifest_version": 3})"),
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Six folders by two routes make twelve loads; clearing before each one keeps the expected
    // count at one.
    for (bool from_page : {true, false}) {
      completions_.clear();
      if (from_page) {
        LoadFromPage(c.path);
      } else {
        std::string id;
        EXPECT_FALSE(MakeInstaller()->LoadFromCommandLine(c.path, &id, false));
      }
      ASSERT_EQ(completions_.size(), 1u);
      EXPECT_FALSE(completions_[0].loaded);
      if (c.error.empty()) {
        EXPECT_FALSE(completions_[0].error.empty());
      } else {
        EXPECT_EQ(completions_[0].error, c.error);
      }
    }
  }
  EXPECT_EQ(ExtensionRegistry::Get(env_.profile())->enabled_extensions().size(),
            3u);  // The default component extensions only.
}

TEST_F(UnpackedInstallerTest, WithoutConfigurationPlatformBlockRefusesToo) {
  RemoveConfiguration();
  StartExtensionSystem();
  // Set after start-up, so the block has to take effect on a system that is already running.
  BlockAllByDefault();
  const base::FilePath path = WriteValidExtension();
  LoadFromPage(path);
  std::string id;
  EXPECT_FALSE(MakeInstaller()->LoadFromCommandLine(path, &id, false));
  // The vector is not cleared between the loads: entry 0 is the page's, entry 1 the command
  // line's.
  ASSERT_EQ(completions_.size(), 2u);
  EXPECT_EQ(completions_[0].error, kDisabledByAdministrator);
  EXPECT_EQ(completions_[1].error, kDisabledByAdministrator);
  EXPECT_FALSE(IsEnabled("Unpacked"));
}

TEST_F(UnpackedInstallerTest, QuietInstallerShowsNothingButTellsItsCallback) {
  StartExtensionSystem();
  scoped_refptr<UnpackedInstaller> installer = MakeInstaller();
  // Silences only the reporter; the callback still has to receive the error.
  installer->set_be_noisy_on_failure(false);
  installer->Load(WriteValidExtension());
  env_.task_environment().RunUntilIdle();
  ASSERT_EQ(completions_.size(), 1u);
  EXPECT_EQ(completions_[0].error, kDisabledByAdministrator);
  EXPECT_THAT(ShownErrors(), IsEmpty());
}

TEST_F(UnpackedInstallerTest, CommandLineWithoutExtensionSystemReturnsFalse) {
  // No browser context: nothing is loaded, nothing reported.
  std::string id;
  // This installer gets no completion callback, so the return value and the reporter are all there
  // is to check.
  EXPECT_FALSE(UnpackedInstaller::Create(nullptr)->LoadFromCommandLine(
      WriteValidExtension(), &id, false));
  EXPECT_THAT(ShownErrors(), IsEmpty());
}

}  // namespace
}  // namespace extensions
