/*
 * Checks that the policy asks its providers in registration order and stops at the first refusal,
 * for loads and for installs. The recording providers append to one shared log, so its contents
 * show both who was asked and in what order.
 */
#include "extensions/browser/management_policy.h"

#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/values.h"
#include "extensions/common/extension.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"

namespace extensions {
namespace {

using ::testing::ElementsAre;

// Answers as told and records that it was asked.
class RecordingProvider : public ManagementPolicy::Provider {
 public:
  RecordingProvider(std::string name,
                    bool allows,
                    std::vector<std::string>* asked)
      : name_(std::move(name)), allows_(allows), asked_(asked) {}

  std::string GetDebugPolicyProviderName() const override { return name_; }
  bool UserMayLoad(const Extension* /*extension*/,
                   std::u16string* error) const override {
    asked_->push_back(name_ + " load");
    // Written only on a refusal, and only when the caller wants the text; widening character by
    // character is enough for the ASCII names used here.
    if (!allows_ && error) {
      *error = u"refused by " + std::u16string(name_.begin(), name_.end());
    }
    return allows_;
  }
  void UserMayInstall(
      scoped_refptr<const Extension> /*extension*/,
      ManagementPolicy::InstallCheckCallback callback) const override {
    asked_->push_back(name_ + " install");
    ManagementPolicy::Decision decision;
    // Reuses the load answer and its error text, which also logs a load entry: for "second" the
    // log ends in "second install", "second load".
    decision.allowed = UserMayLoad(nullptr, &decision.error);
    // Drops that extra load entry. It has to happen before the callback runs, because the callback
    // may ask the next provider, whose entries would then be last in the log.
    asked_->pop_back();
    std::move(callback).Run(std::move(decision));
  }

 private:
  const std::string name_;
  const bool allows_;
  std::vector<std::string>* const asked_;
};

scoped_refptr<const Extension> MakeExtension() {
  base::Value::Dict manifest;
  manifest.Set("name", "Any");
  manifest.Set("version", "1.0");
  manifest.Set("manifest_version", 3);
  std::string error;
  return Extension::Create(
      base::FilePath("/any"), mojom::ManifestLocation::kInternal, manifest,
      Extension::NO_FLAGS, "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", &error);
}

TEST(ManagementPolicyTest, AsksInOrderAndStopsAtTheFirstRefusal) {
  std::vector<std::string> asked;
  RecordingProvider first("first", true, &asked);
  RecordingProvider second("second", false, &asked);
  // Refuses as well, so asking it would show up as a third log entry.
  RecordingProvider third("third", false, &asked);
  ManagementPolicy policy;
  policy.RegisterProviders({&first, &second, &third});
  policy.RegisterProvider(&first);  // Registered once only.
  EXPECT_EQ(policy.GetNumProviders(), 3u);

  scoped_refptr<const Extension> extension = MakeExtension();
  std::u16string error;
  EXPECT_FALSE(policy.UserMayLoad(extension.get(), &error));
  EXPECT_EQ(error, u"refused by second");
  EXPECT_THAT(asked, ElementsAre("first load", "second load"));

  // Leaves only the install entries for the check below.
  asked.clear();
  std::vector<ManagementPolicy::Decision> decisions;
  policy.UserMayInstall(
      extension, base::BindOnce(
                     [](std::vector<ManagementPolicy::Decision>* decisions,
                        ManagementPolicy::Decision decision) {
                       decisions->push_back(std::move(decision));
                     },
                     &decisions));
  // No run loop is needed, since these providers answer within the call. The assertion stops the
  // test before an empty vector is indexed.
  ASSERT_EQ(decisions.size(), 1u);
  EXPECT_FALSE(decisions[0].allowed);
  EXPECT_EQ(decisions[0].error, u"refused by second");
  EXPECT_THAT(asked, ElementsAre("first install", "second install"));

  // Without its refusing providers the policy allows.
  policy.UnregisterProvider(&second);
  policy.UnregisterProvider(&third);
  // Only the first provider is left; it allows, so the null error is not written to.
  EXPECT_TRUE(policy.UserMayLoad(extension.get(), nullptr));
}

}  // namespace
}  // namespace extensions
