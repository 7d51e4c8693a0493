#include "chrome/browser/devtools/devtools_window.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/command_line.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/values.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/common/pref_names.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "zelk/config.h"
#include "zelk/configuration_manager.h"

namespace {

// The platform's switch for kiosk mode, where the developer-tools front end
// would not work.
constexpr char kKioskMode[] = "kiosk";

std::vector<DevToolsWindow*>& Instances() {
  static base::NoDestructor<std::vector<DevToolsWindow*>> instances;
  return *instances;
}

// One block-list filter, "[scheme://]host[/path]" or "*", against the
// inspector's URL: the scheme (when given) and the host ("*": any) must match
// and the path must start with the filter's.
bool FilterBlocksInspector(std::string_view filter) {
  if (filter == "*") {
    return true;
  }
  constexpr std::string_view kScheme = "devtools";
  constexpr std::string_view kHost = "devtools";
  constexpr std::string_view kPath = "/bundled/inspector.html";
  if (const size_t separator = filter.find("://");
      separator != std::string_view::npos) {
    if (filter.substr(0, separator) != kScheme) {
      return false;
    }
    filter.remove_prefix(separator + 3);
  }
  const size_t slash = filter.find('/');
  const std::string_view host = filter.substr(0, slash);
  const std::string_view path = slash == std::string_view::npos
                                    ? std::string_view()
                                    : filter.substr(slash);
  if (host != kHost && host != "*") {
    return false;
  }
  return path.empty() || kPath.starts_with(path);
}

bool IsInspectorBlocked(Profile* profile) {
  if (!profile || !profile->GetPrefs()) {
    return false;
  }
  for (const base::Value& filter :
       profile->GetPrefs()->GetList(prefs::kUrlBlocklist)) {
    if (filter.is_string() && FilterBlocksInspector(filter.GetString())) {
      return true;
    }
  }
  return false;
}

}  // namespace

DevToolsWindow::DevToolsWindow(content::WebContents* inspected_web_contents,
                               Profile* profile,
                               DevToolsOpenedByAction opened_by)
    : content::WebContentsObserver(inspected_web_contents),
      profile_(profile),
      opened_by_(opened_by) {
  Instances().push_back(this);
}

DevToolsWindow::~DevToolsWindow() {
  std::erase(Instances(), this);
}

// static
bool DevToolsWindow::AllowDevToolsFor(Profile* profile,
                                      content::WebContents* web_contents) {
  // Zelk: a profile whose configuration has not unlocked developer tools for
  // the session may not use them.
  if (zelk::Config* config = zelk::ConfigurationManager::get_config(profile);
      config && !config->devtools_enabled_for_session()) {
    LOG(ZELK) << "DevToolsWindow::AllowDevToolsFor() - zelk config "
                 "should_disable_dev_tools is true";
    return false;
  }
  // The front end does not work in kiosk mode.
  if (base::CommandLine::ForCurrentProcess()->HasSwitch(kKioskMode)) {
    return false;
  }
  if (IsInspectorBlocked(profile)) {
    return false;
  }
  return web_contents != nullptr;
}

// static
void DevToolsWindow::ToggleDevToolsWindow(
    content::WebContents* inspected_web_contents,
    Profile* profile,
    bool force_open,
    const DevToolsToggleAction& action,
    [[maybe_unused]] const std::string& settings,
    DevToolsOpenedByAction opened_by) {
  // Zelk: nothing opens, closes or shows in a profile whose configuration has
  // not unlocked developer tools for the session.
  if (zelk::Config* config = zelk::ConfigurationManager::get_config(profile);
      config && !config->devtools_enabled_for_session()) {
    LOG(ZELK) << "DevToolsWindow::ToggleDevToolsWindow() - zelk config "
                 "should_disable_dev_tools is true";
    return;
  }
  if (!inspected_web_contents) {
    return;
  }
  DevToolsWindow* window =
      GetInstanceForInspectedWebContents(inspected_web_contents);
  bool do_open = force_open || action.type() != DevToolsToggleAction::kToggle;
  if (!window) {
    if (!AllowDevToolsFor(profile, inspected_web_contents)) {
      return;
    }
    window = new DevToolsWindow(inspected_web_contents, profile, opened_by);
    do_open = true;
  }
  if (do_open) {
    window->Show();
  } else {
    window->CloseWindow();
  }
}

// static
void DevToolsWindow::OpenDevToolsWindow(
    content::WebContents* inspected_web_contents,
    Profile* profile,
    DevToolsOpenedByAction opened_by) {
  ToggleDevToolsWindow(inspected_web_contents, profile, /*force_open=*/true,
                       DevToolsToggleAction::Show(), std::string(), opened_by);
}

// static
DevToolsWindow* DevToolsWindow::GetInstanceForInspectedWebContents(
    content::WebContents* inspected_web_contents) {
  if (!inspected_web_contents) {
    return nullptr;
  }
  for (DevToolsWindow* window : Instances()) {
    if (window->web_contents() == inspected_web_contents) {
      return window;
    }
  }
  return nullptr;
}

void DevToolsWindow::Show() {
  ++show_count_;
}

void DevToolsWindow::CloseWindow() {
  delete this;
}

void DevToolsWindow::WebContentsDestroyed() {
  // The window goes with the tab it inspects.
  delete this;
}
