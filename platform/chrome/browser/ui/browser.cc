#include "chrome/browser/ui/browser.h"

#include <utility>

#include "base/logging.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser_command_controller.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"

Browser::CreateParams::CreateParams(Profile* profile, bool user_gesture)
    : CreateParams(TYPE_NORMAL, profile, user_gesture) {}

Browser::CreateParams::CreateParams(Type type,
                                    Profile* profile,
                                    bool user_gesture)
    : type(type), profile(profile), user_gesture(user_gesture) {}

Browser::CreateParams::CreateParams(const CreateParams&) = default;
Browser::CreateParams& Browser::CreateParams::operator=(const CreateParams&) =
    default;
Browser::CreateParams::~CreateParams() = default;

// static
Browser::CreationStatus Browser::GetCreationStatusForProfile(Profile* profile) {
  if (!profile || profile->ShutdownStarted()) {
    return CreationStatus::kErrorProfileUnsuitable;
  }
  if (profile->IsSystemProfile()) {
    return CreationStatus::kErrorProfileUnsuitable;
  }
  return CreationStatus::kOk;
}

// static
Browser* Browser::Create(const CreateParams& params) {
  if (GetCreationStatusForProfile(params.profile) != CreationStatus::kOk) {
    LOG(ERROR) << "Cannot open a browser window for "
               << (params.profile ? params.profile->GetPath().value()
                                  : std::string("no profile"))
               << ": the profile is unsuitable";
    return nullptr;
  }
  std::unique_ptr<Browser> browser(new Browser(params));
  Browser* raw = browser.get();
  BrowserList::GetInstance()->AddBrowser(std::move(browser));
  if (raw->window()) {
    raw->window()->Show();
  }
  return raw;
}

Browser::Browser(const CreateParams& params)
    : profile_(params.profile),
      type_(params.type),
      tab_strip_model_(std::make_unique<TabStripModel>()) {
  // The controller reads the window's profile and tabs, so it comes last.
  command_controller_ =
      std::make_unique<chrome::BrowserCommandController>(this);
  if (!params.skip_window_creation_for_testing) {
    window_ = BrowserWindow::CreateBrowserWindow(this);
  }
}

Browser::~Browser() {
  // The window goes first, and with it the bubbles anchored in it.
  window_.reset();
  // The controller stops following the tabs first: a closing window's tabs
  // change no command, and its profile may be ending with it.
  command_controller_.reset();
  tab_strip_model_->CloseAllTabs();
}
