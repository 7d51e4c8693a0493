/*
 * Drives a Config through a test profile's extension registry and storage, and checks the copy it
 * holds, the calls its listeners get and the exact log text. A typical test adds the extension,
 * fills the storage, creates the Config and runs the pending tasks, because the read started by
 * construction ends only then; checks placed before RunUntilIdle look at the unloaded state.
 * Further changes are written to the storage or injected as reports, which move the copy without
 * the storage behind them. The last tests follow "homePageUrl" into the profile preference and the
 * platform's new-tab lookup.
 */
#include "zelk/config.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/values.h"
#include "chrome/browser/search/search.h"
#include "chrome/test/base/testing_profile.h"
#include "components/prefs/pref_service.h"
#include "content/public/test/browser_task_environment.h"
#include "extensions/browser/api/storage/storage_frontend.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/extension_registry_factory.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "zelk/configuration_manager.h"
#include "zelk/pref_names.h"
#include "zelk/test/config_test_base.h"

namespace zelk {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One call of a key listener, with copies of what it was given.
struct ListenerCall {
  std::optional<base::Value> old_value;
  std::optional<base::Value> new_value;
};

// Clones at once, because the pointers a listener gets do not outlive the call. Null becomes
// nullopt, which keeps a missing side apart from a stored null value.
std::optional<base::Value> CopyOf(const base::Value* value) {
  return value ? std::optional<base::Value>(value->Clone()) : std::nullopt;
}

// Collects a listener's calls in order. The callback holds an unretained pointer, so a recorder
// must outlive its subscription; the tests declare the recorder first, which makes the
// subscription go first at the end of the scope.
class Recorder {
 public:
  Config::KeySubscriber Callback() {
    return base::BindRepeating(&Recorder::Record, base::Unretained(this));
  }
  void Record(const base::Value* old_value, const base::Value* new_value) {
    calls.push_back({CopyOf(old_value), CopyOf(new_value)});
  }
  std::vector<ListenerCall> calls;
};

// Builds one entry in the storage's change format. A nullopt side leaves its key out, so two
// nullopt arguments give an empty record, which OnStorageChanged treats as a removal.
base::Value::Dict Record(std::optional<base::Value> old_value,
                         std::optional<base::Value> new_value) {
  base::Value::Dict record;
  if (old_value) {
    record.Set("oldValue", std::move(*old_value));
  }
  if (new_value) {
    record.Set("newValue", std::move(*new_value));
  }
  return record;
}

// Whole dictionaries are compared, so a surplus record for an unchanged key fails a row just as a
// missing one does. In the row on types, 1 against "1" and 2 against 2.0 count as changes; in the
// row after it, the equal "kept" leaves no record.
TEST(BuildExtensionDataChangesTest, RecordsEveryKeyThatDiffers) {
  struct {
    const char* name;
    // nullopt is handed over as a null pointer, the state before the first read.
    std::optional<base::Value::Dict> old_data;
    base::Value::Dict new_data;
    base::Value::Dict changes;
  } cases[] = {
      {"no data yet: every key is new", std::nullopt,
       base::Value::Dict().Set("b", true).Set("a", "x"),
       base::Value::Dict()
           .Set("a", Record(std::nullopt, base::Value("x")))
           .Set("b", Record(std::nullopt, base::Value(true)))},
      {"no data yet, nothing read", std::nullopt, base::Value::Dict(),
       base::Value::Dict()},
      {"equal data", base::Value::Dict().Set("a", 1),
       base::Value::Dict().Set("a", 1), base::Value::Dict()},
      {"same content, other type", base::Value::Dict().Set("a", 1).Set("b", 2),
       base::Value::Dict().Set("a", "1").Set("b", 2.0),
       base::Value::Dict()
           .Set("a", Record(base::Value(1), base::Value("1")))
           .Set("b", Record(base::Value(2), base::Value(2.0)))},
      {"removed and added", base::Value::Dict().Set("gone", 1).Set("kept", 2),
       base::Value::Dict().Set("kept", 2).Set("new", 3),
       base::Value::Dict()
           .Set("gone", Record(base::Value(1), std::nullopt))
           .Set("new", Record(std::nullopt, base::Value(3)))},
      {"nested change",
       base::Value::Dict().Set("loginDetails",
                               base::Value::Dict().Set("email", "a")),
       base::Value::Dict().Set("loginDetails",
                               base::Value::Dict().Set("email", "b")),
       base::Value::Dict().Set(
           "loginDetails",
           Record(base::Value(base::Value::Dict().Set("email", "a")),
                  base::Value(base::Value::Dict().Set("email", "b"))))},
  };
  // Taken by non-const reference because the function moves values out of both the old and the new
  // dictionary.
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(internal::BuildExtensionDataChanges(
                  c.old_data ? &*c.old_data : nullptr, std::move(c.new_data)),
              c.changes);
  }
}

class ConfigTest : public test::ConfigTestBase {};

// The extension is enabled before the Config exists, so this covers the read that the constructor
// requests itself, without a load event.
TEST_F(ConfigTest, ReadsAtConstructionWhenTheExtensionIsAlreadyEnabled) {
  AddZelkExtension();
  WriteStorage(base::Value::Dict().Set("connected", true));
  Config* config = GetConfig();
  ASSERT_TRUE(config);
  // The read has only been started here; its result is still waiting for the task loop.
  EXPECT_FALSE(config->is_loaded());
  RunUntilIdle();
  EXPECT_TRUE(config->is_loaded());
  EXPECT_TRUE(config->is_listening());
  EXPECT_TRUE(config->should_allow_internet_browsing());
}

// The reverse order: the Config exists first, and the load event has to start the read.
TEST_F(ConfigTest, ReadsWhenTheExtensionLoadsLater) {
  Config* config = GetConfig();
  ASSERT_TRUE(config);
  RunUntilIdle();
  EXPECT_FALSE(config->is_loaded());
  // The message is logged before the extension is looked up, so its absence shows that the
  // constructor did not even try to read.
  EXPECT_FALSE(log().Contains("zelk::Config::read_extension_data"));

  AddZelkExtension();
  WriteStorage(base::Value::Dict().Set("username", "ada"));
  EXPECT_TRUE(log().Has(
      "ZELK",
      "zelk::Config::OnExtensionLoaded - Zelk extension loaded; loading "
      "extension data"));
  EXPECT_TRUE(config->is_loaded());
  EXPECT_EQ(config->get_extension_value("username"), base::Value("ada"));
}

// A missing registry must not prevent the Config from being created. The constructor warns and
// returns before requesting a read, so nothing is logged about reading even after the tasks have
// run.
TEST_F(ConfigTest, WithoutARegistryTheConfigWarnsAndNeverReads) {
  UseProfileWithoutExtensionRegistry();
  Config* config = GetConfig();
  ASSERT_TRUE(config);
  RunUntilIdle();
  EXPECT_TRUE(log().Has(
      "WARNING",
      "zelk::Config::Config - ExtensionRegistry unavailable for profile"));
  EXPECT_FALSE(config->is_loaded());
  EXPECT_FALSE(log().Contains("Reading extension data"));
}

// Covers the whole start: the first read publishes each key without an old value, the observer is
// attached, and a second read finds the copy equal. Each recorder therefore ends with exactly one
// call.
TEST_F(ConfigTest,
       FirstReadPublishesEveryKeyAsNewThenTheSecondReadFindsItUnmodified) {
  AddZelkExtension();
  WriteStorage(base::Value::Dict()
                   .Set("connected", true)
                   .Set("homePageUrl", "https://start.example/")
                   .Set("logs", base::Value::List().Append("a log line"))
                   .Set("objectsLog", base::Value::Dict().Set("x", 1)));
  Config* config = GetConfig();
  Recorder connected;
  Recorder home_page;
  // Subscribed before the tasks run, because a subscription does not replay values that were
  // published earlier.
  base::CallbackListSubscription connected_subscription =
      config->subscribe_to_key("connected", connected.Callback());
  base::CallbackListSubscription home_page_subscription =
      config->subscribe_to_key("homePageUrl", home_page.Callback());
  RunUntilIdle();

  ASSERT_EQ(connected.calls.size(), 1u);
  EXPECT_FALSE(connected.calls[0].old_value);
  EXPECT_EQ(connected.calls[0].new_value, base::Value(true));
  ASSERT_EQ(home_page.calls.size(), 1u);
  EXPECT_FALSE(home_page.calls[0].old_value);
  EXPECT_EQ(home_page.calls[0].new_value,
            base::Value("https://start.example/"));

  // The extension's own logs are no part of the configuration.
  EXPECT_EQ(config->get_extension_data(),
            base::Value::Dict()
                .Set("connected", true)
                .Set("homePageUrl", "https://start.example/"));

  std::vector<std::string> messages = log().Messages("ZELK");
  // Gives the index of the first equal message, or messages.size() when there is none.
  auto position = [&messages](const std::string& text) {
    return std::find(messages.begin(), messages.end(), text) - messages.begin();
  };
  const auto published = position(
      "zelk::Config::on_extension_data_read - New extension data detected. "
      "publishing...");
  const auto updated =
      position("zelk::Config::OnStorageChanged - Updated key: connected");
  const auto attached = position(
      "zelk::Config::attach_storage_listener_if_needed - Switched to storage "
      "listener mode");
  const auto unmodified = position(
      "zelk::Config::on_extension_data_read - Extension data unmodified. "
      "nothing to update.");
  // Shows that the last of the four messages exists. A missing one would have the index
  // messages.size(), so the chain of comparisons below also proves that the other three exist.
  ASSERT_LT(unmodified, static_cast<long>(messages.size()));
  EXPECT_LT(published, updated);
  EXPECT_LT(updated, attached);
  EXPECT_LT(attached, unmodified);
  // One occurrence and not two: the second read must not publish again.
  EXPECT_EQ(
      std::count(
          messages.begin(), messages.end(),
          "zelk::Config::on_extension_data_read - New extension data detected. "
          "publishing..."),
      1);
}

// Without the two log keys the result is an empty dictionary, which still counts as loaded and
// leads to the observer being attached. There is no change to publish, so OnStorageChanged is not
// called at all, as its missing log line shows.
TEST_F(ConfigTest,
       ReadOfOnlyIgnoredKeysLoadsAnEmptyDictionaryAndNotifiesNobody) {
  AddZelkExtension();
  WriteStorage(base::Value::Dict()
                   .Set("logs", base::Value::List())
                   .Set("objectsLog", base::Value::Dict()));
  Config* config = GetConfig();
  Recorder logs;
  base::CallbackListSubscription subscription =
      config->subscribe_to_key("logs", logs.Callback());
  RunUntilIdle();
  EXPECT_EQ(config->get_extension_data(), base::Value::Dict());
  EXPECT_TRUE(config->is_listening());
  EXPECT_THAT(logs.calls, IsEmpty());
  EXPECT_FALSE(log().Contains("zelk::Config::OnStorageChanged"));
}

// The injected report turns the copy's "count" into the text "1" while the storage keeps the
// number 1. The explicit load then compares "1" with 1, publishes both sides and brings the copy
// back to the number.
TEST_F(ConfigTest, ReadThatFindsAKeyChangedInTypeOnlyPublishesBothSides) {
  AddZelkExtension();
  WriteStorage(base::Value::Dict().Set("count", 1).Set("same", "s"));
  Config* config = GetConfig();
  RunUntilIdle();
  // A report that the storage does not back up leaves the data apart from the
  // storage; the next read compares the two.
  NotifyStorageChange(base::Value(base::Value::Dict().Set(
      "count", Record(base::Value(1), base::Value("1")))));
  ASSERT_EQ(config->get_extension_value("count"), base::Value("1"));

  // Created after the injected report, so only the change found by the read is counted. "same" is
  // equal in copy and storage and must stay silent.
  Recorder count;
  Recorder same;
  base::CallbackListSubscription count_subscription =
      config->subscribe_to_key("count", count.Callback());
  base::CallbackListSubscription same_subscription =
      config->subscribe_to_key("same", same.Callback());
  config->load_zelk_extension_data();
  RunUntilIdle();
  ASSERT_EQ(count.calls.size(), 1u);
  EXPECT_EQ(count.calls[0].old_value, base::Value("1"));
  EXPECT_EQ(count.calls[0].new_value, base::Value(1));
  EXPECT_THAT(same.calls, IsEmpty());
  EXPECT_EQ(config->get_extension_value("count"), base::Value(1));
}

// The filter in OnStorageChanged returns before its first log line, so an empty log shows that all
// three calls ended there. With the right extension and area the same dictionary would set
// "connected".
TEST_F(ConfigTest, ChangesOfOtherExtensionsAndAreasAreIgnoredSilently) {
  AddZelkExtension();
  Config* config = GetConfig();
  RunUntilIdle();
  // Drops the messages from construction and the first read, so that the log can be expected to be
  // empty below.
  log().Clear();
  base::Value changes(base::Value::Dict().Set(
      "connected", Record(std::nullopt, base::Value(true))));
  config->OnStorageChanged("abcdefghijklmnopabcdefghijklmnop",
                           extensions::StorageAreaNamespace::kLocal, changes);
  config->OnStorageChanged(kZelkExtensionId,
                           extensions::StorageAreaNamespace::kSync, changes);
  config->OnStorageChanged(kZelkExtensionId,
                           extensions::StorageAreaNamespace::kSession, changes);
  EXPECT_THAT(log().AllMessages(), IsEmpty());
  EXPECT_FALSE(config->get_extension_value("connected"));
}

// Calls the observer method directly while no copy exists. The dropped value must not turn up
// later either: the storage is empty, so the read that follows gives an empty dictionary.
TEST_F(ConfigTest, ChangesBeforeTheFirstReadAreDropped) {
  AddZelkExtension();
  Config* config = GetConfig();
  // The read is still in flight.
  config->OnStorageChanged(
      kZelkExtensionId, extensions::StorageAreaNamespace::kLocal,
      base::Value(base::Value::Dict().Set(
          "connected", Record(std::nullopt, base::Value(true)))));
  EXPECT_TRUE(log().Has(
      "WARNING",
      "zelk::Config::OnStorageChanged - Extension data not loaded yet, "
      "ignoring changes"));
  RunUntilIdle();
  EXPECT_EQ(config->get_extension_data(), base::Value::Dict());
}

// The listeners query the Config from inside the notification, which exposes the state in the
// middle of a batch that a check afterwards could not see.
TEST_F(ConfigTest, ABatchIsAppliedWholeBeforeAnyListenerRuns) {
  AddZelkExtension();
  WriteStorage(base::Value::Dict()
                   .Set("a", "old")
                   .Set("homePageUrl", "https://old.example/"));
  Config* config = GetConfig();
  RunUntilIdle();

  std::vector<std::string> order;
  // Notes who ran, whether the copy holds "a" and "b" at that moment, and the new-tab page. A dash
  // stands for an absent key: with "a" removed and "b" added, each entry must show "-b".
  auto snapshot = [&](const std::string& who) {
    order.push_back(who + ":" + (config->get_extension_value("a") ? "a" : "-") +
                    (config->get_extension_value("b") ? "b" : "-") + ":" +
                    config->cached_new_tab_page_url().value_or("none"));
  };
  base::CallbackListSubscription a = config->subscribe_to_key(
      "a", base::BindRepeating(
               [&](const base::Value*, const base::Value*) { snapshot("a"); }));
  base::CallbackListSubscription b = config->subscribe_to_key(
      "b", base::BindRepeating(
               [&](const base::Value*, const base::Value*) { snapshot("b"); }));
  base::CallbackListSubscription home = config->subscribe_to_key(
      "homePageUrl",
      base::BindRepeating(
          [&](const base::Value*, const base::Value*) { snapshot("home"); }));

  // Removes "a", adds "b" and changes "homePageUrl" in one report. The listeners of "a" and "b"
  // still see the old page, because its member is updated only when the second loop reaches
  // "homePageUrl".
  NotifyStorageChange(base::Value(
      base::Value::Dict()
          .Set("a", Record(base::Value("old"), std::nullopt))
          .Set("b", Record(std::nullopt, base::Value("new")))
          .Set("homePageUrl", Record(base::Value("https://old.example/"),
                                     base::Value("https://new.example/")))));

  // Every listener sees the data with the whole batch applied; listeners run
  // in ascending key order, and a key's observer (the new-tab page's) before
  // its subscribers.
  EXPECT_THAT(order, ElementsAre("a:-b:https://old.example/",
                                 "b:-b:https://old.example/",
                                 "home:-b:https://new.example/"));
  EXPECT_TRUE(
      log().Has("ZELK", "zelk::Config::OnStorageChanged - Removed key: a"));
  EXPECT_TRUE(
      log().Has("ZELK", "zelk::Config::OnStorageChanged - Updated key: b"));
}

// Bad input is handled at two levels: a report that is no dictionary is refused whole with a
// warning, while a bad entry inside a dictionary is skipped without stopping its neighbours.
TEST_F(ConfigTest, MalformedChangesAreRefusedOrSkipped) {
  AddZelkExtension();
  WriteStorage(base::Value::Dict().Set("kept", 1));
  Config* config = GetConfig();
  RunUntilIdle();

  struct {
    const char* name;
    base::Value changes;
  } not_dictionaries[] = {
      {"list", base::Value(base::Value::List().Append("connected"))},
      {"string", base::Value("connected")},
      {"bool", base::Value(true)},
      {"int", base::Value(3)},
      {"none", base::Value()},
  };
  for (auto& c : not_dictionaries) {
    SCOPED_TRACE(c.name);
    // Cleared for each row, so that a warning left by the row before cannot satisfy the check.
    log().Clear();
    NotifyStorageChange(std::move(c.changes));
    EXPECT_TRUE(log().Has(
        "WARNING",
        "zelk::Config::OnStorageChanged - Changes is not a dictionary"));
  }

  Recorder good;
  Recorder bad;
  base::CallbackListSubscription good_subscription =
      config->subscribe_to_key("good", good.Callback());
  base::CallbackListSubscription bad_subscription =
      config->subscribe_to_key("kept", bad.Callback());
  // Only "good" is usable. "kept" keeps its stored 1, since a text in place of a record neither
  // sets nor removes the key; "kept2" to "kept4" must not appear, and the two log keys are dropped
  // although their records are well formed.
  NotifyStorageChange(base::Value(
      base::Value::Dict()
          .Set("good", Record(std::nullopt, base::Value(2)))
          .Set("kept", "not a record")
          .Set("kept2",
               base::Value::List().Append(Record(std::nullopt, base::Value(3))))
          .Set("kept3", 4)
          .Set("kept4", base::Value())
          .Set("logs", Record(std::nullopt, base::Value("x")))
          .Set("objectsLog", Record(std::nullopt, base::Value("y")))));
  EXPECT_EQ(config->get_extension_data(),
            base::Value::Dict().Set("good", 2).Set("kept", 1));
  EXPECT_EQ(good.calls.size(), 1u);
  EXPECT_THAT(bad.calls, IsEmpty());
}

// Unlike a read, a report is not compared with the copy, so a change from "ada" to "ada" still
// calls the listener. The second report holds an empty record, which removes the key and hands the
// listener null for both sides.
TEST_F(ConfigTest,
       RecordWithoutNewValueRemovesTheKeyAndEqualValuesStillNotify) {
  AddZelkExtension();
  WriteStorage(base::Value::Dict().Set("user", "ada"));
  Config* config = GetConfig();
  RunUntilIdle();
  Recorder user;
  base::CallbackListSubscription subscription =
      config->subscribe_to_key("user", user.Callback());

  NotifyStorageChange(base::Value(base::Value::Dict().Set(
      "user", Record(base::Value("ada"), base::Value("ada")))));
  NotifyStorageChange(
      base::Value(base::Value::Dict().Set("user", base::Value::Dict())));
  ASSERT_EQ(user.calls.size(), 2u);
  EXPECT_EQ(user.calls[0].new_value, base::Value("ada"));
  EXPECT_FALSE(user.calls[1].old_value);
  EXPECT_FALSE(user.calls[1].new_value);
  EXPECT_FALSE(config->get_extension_value("user"));
}

// Each row puts one value under "connected", and only the boolean true may allow browsing. The
// last two columns give the expected log severity and text, or null where the query must log
// nothing.
TEST_F(ConfigTest, ShouldAllowInternetBrowsingFollowsConnected) {
  constexpr char kNotBoolean[] =
      "zelk::Config::should_allow_internet_browsing - 'connected' is not a "
      "boolean";
  constexpr char kNotFound[] =
      "zelk::Config::should_allow_internet_browsing - 'connected' key not "
      "found, denying "
      "browsing";
  struct {
    const char* name;
    std::optional<base::Value> connected;  // nothing: the key is removed
    bool allowed;
    const char* severity;
    const char* message;
  } cases[] = {
      {"true", base::Value(true), true, nullptr, nullptr},
      {"false", base::Value(false), false, nullptr, nullptr},
      {"absent", std::nullopt, false, "ZELK", kNotFound},
      {"text", base::Value("true"), false, "WARNING", kNotBoolean},
      {"number", base::Value(1), false, "WARNING", kNotBoolean},
      {"list", base::Value(base::Value::List().Append(true)), false, "WARNING",
       kNotBoolean},
      {"dictionary", base::Value(base::Value::Dict()), false, "WARNING",
       kNotBoolean},
  };
  AddZelkExtension();
  Config* config = GetConfig();
  // Asked while the first read is still pending: there is no copy yet, so the answer is no.
  EXPECT_FALSE(config->should_allow_internet_browsing());
  EXPECT_TRUE(log().Has(
      "ZELK",
      "zelk::Config::should_allow_internet_browsing - Extension data not "
      "loaded, denying browsing"));
  RunUntilIdle();
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // In the "absent" row the value is nullopt, which makes an empty record and so removes the
    // false left by the row before.
    NotifyStorageChange(base::Value(base::Value::Dict().Set(
        "connected", Record(std::nullopt, std::move(c.connected)))));
    // Cleared after the injection, which logs messages of its own, so that only those of the query
    // remain.
    log().Clear();
    EXPECT_EQ(config->should_allow_internet_browsing(), c.allowed);
    if (c.message) {
      EXPECT_TRUE(log().Has(c.severity, c.message));
    } else {
      EXPECT_THAT(log().AllMessages(), IsEmpty());
    }
  }
}

// The allow list is filled by the constructor, so neither the extension nor its data is needed and
// no tasks have to run.
TEST_F(ConfigTest, OnlyTheFiveAllowListedExtensionsMayBeInstalled) {
  Config* config = GetConfig();
  for (const char* id :
       {kZelkExtensionId, "pbgcmjoaelfkhdinpamgcobkedjlhfni",
        "jdoakfnhbmelgicpnhafjkoldbmgepci", "mkcgpaedjhfnoblikcmdgepajnhofbli",
        "ofdkjbmnheaplgcikpojdmfbngaehlck"}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(config->allow_extension_installation(id));
    EXPECT_TRUE(log().Has(
        "ZELK",
        std::string(
            "zelk::Config::allow_extension_installation - Allowing extension "
            "installation: ") +
            id));
  }
  // These IDs vary in letters, case and length, among them one in capitals, one of 31 letters and
  // one of 33, so that a comparison looser than exact text could show up here.
  for (const char* id :
       {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "HCNMODLPAGFKBEJIHMOCNPADLGFKEBJO",
        "hcnmodlpagfkbejihmocnpadlgfkebj", "hcnmodlpagfkbejihmocnpadlgfkebjoo",
        ""}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(config->allow_extension_installation(id));
    EXPECT_TRUE(
        log().Has("ZELK", std::string("zelk::Config::allow_extension_"
                                      "installation - Disallowing extension "
                                      "installation: ") +
                              id));
  }
}

// No extension is added, since these values are members with fixed defaults and do not come from
// the storage. The DevTools flag is switched both ways to show that it can also be taken back.
TEST_F(ConfigTest, PolicyBooleansStartFalseAndOnlyDevToolsCanBeSet) {
  Config* config = GetConfig();
  EXPECT_FALSE(config->devtools_enabled_for_session());
  EXPECT_FALSE(config->developer_mode_allowed());
  EXPECT_FALSE(config->load_unpacked_allowed());
  EXPECT_FALSE(config->incognito_allowed());
  EXPECT_FALSE(config->all_extensions_allowed());
  EXPECT_FALSE(config->lens_allowed());
  EXPECT_FALSE(config->ai_mode_allowed());
  EXPECT_FALSE(config->sharing_allowed());
  EXPECT_FALSE(config->internet_browsing_always_allowed());

  config->set_devtools_enabled_for_session(true);
  EXPECT_TRUE(config->devtools_enabled_for_session());
  config->set_devtools_enabled_for_session(false);
  EXPECT_FALSE(config->devtools_enabled_for_session());
  // A superset match, because the log may hold other messages besides the two expected ones.
  EXPECT_THAT(log().Messages("ZELK"),
              testing::IsSupersetOf({"zelk::Config::set_devtools_enabled_for_"
                                     "session - Enabling DevTools for this "
                                     "session",
                                     "zelk::Config::set_devtools_enabled_for_"
                                     "session - Disabling DevTools for this "
                                     "session"}));
}

// Before the read the two getters report the missing copy with different severities, WARNING for a
// single value and ZELK for the whole data. After it, an unknown key is logged as INFO together
// with its name.
TEST_F(ConfigTest, GettersLogWhatIsMissing) {
  AddZelkExtension();
  Config* config = GetConfig();
  EXPECT_FALSE(config->get_extension_value("connected"));
  EXPECT_TRUE(log().Has(
      "WARNING",
      "zelk::Config::get_extension_value - extension_data_ not loaded"));
  EXPECT_FALSE(config->get_extension_data());
  EXPECT_TRUE(log().Has(
      "ZELK", "zelk::Config::get_extension_data - extension_data_ not loaded"));
  RunUntilIdle();
  EXPECT_FALSE(config->get_extension_value("nothing"));
  EXPECT_TRUE(log().Has(
      "INFO", "zelk::Config::get_extension_value - Key not found: nothing"));
}

// Follows one write to both of its ends: the completion, which reports success, and the copy,
// which changes only when the storage reports the new value back.
TEST_F(ConfigTest, WriteReachesTheDataThroughTheChangeNotification) {
  AddZelkExtension();
  Config* config = GetConfig();
  RunUntilIdle();
  log().Clear();
  // Filled by the completion and nullopt until then, which tells "not called" from "called with
  // failure". The callback gets its address, so the pending tasks have to run before the test
  // ends.
  std::optional<std::pair<bool, std::optional<std::string>>> result;
  config->write_zelk_extension_value("startFetchLogs", base::Value(true),
                                     base::BindOnce(
                                         [](decltype(result)* out, bool success,
                                            std::optional<std::string> error) {
                                           *out = std::make_pair(
                                               success, std::move(error));
                                         },
                                         &result));
  // Asynchronous: nothing is applied by the write itself.
  EXPECT_FALSE(config->get_extension_value("startFetchLogs"));
  RunUntilIdle();
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->first);
  EXPECT_FALSE(result->second);
  // The write only hands the value to the storage, so finding it in the copy shows that the
  // attached observer received the report.
  EXPECT_EQ(config->get_extension_value("startFetchLogs"), base::Value(true));
  EXPECT_TRUE(
      log().Has("ZELK",
                "zelk::Config::write_zelk_extension_value - Writing key: "
                "startFetchLogs"));
  // The text is pinned exactly: pretty printing indents by three spaces and ends with a line
  // break.
  EXPECT_TRUE(log().Has(
      "ZELK",
      std::string("zelk::Config::write_extension_data - Writing extension "
                  "data: ") +
          kZelkExtensionId + ", values: {\n   \"startFetchLogs\": true\n}\n"));
  EXPECT_TRUE(log().Has(
      "ZELK", "zelk::Config::on_extension_data_written - Success: 1"));
}

// Without the extension the write fails before it reaches the storage front end, and the
// completion must still be told.
TEST_F(ConfigTest, WriteWithoutTheExtensionFailsAtOnce) {
  Config* config = GetConfig();
  std::optional<std::pair<bool, std::optional<std::string>>> result;
  config->write_zelk_extension_value(
      "startConnect",
      base::Value(base::Value::Dict().Set("openInSameTab", true)),
      base::BindOnce(
          [](decltype(result)* out, bool success,
             std::optional<std::string> error) {
            *out = std::make_pair(success, std::move(error));
          },
          &result));
  // Checked without running any tasks, since the completion runs inside the write call.
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->first);
  EXPECT_EQ(result->second, "Extension not found");
  EXPECT_TRUE(log().Has(
      "ERROR", std::string("zelk::Config::write_extension_data - Extension "
                           "not found: ") +
                   kZelkExtensionId));
  // Nothing was written: a later load finds an empty area.
  AddZelkExtension();
  RunUntilIdle();
  EXPECT_EQ(config->get_extension_data(), base::Value::Dict());
}

// An unload is silent for subscribers, but it drops the copy, so the next load publishes
// "connected" without an old value. The subscription survives the cycle because its list belongs
// to the Config and not to the loaded data.
TEST_F(ConfigTest, UnloadDropsTheDataAndTheNextLoadPublishesEverythingAgain) {
  AddZelkExtension();
  WriteStorage(base::Value::Dict()
                   .Set("connected", true)
                   .Set("homePageUrl", "https://a.example/"));
  Config* config = GetConfig();
  RunUntilIdle();
  Recorder connected;
  base::CallbackListSubscription subscription =
      config->subscribe_to_key("connected", connected.Callback());

  UnloadZelkExtension();
  EXPECT_TRUE(log().Has(
      "ZELK",
      "zelk::Config::OnExtensionUnloaded - Zelk extension unloaded; tearing "
      "down storage listener"));
  EXPECT_FALSE(config->is_loaded());
  EXPECT_FALSE(config->is_listening());
  EXPECT_THAT(connected.calls, IsEmpty());
  // Not listening: a change now is not seen.
  WriteStorage(base::Value::Dict().Set("connected", false));
  EXPECT_THAT(connected.calls, IsEmpty());
  // The member keeps the new-tab page, but with no data the preference answers.
  EXPECT_EQ(config->cached_new_tab_page_url(), "https://a.example/");

  AddZelkExtension();
  RunUntilIdle();
  // The change made while the extension was unloaded produced no call of its own; only its result,
  // false, arrives with the new read.
  ASSERT_EQ(connected.calls.size(), 1u);
  EXPECT_FALSE(connected.calls[0].old_value);
  EXPECT_EQ(connected.calls[0].new_value, base::Value(false));
  EXPECT_TRUE(config->is_listening());
}

// Work can reach a Config after Shutdown in two ways, and both are tried: a read result that was
// already on its way, and new requests from a load event or an explicit call.
TEST_F(ConfigTest, AfterShutdownLoadsAndLateReadsAreIgnored) {
  AddZelkExtension();
  WriteStorage(base::Value::Dict().Set("connected", true));
  Config* config = GetConfig();
  // The construction's read is in flight when the profile's services shut down.
  config->Shutdown();
  EXPECT_TRUE(log().Has(
      "ZELK", "zelk::Config::Shutdown - Shutting down Config for profile: " +
                  profile()->GetPath().value()));
  RunUntilIdle();
  EXPECT_TRUE(log().Has(
      "ZELK",
      "zelk::Config::on_extension_data_read - Ignoring result after Shutdown"));
  EXPECT_FALSE(config->is_loaded());

  // With a clean log, the last check shows that OnExtensionLoaded returned before its own message.
  // The "Ignoring load request" line therefore comes from the explicit call.
  log().Clear();
  config->OnExtensionLoaded(profile(), zelk_extension());
  config->load_zelk_extension_data();
  EXPECT_TRUE(log().Has(
      "ZELK",
      "zelk::Config::load_zelk_extension_data - Ignoring load request after "
      "Shutdown"));
  EXPECT_FALSE(log().Contains("Zelk extension loaded"));
}

// After Shutdown the storage changes to false while the copy keeps true: the subscriber hears
// nothing, and the getter goes on answering with the last value it knew.
TEST_F(ConfigTest, ShutdownStopsFollowingTheStorage) {
  AddZelkExtension();
  WriteStorage(base::Value::Dict().Set("connected", true));
  Config* config = GetConfig();
  RunUntilIdle();
  ASSERT_TRUE(config->is_listening());
  Recorder connected;
  base::CallbackListSubscription subscription =
      config->subscribe_to_key("connected", connected.Callback());

  config->Shutdown();
  EXPECT_FALSE(config->is_listening());
  // The front end no longer reports to this Config.
  WriteStorage(base::Value::Dict().Set("connected", false));
  EXPECT_THAT(connected.calls, IsEmpty());
  EXPECT_EQ(config->get_extension_value("connected"), base::Value(true));
}

// The first callback ends both subscriptions, its own included, while the list is being walked.
// The second callback must be skipped in that same round, and the second report must reach
// neither, hence the counts 1 and 0.
TEST_F(ConfigTest, SubscriptionEndsWhenDestroyedEvenInsideANotification) {
  AddZelkExtension();
  Config* config = GetConfig();
  RunUntilIdle();
  int first_calls = 0;
  int second_calls = 0;
  // Both are declared before either callback is created, because the first callback captures them
  // by reference and resets them.
  base::CallbackListSubscription first;
  base::CallbackListSubscription second;
  first = config->subscribe_to_key(
      "k", base::BindRepeating([&](const base::Value*, const base::Value*) {
        ++first_calls;
        first = base::CallbackListSubscription();
        second = base::CallbackListSubscription();
      }));
  second = config->subscribe_to_key(
      "k", base::BindRepeating([&](const base::Value*, const base::Value*) {
        ++second_calls;
      }));
  NotifyStorageChange(base::Value(
      base::Value::Dict().Set("k", Record(std::nullopt, base::Value(1)))));
  NotifyStorageChange(base::Value(
      base::Value::Dict().Set("k", Record(base::Value(1), base::Value(2)))));
  EXPECT_EQ(first_calls, 1);
  EXPECT_EQ(second_calls, 0);
}

// Covers a holder that keeps its subscription longer than the profile. No extension is needed,
// since a key can be subscribed to before any data exists.
TEST_F(ConfigTest, SubscriptionMayOutliveTheConfig) {
  Config* config = GetConfig();
  base::CallbackListSubscription subscription = config->subscribe_to_key(
      "connected",
      base::BindRepeating([](const base::Value*, const base::Value*) {}));
  // Read beforehand, because the profile no longer exists when the message is checked.
  const std::string path = profile()->GetPath().value();
  DestroyProfile();
  EXPECT_TRUE(log().Has(
      "ZELK",
      "zelk::Config::~Config - Destroying Config object for profile: " + path));
  // The step under test: the list this subscription belonged to went away with the Config, and
  // letting go of it now must not reach into that list.
  subscription = base::CallbackListSubscription();
}

// The local area is disabled before the Config is created, so the constructor's request stops at
// the check and no read is sent. The observer stays off as well, because attaching it follows a
// successful read.
TEST_F(ConfigTest,
       StorageWithoutALocalAreaIsReportedAndLeavesTheConfigUnloaded) {
  AddZelkExtension();
  extensions::StorageFrontend::Get(profile())->DisableStorageForTesting(
      extensions::settings_namespace::LOCAL);
  Config* config = GetConfig();
  RunUntilIdle();
  EXPECT_TRUE(log().Has(
      "ERROR", "zelk::Config::read_extension_data - Storage is not enabled"));
  EXPECT_FALSE(config->is_loaded());
  EXPECT_FALSE(config->is_listening());
}

// Here the request does go out and fails in the storage, so the error comes back through
// on_extension_data_read and not from an early check. A write meets the same obstacle, and its
// completion receives the storage's error text.
TEST_F(ConfigTest,
       StorageThatCannotBeReadIsReportedAndLeavesTheConfigUnloaded) {
  // The extension's storage file is unreadable (a folder in its place).
  ASSERT_TRUE(base::CreateDirectory(profile()
                                        ->GetPath()
                                        .Append("Local Extension Settings")
                                        .Append(kZelkExtensionId)));
  AddZelkExtension();
  Config* config = GetConfig();
  RunUntilIdle();
  EXPECT_TRUE(log().Has("ERROR",
                        "zelk::Config::on_extension_data_read - Error: Cannot "
                        "read the storage file."));
  EXPECT_FALSE(config->is_loaded());
  EXPECT_FALSE(config->is_listening());

  // A write does not need the copy, so it is sent although the Config is not loaded.
  std::optional<std::pair<bool, std::optional<std::string>>> result;
  config->write_zelk_extension_value("startFetchLogs", base::Value(true),
                                     base::BindOnce(
                                         [](decltype(result)* out, bool success,
                                            std::optional<std::string> error) {
                                           *out = std::make_pair(
                                               success, std::move(error));
                                         },
                                         &result));
  RunUntilIdle();
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->first);
  EXPECT_EQ(result->second, "Cannot read the storage file.");
  EXPECT_TRUE(log().Has(
      "ZELK", "zelk::Config::on_extension_data_written - Success: 0"));
  EXPECT_TRUE(log().Has("ERROR",
                        "zelk::Config::on_extension_data_written - Error: "
                        "Cannot read the storage file."));
}

// The new-tab page from "homePageUrl".

TEST_F(ConfigTest, HomePageUrlKeepsTheMemberAndThePreference) {
  // `member` is what cached_new_tab_page_url must return, `preference` the text stored in the
  // profile. Text of any form is kept unchanged; a number or a removal clears both, which the
  // getter shows as nullopt and the preference as an empty string.
  struct {
    const char* name;
    std::optional<base::Value> value;
    std::optional<std::string> member;
    std::string preference;
  } cases[] = {
      {"secure URL", base::Value("https://start.example/"),
       "https://start.example/", "https://start.example/"},
      {"plain URL", base::Value("http://start.example/"),
       "http://start.example/", "http://start.example/"},
      {"not a URL", base::Value("no url"), "no url", "no url"},
      {"empty text", base::Value(""), "", ""},
      {"number", base::Value(7), std::nullopt, ""},
      {"removed", std::nullopt, std::nullopt, ""},
  };
  AddZelkExtension();
  Config* config = GetConfig();
  RunUntilIdle();
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for each row, so that an empty preference afterwards proves it was cleared and not
    // merely never written.
    profile()->GetPrefs()->SetString(prefs::kCachedNewTabPageUrl,
                                     "https://before.example/");
    NotifyStorageChange(base::Value(base::Value::Dict().Set(
        "homePageUrl",
        Record(base::Value("https://before.example/"), std::move(c.value)))));
    EXPECT_EQ(config->cached_new_tab_page_url(), c.member);
    EXPECT_EQ(profile()->GetPrefs()->GetString(prefs::kCachedNewTabPageUrl),
              c.preference);
  }
}

// The source of the answer changes twice: the preference before the read, the member once data is
// loaded, even though it is unset, and the preference again after the unload.
TEST_F(ConfigTest,
       CachedNewTabPageUrlUsesThePreferenceOnlyUntilTheDataIsLoaded) {
  profile()->GetPrefs()->SetString(prefs::kCachedNewTabPageUrl,
                                   "https://cached.example/");
  AddZelkExtension();
  Config* config = GetConfig();
  EXPECT_EQ(config->cached_new_tab_page_url(), "https://cached.example/");
  // The data holds no "homePageUrl": the member decides, and it is empty.
  RunUntilIdle();
  EXPECT_EQ(config->cached_new_tab_page_url(), std::nullopt);

  UnloadZelkExtension();
  // Emptied by hand, because the read left the earlier URL in place and the unload brings the
  // preference back into use.
  profile()->GetPrefs()->SetString(prefs::kCachedNewTabPageUrl, "");
  EXPECT_EQ(config->cached_new_tab_page_url(), std::nullopt);
}

// Asks the platform's lookup instead of the Config. The Config keeps any text, so for "start page"
// the lookup itself has to fall back to the platform's page; for a number, a boolean, a list or a
// dictionary the Config has already cleared its value.
TEST_F(ConfigTest, NewTabsOpenTheConfiguredPage) {
  const GURL platform_page(search::kChromeUINewTabPageURL);
  struct {
    const char* name;
    std::optional<base::Value> home_page_url;  // nothing: the key is removed
    GURL expected;
  } cases[] = {
      {"secure URL", base::Value("https://start.example/"),
       GURL("https://start.example/")},
      {"plain URL", base::Value("http://start.example/path?q=1"),
       GURL("http://start.example/path?q=1")},
      {"not a URL", base::Value("start page"), platform_page},
      {"empty text", base::Value(""), platform_page},
      {"number", base::Value(7), platform_page},
      {"boolean", base::Value(true), platform_page},
      {"list", base::Value(base::Value::List().Append("https://a.example/")),
       platform_page},
      {"dictionary",
       base::Value(base::Value::Dict().Set("url", "https://a.example/")),
       platform_page},
      {"removed", std::nullopt, platform_page},
  };
  AddZelkExtension();
  // Called for its effect: it creates the Config, whose read must end before reports can be
  // applied.
  GetConfig();
  RunUntilIdle();
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    NotifyStorageChange(base::Value(base::Value::Dict().Set(
        "homePageUrl", Record(std::nullopt, std::move(c.home_page_url)))));
    search::NewTabURLDetails details =
        search::NewTabURLDetails::ForProfile(profile());
    EXPECT_EQ(details.url, c.expected);
    // The state is the same in the rows that fall back, so a bad value must not show up as an
    // invalid new-tab URL.
    EXPECT_EQ(details.state, search::NEW_TAB_URL_VALID);
  }
}

// Looks at the lookup on both sides of the first read, with a storage that holds other data but no
// home page.
TEST_F(ConfigTest, NewTabsFollowThePreferenceUntilTheStorageIsRead) {
  profile()->GetPrefs()->SetString(prefs::kCachedNewTabPageUrl,
                                   "https://cached.example/");
  AddZelkExtension();
  WriteStorage(base::Value::Dict().Set("connected", true));
  ASSERT_TRUE(GetConfig());
  EXPECT_EQ(search::GetNewTabPageURL(profile()),
            GURL("https://cached.example/"));
  // The data holds no "homePageUrl": the platform's page, though the
  // preference still holds the earlier session's URL.
  RunUntilIdle();
  // "homePageUrl" is part of no change here, so its observer does not run and cannot clear the
  // preference; the lookup just stops using it.
  EXPECT_EQ(search::GetNewTabPageURL(profile()),
            GURL(search::kChromeUINewTabPageURL));
  EXPECT_EQ(profile()->GetPrefs()->GetString(prefs::kCachedNewTabPageUrl),
            "https://cached.example/");
}

// The read puts the URL into the preference as well as the member. Once the unload has dropped the
// copy, the lookup can get it only from the preference.
TEST_F(ConfigTest, NewTabPageSurvivesUntilTheNextRead) {
  AddZelkExtension();
  WriteStorage(
      base::Value::Dict().Set("homePageUrl", "https://start.example/"));
  GetConfig();
  RunUntilIdle();
  EXPECT_EQ(profile()->GetPrefs()->GetString(prefs::kCachedNewTabPageUrl),
            "https://start.example/");
  // As after a restart, before the storage has been read again.
  UnloadZelkExtension();
  EXPECT_EQ(search::GetNewTabPageURL(profile()),
            GURL("https://start.example/"));
  // An empty preference yields nothing.
  profile()->GetPrefs()->SetString(prefs::kCachedNewTabPageUrl, "");
  EXPECT_EQ(search::GetNewTabPageURL(profile()),
            GURL(search::kChromeUINewTabPageURL));
}

// Three kinds of profile are compared. The regular one comes first to show that the preference
// does take effect where a Config exists.
TEST_F(ConfigTest, NewTabsOfProfilesWithoutAConfigKeepThePlatformsPage) {
  profile()->GetPrefs()->SetString(prefs::kCachedNewTabPageUrl,
                                   "https://start.example/");
  // No extension is added, so the data stays unloaded and the preference answers.
  ASSERT_TRUE(GetConfig());
  EXPECT_EQ(search::GetNewTabPageURL(profile()),
            GURL("https://start.example/"));

  Profile* incognito =
      profile()->GetPrimaryOTRProfile(/*create_if_needed=*/true);
  // For an off-the-record profile the platform's lookup gives an empty URL with a state of its
  // own, and the preference set above must not change that.
  search::NewTabURLDetails off_the_record =
      search::NewTabURLDetails::ForProfile(incognito);
  EXPECT_TRUE(off_the_record.url.is_empty());
  EXPECT_EQ(off_the_record.state, search::NEW_TAB_URL_INCOGNITO);

  std::unique_ptr<TestingProfile> system =
      TestingProfile::Builder().SetIsSystemProfile().Build();
  // Holds the same text as the regular profile's preference, so the different result comes from
  // the kind of profile and not from a missing value.
  system->GetPrefs()->SetString(prefs::kCachedNewTabPageUrl,
                                "https://start.example/");
  EXPECT_EQ(search::GetNewTabPageURL(system.get()),
            GURL(search::kChromeUINewTabPageURL));
}

}  // namespace
}  // namespace zelk
