#include "chrome/browser/chrome_browser_main.h"

#include <cstdio>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "base/task/single_thread_task_runner.h"
#include "base/threading/thread.h"
#include "base/trace_event/trace_event.h"
#include "chrome/browser/browser_process_impl.h"
#include "chrome/browser/devtools/remote_debugging_server.h"
#include "chrome/browser/profiles/chrome_browser_main_extra_parts_profiles.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/startup/startup_browser_creator.h"
#include "chrome/common/chrome_paths.h"
#include "chrome/common/pref_names.h"
#include "chrome/grit/browser_resources.h"
#include "chrome/grit/component_extension_resources.h"
#include "chrome/grit/pdf_resources.h"
#include "components/prefs/pref_service.h"
#include "ui/base/resource/resource_bundle.h"
#include "ui/webui/resources/grit/webui_resources.h"
#include "zelk/auto_update_thread.h"
#include "zelk/log_rotator.h"
#include "zelk/resources/zelk_resource_packs.h"

ChromeBrowserMainParts::ChromeBrowserMainParts() = default;

ChromeBrowserMainParts::~ChromeBrowserMainParts() {
  // Zelk: the control thread goes with the main parts, before the browser
  // process object.
  auto_update_thread_.reset();
  // A start-up that stopped before the threads ran never reached
  // PostDestroyThreads.
  browser_process_.reset();
}

int ChromeBrowserMainParts::PreCreateThreads() {
  base::FilePath user_data_dir;
  if (!base::PathService::Get(chrome::DIR_USER_DATA, &user_data_dir)) {
    LOG(ERROR) << "Cannot determine the user data directory";
    return RESULT_CODE_PROFILE_UNAVAILABLE;
  }
  browser_process_ = std::make_unique<BrowserProcessImpl>(user_data_dir);
  // Reads "Local State" now; a corrupt file is kept aside and defaults used.
  if (!g_browser_process->local_state()) {
    LOG(ERROR) << "Cannot read the local state of " << user_data_dir.value();
    return RESULT_CODE_PROFILE_UNAVAILABLE;
  }

  ui::ResourceBundle& bundle = ui::ResourceBundle::GetSharedInstance();
  bundle.AddDataPackFromEntries(
      {kBrowserResourcesPack, kBrowserResourcesPackSize});
  bundle.AddDataPackFromEntries(
      {kComponentExtensionResourcesPack, kComponentExtensionResourcesPackSize});
  bundle.AddDataPackFromEntries({kPdfResourcesPack, kPdfResourcesPackSize});
  bundle.AddDataPackFromEntries({kWebuiResourcesPack, kWebuiResourcesPackSize});
  // Zelk: every resource pack the product ships (the built-in extension's
  // files, the blocked page's files and images, the product's messages) joins
  // the browser's resource bundle.
  zelk::AddZelkResourcePacks(bundle);
  return content::RESULT_CODE_NORMAL_EXIT;
}

void ChromeBrowserMainParts::PostCreateThreads() {
  TRACE_EVENT0("startup", "ChromeBrowserMainParts::PostCreateThreads");
  // Zelk: guest browsing is off at every start; then the control thread
  // starts and connects to the companion from its own first task.
  g_browser_process->local_state()->SetBoolean(prefs::kBrowserGuestModeEnabled,
                                               false);
  // A failed start leaves no control thread for the run; the platform's own
  // steps below still run.
  auto_update_thread_ = std::make_unique<AutoUpdateThread>();
  if (!auto_update_thread_->StartWithOptions(base::Thread::Options())) {
    LOG(ERROR) << "Failed to start auto-update thread";
    auto_update_thread_.reset();
  } else {
    // Unretained: the object outlives its thread, which it joins.
    auto_update_thread_->task_runner()->PostTask(
        FROM_HERE, base::BindOnce(&AutoUpdateThread::Initialize,
                                  base::Unretained(auto_update_thread_.get())));
    LOG(ZELK) << "Zelk auto-update thread started successfully";
    TRACE_EVENT0("startup", "PostCreateThreads::PostZelkControlThreadCreation");
  }

  // The browser's own threads that need the thread pool start here.
}

int ChromeBrowserMainParts::PreMainMessageLoopRun() {
  result_code_ = PreMainMessageLoopRunImpl();
  return result_code_;
}

int ChromeBrowserMainParts::PreMainMessageLoopRunImpl() {
  // Before the first profile exists, so every factory's dependency edges are
  // in place when a profile's services are built and ended.
  ChromeBrowserMainExtraPartsProfiles::
      EnsureBrowserContextKeyedServiceFactoriesBuilt();

  // Loading the profile starts its extension system, which loads the
  // component extensions.
  profile_ = ProfileManager::GetLastUsedProfile();
  if (!profile_) {
    LOG(ERROR) << "Cannot load the last used profile";
    return RESULT_CODE_PROFILE_UNAVAILABLE;
  }

  // The developer-tools protocol handler: the remote-debugging server, when
  // the command line asks for it and policy lets it start.
  RemoteDebuggingServer::ServerOrReason server =
      RemoteDebuggingServer::GetInstance(g_browser_process->local_state());
  if (server.has_value()) {
    remote_debugging_server_ = std::move(server.value());
  } else if (server.error() ==
             RemoteDebuggingServer::NotStartedReason::kDisabledByPolicy) {
    fputs("\nDevTools remote debugging is disallowed by the system admin.\n",
          stderr);
    fflush(stderr);
  }
  // The first browser window of the start.
  StartupBrowserCreator().Start(*base::CommandLine::ForCurrentProcess(),
                                profile_);

  // The platform's own steps of this stage end with the browser started and
  // the deletion of moved user data scheduled; the stand-in has none of them.

  // Zelk: start the product log's rotation in the browser process, before the
  // main loop runs.
  zelk::init_log_rotation();

  return result_code_;
}

void ChromeBrowserMainParts::PostMainMessageLoopRun() {
  remote_debugging_server_.reset();
  // The windows still open close with the browser, before their profiles end.
  BrowserList::GetInstance()->CloseAllBrowsers();
  profile_ = nullptr;
  if (browser_process_) {
    browser_process_->StartTearDown();
  }
}

void ChromeBrowserMainParts::PostDestroyThreads() {
  // Zelk: the control thread stops and its client closes before the browser
  // process object goes, since its confirm-update observer is on local state.
  auto_update_thread_.reset();
  browser_process_.reset();
}
