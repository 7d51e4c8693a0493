// Mirrors the platform's Browser: one browser window of a profile, with its
// type, its tabs (a TabStripModel of content::WebContents) and its command
// controller, and its window (a BrowserView). In the platform the window's
// view owns the Browser; here the BrowserList owns every Browser from
// Create() to its close, and the Browser owns its window, which it shows at
// Create(). Left out: app and popup windows' special behaviour, session
// restore and the Browser's many observers and helpers.
#ifndef CHROME_BROWSER_UI_BROWSER_H_
#define CHROME_BROWSER_UI_BROWSER_H_

#include <memory>

#include "base/memory/raw_ptr.h"

class BrowserWindow;
class Profile;
class TabStripModel;

namespace chrome {
class BrowserCommandController;
}

class Browser {
 public:
  enum Type {
    TYPE_NORMAL,
    TYPE_POPUP,
    TYPE_APP,
    TYPE_DEVTOOLS,
  };

  // Why a browser could or could not be created for a profile.
  enum class CreationStatus {
    kOk,
    kErrorNoProcess,
    kErrorProfileUnsuitable,
  };

  struct CreateParams {
    CreateParams(Profile* profile, bool user_gesture);
    CreateParams(Type type, Profile* profile, bool user_gesture);
    CreateParams(const CreateParams&);
    CreateParams& operator=(const CreateParams&);
    ~CreateParams();

    Type type = TYPE_NORMAL;
    raw_ptr<Profile> profile = nullptr;
    bool user_gesture = false;
    // Opens the browser without a window, as a test may need.
    bool skip_window_creation_for_testing = false;
  };

  // Whether a browser window may be opened for `profile`: not for a null
  // profile, nor for one whose shutdown has started, nor for the system
  // profile, which only the profile picker uses.
  static CreationStatus GetCreationStatusForProfile(Profile* profile);

  // Opens a window and makes it the last active one. Null, with an ERROR, when
  // GetCreationStatusForProfile() refuses: the platform stops the process
  // there, a stand-in that scripts drive refuses instead.
  static Browser* Create(const CreateParams& params);

  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;
  ~Browser();

  Profile* profile() const { return profile_; }
  Type type() const { return type_; }
  bool is_type_normal() const { return type_ == TYPE_NORMAL; }
  TabStripModel* tab_strip_model() const { return tab_strip_model_.get(); }
  // The window in which WebUI pages that this window asks for open: the
  // window itself (the platform redirects only picture-in-picture windows,
  // which the stand-in has none of).
  Browser* GetBrowserForOpeningWebUi() { return this; }
  chrome::BrowserCommandController* command_controller() const {
    return command_controller_.get();
  }
  // Null for a browser made without a window.
  BrowserWindow* window() const { return window_.get(); }

 private:
  explicit Browser(const CreateParams& params);

  const raw_ptr<Profile> profile_;
  const Type type_;
  const std::unique_ptr<TabStripModel> tab_strip_model_;
  std::unique_ptr<chrome::BrowserCommandController> command_controller_;
  std::unique_ptr<BrowserWindow> window_;
};

#endif  // CHROME_BROWSER_UI_BROWSER_H_
