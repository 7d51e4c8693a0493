// Mirrors the platform's content::WebContentsUserData<T>: per-tab data of type
// T, owned by the tab (as base::SupportsUserData) under a key unique to T, at
// most one per tab, destroyed with the tab. T declares its key with
// WEB_CONTENTS_USER_DATA_KEY_DECL() inside the class and defines it with
// WEB_CONTENTS_USER_DATA_KEY_IMPL(T) in its source file; its constructor takes
// the tab first
// (`T(content::WebContents*, Args...)`) and may be private when T befriends
// WebContentsUserData<T>.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_USER_DATA_H_
#define CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_USER_DATA_H_

#include <memory>
#include <utility>

#include "base/check.h"
#include "base/memory/raw_ptr.h"
#include "base/supports_user_data.h"
#include "content/public/browser/web_contents.h"

namespace content {

template <typename T>
class WebContentsUserData : public base::SupportsUserData::Data {
 public:
  // Creates T for `contents` unless it has one already.
  template <typename... Args>
  static void CreateForWebContents(WebContents* contents, Args&&... args) {
    CHECK(contents);
    if (!FromWebContents(contents)) {
      contents->SetUserData(
          UserDataKey(),
          std::unique_ptr<T>(new T(contents, std::forward<Args>(args)...)));
    }
  }

  // The tab's T, or null.
  static T* FromWebContents(WebContents* contents) {
    CHECK(contents);
    return static_cast<T*>(contents->GetUserData(UserDataKey()));
  }
  static const T* FromWebContents(const WebContents* contents) {
    CHECK(contents);
    return static_cast<const T*>(contents->GetUserData(UserDataKey()));
  }

  template <typename... Args>
  static T* GetOrCreateForWebContents(WebContents* contents, Args&&... args) {
    CreateForWebContents(contents, std::forward<Args>(args)...);
    return FromWebContents(contents);
  }

  static void RemoveFromWebContents(WebContents* contents) {
    CHECK(contents);
    contents->RemoveUserData(UserDataKey());
  }

  static const void* UserDataKey() { return &T::kUserDataKey; }

  explicit WebContentsUserData(WebContents& web_contents)
      : web_contents_(&web_contents) {}
  WebContentsUserData(const WebContentsUserData&) = delete;
  WebContentsUserData& operator=(const WebContentsUserData&) = delete;
  ~WebContentsUserData() override = default;

  WebContents& GetWebContents() { return *web_contents_; }
  const WebContents& GetWebContents() const { return *web_contents_; }

 private:
  raw_ptr<WebContents> web_contents_;
};

}  // namespace content

// Inside T's class body.
#define WEB_CONTENTS_USER_DATA_KEY_DECL() static const int kUserDataKey

// In T's source file.
#define WEB_CONTENTS_USER_DATA_KEY_IMPL(Type) const int Type::kUserDataKey = 0

#endif  // CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_USER_DATA_H_
