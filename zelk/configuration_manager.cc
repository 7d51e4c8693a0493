/*
 * Supplies one Config per eligible browser profile and lets callers read extension data from the
 * Config of the last used profile, whichever thread they are on. Callers on the UI thread read it
 * directly; others post a task there and block until it answers through a UiThreadWait. Both
 * routes look the profile up through get_current_config_in_main_thread, so the reads themselves
 * run on the UI thread. A missing profile, a shutdown or a timeout yields null or an empty
 * optional, so callers can't tell these cases apart except through the log.
 */
#include "zelk/configuration_manager.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/memory/scoped_refptr.h"
#include "base/task/single_thread_task_runner.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/profiles/profile_selections.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/browser_thread.h"
#include "extensions/browser/api/storage/storage_frontend.h"
#include "zelk/config.h"
#include "zelk/ui_thread_wait.h"

namespace zelk {

namespace {

// Answers even when there is no Config or no data, so the waiting thread is released with an empty
// result instead of sitting out the timeout.
void get_extension_data_on_ui(UiThreadWait::Answerer answerer) {
  std::optional<base::Value> answer;
  if (Config* config =
          ConfigurationManager::get_current_config_in_main_thread()) {
    if (std::optional<base::Value::Dict> data = config->get_extension_data()) {
      // The Answerer carries a base::Value, so the dictionary is wrapped here and unwrapped with
      // TakeDict in ConfigurationManager::get_extension_data.
      answer.emplace(std::move(*data));
    }
  }
  answerer.Answer(std::move(answer));
}

void get_extension_value_on_ui(const std::string& key,
                               UiThreadWait::Answerer answerer) {
  std::optional<base::Value> answer;
  if (Config* config =
          ConfigurationManager::get_current_config_in_main_thread()) {
    answer = config->get_extension_value(key);
  }
  answerer.Answer(std::move(answer));
}

// Posts `ui_task` to the UI thread and waits for the answer it gives its
// Answerer. The answer is nothing when the wait ends early: refused because the
// browser's shutdown has begun, cut short by it, or timed out.
std::optional<base::Value> WaitForUiAnswer(
    const char* origin,
    scoped_refptr<base::SingleThreadTaskRunner> ui_runner,
    const base::Location& from_here,
    base::OnceCallback<void(UiThreadWait::Answerer)> ui_task) {
  // Checked before posting, so once shutdown has begun no task is queued and the caller doesn't
  // block.
  if (HaveUiThreadWaitsEnded()) {
    LOG(WARNING)
        << origin
        << " - Browser shutdown has begun, not waiting for the UI thread";
    return std::nullopt;
  }
  // Reference counted because a timeout can end this function while the posted task is still
  // queued; the task gets only the Answerer, not the address of any local here.
  auto wait = base::MakeRefCounted<UiThreadWait>();
  ui_runner->PostTask(from_here, base::BindOnce(std::move(ui_task),
                                                UiThreadWait::Answerer(wait)));
  std::optional<base::Value> answer;
  switch (wait->Wait(&answer)) {
    case UiThreadWait::Outcome::kAnswered:
      // May still be empty: kAnswered means that the task replied, not that it found a value.
      return answer;
    case UiThreadWait::Outcome::kShutdown:
      LOG(WARNING)
          << origin
          << " - Browser shutdown began while waiting for the UI thread";
      return std::nullopt;
    case UiThreadWait::Outcome::kTimedOut:
      LOG(WARNING) << origin << " - Timed out waiting for the UI thread";
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

// static
ConfigurationManager* ConfigurationManager::GetInstance() {
  // Created on the first call and never destroyed, so the pointer stays valid through process
  // exit.
  static base::NoDestructor<ConfigurationManager> instance;
  return instance.get();
}

// Incognito, guest and system profiles get no Config, so a lookup for one of them gives null.
// DependsOn also sets the teardown order: a profile's Config is shut down before the storage
// frontend it uses.
ConfigurationManager::ConfigurationManager()
    : ProfileKeyedServiceFactory(
          "ZelkConfig",
          ProfileSelections::Builder()
              .WithRegular(ProfileSelection::kOriginalOnly)
              .WithGuest(ProfileSelection::kNone)
              .WithSystem(ProfileSelection::kNone)
              .Build()) {
  // The Config reads and observes the extension's storage until its own
  // shutdown.
  DependsOn(extensions::StorageFrontend::GetFactoryInstance());
}

ConfigurationManager::~ConfigurationManager() = default;

// Runs when a Config is first requested for a profile. The keyed service framework owns the
// result, so the pointers that get_config hands out are borrowed and must not outlive the
// profile's services.
std::unique_ptr<KeyedService>
ConfigurationManager::BuildServiceInstanceForBrowserContext(
    content::BrowserContext* context) const {
  Profile* profile = Profile::FromBrowserContext(context);
  LOG(ZELK)
      << "zelk::ConfigurationManager::BuildServiceInstanceForBrowserContext - "
      << "Creating Config for profile: " << profile->GetPath().value();
  return std::make_unique<Config>(profile);
}

// static
Config* ConfigurationManager::get_config(Profile* profile) {
  if (!profile) {
    LOG(ERROR) << "zelk::ConfigurationManager::get_config - Profile is null";
    return nullptr;
  }
  // Must precede the lookup below, which creates a missing service and could otherwise build a
  // Config for a profile already being torn down.
  if (profile->ShutdownStarted()) {
    LOG(WARNING) << "zelk::ConfigurationManager::get_config - "
                 << "Profile is shutting down, skipping Config access for: "
                 << profile->GetPath().value();
    return nullptr;
  }
  return static_cast<Config*>(
      GetInstance()->GetServiceForBrowserContext(profile, /*create=*/true));
}

// static
Config* ConfigurationManager::get_current_config_in_main_thread() {
  // The browser process object is null very early in startup and late in shutdown.
  // GetProfileByPath finds only profiles already loaded and doesn't load one, hence the null check
  // below. The last used profile is looked up on each call, so two successive reads can come from
  // different profiles.
  ProfileManager* profile_manager =
      g_browser_process ? g_browser_process->profile_manager() : nullptr;
  Profile* profile = profile_manager
                         ? profile_manager->GetProfileByPath(
                               profile_manager->GetLastUsedProfileDir())
                         : nullptr;
  if (!profile) {
    LOG(WARNING)
        << "zelk::ConfigurationManager::get_current_config_in_main_thread - "
        << "Profile not loaded yet";
    return nullptr;
  }
  return get_config(profile);
}

// static
std::optional<base::Value::Dict> ConfigurationManager::get_extension_data() {
  // The UI thread must take this direct path: if it blocked in WaitForUiAnswer, the task it was
  // waiting for could not run.
  if (content::BrowserThread::CurrentlyOn(content::BrowserThread::UI)) {
    Config* config = get_current_config_in_main_thread();
    return config ? config->get_extension_data() : std::nullopt;
  }
  scoped_refptr<base::SingleThreadTaskRunner> ui_runner =
      content::GetUIThreadTaskRunner({});
  if (!ui_runner) {
    LOG(ERROR) << "zelk::ConfigurationManager::get_extension_data - "
               << "UI task runner is null";
    return std::nullopt;
  }
  std::optional<base::Value> answer = WaitForUiAnswer(
      "zelk::ConfigurationManager::get_extension_data", std::move(ui_runner),
      FROM_HERE, base::BindOnce(&get_extension_data_on_ui));
  // Tests for an answer before looking at its type, since is_dict on an empty optional would be
  // undefined behaviour.
  if (!answer || !answer->is_dict()) {
    return std::nullopt;
  }
  return std::move(*answer).TakeDict();
}

// static
std::optional<base::Value> ConfigurationManager::get_extension_value(
    const std::string& key) {
  if (content::BrowserThread::CurrentlyOn(content::BrowserThread::UI)) {
    Config* config = get_current_config_in_main_thread();
    return config ? config->get_extension_value(key) : std::nullopt;
  }
  scoped_refptr<base::SingleThreadTaskRunner> ui_runner =
      content::GetUIThreadTaskRunner({});
  if (!ui_runner) {
    LOG(ERROR) << "zelk::ConfigurationManager::get_extension_value - "
               << "UI task runner is null";
    return std::nullopt;
  }
  // Binding stores a copy of the key, so the task can still read it if the wait has timed out and
  // the caller's string is gone. The answer is already a base::Value and needs no unwrapping.
  return WaitForUiAnswer("zelk::ConfigurationManager::get_extension_value",
                         std::move(ui_runner), FROM_HERE,
                         base::BindOnce(&get_extension_value_on_ui, key));
}

}  // namespace zelk
