// Mirrors the platform's content::TestWebUI: a WebUI with no page behind it,
// for testing a WebUI controller or message handler alone. The test gives it
// the tab it belongs to. Unlike the WebUI of a real page it records every call
// of a page function, whether or not the page could run script at the time,
// so a test sees what the code under test decided to call; whether the page
// can run script is what the test set (true at first). Page messages go to
// the registered callbacks. Left out: the frame it runs in (none), the
// JavaScript-allowed notifications and the WebUI's mojo interfaces.
#ifndef CONTENT_PUBLIC_TEST_TEST_WEB_UI_H_
#define CONTENT_PUBLIC_TEST_TEST_WEB_UI_H_

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory/raw_ptr.h"
#include "base/values.h"
#include "content/public/browser/web_ui.h"

namespace content {

class TestWebUI : public WebUI {
 public:
  // One recorded call of a page function.
  class CallData {
   public:
    CallData(std::string_view function_name, base::Value::List args);
    ~CallData();

    const std::string& function_name() const { return function_name_; }
    const base::Value::List& args() const { return args_; }

   private:
    std::string function_name_;
    base::Value::List args_;
  };

  TestWebUI();
  TestWebUI(const TestWebUI&) = delete;
  TestWebUI& operator=(const TestWebUI&) = delete;
  ~TestWebUI() override;

  void set_web_contents(WebContents* web_contents) {
    web_contents_ = web_contents;
  }
  const std::vector<std::unique_ptr<CallData>>& call_data() const {
    return call_data_;
  }
  void ClearTrackedCalls() { call_data_.clear(); }

  // WebUI:
  WebContents* GetWebContents() override;
  RenderFrameHost* GetRenderFrameHost() override;
  WebUIController* GetController() override;
  void SetController(std::unique_ptr<WebUIController> controller) override;
  void AddMessageHandler(std::unique_ptr<WebUIMessageHandler> handler) override;
  void RegisterMessageCallback(std::string_view message,
                               MessageCallback callback) override;
  void ProcessWebUIMessage(const GURL& source_url,
                           std::string_view message,
                           base::Value::List args) override;
  bool CanCallJavascript() override;
  using WebUI::CallJavascriptFunctionUnsafe;
  void CallJavascriptFunctionUnsafe(std::string_view function_name,
                                    std::span<const base::Value> args) override;
  std::vector<std::unique_ptr<WebUIMessageHandler>>* GetHandlersForTesting()
      override;
  void SetCanCallJavascriptForTesting(bool can_call_javascript) override;

 private:
  raw_ptr<WebContents> web_contents_ = nullptr;
  bool can_call_javascript_ = true;
  std::vector<std::unique_ptr<CallData>> call_data_;
  std::map<std::string, MessageCallback, std::less<>> message_callbacks_;
  std::vector<std::unique_ptr<WebUIMessageHandler>> handlers_;
  // Declared last so it ends first: the controller may still reach the
  // handlers as it ends.
  std::unique_ptr<WebUIController> controller_;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_TEST_TEST_WEB_UI_H_
