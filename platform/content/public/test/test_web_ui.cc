/*
 * Routes page messages to callbacks by name and keeps a list of the calls made to the page.
 * Handlers register their callbacks here as they are added, and ProcessWebUIMessage() looks them
 * up once the controller has declined a message. Calls in the other direction are appended in
 * order and stay until the test clears them.
 */
#include "content/public/test/test_web_ui.h"

#include <utility>

#include "base/logging.h"
#include "content/public/browser/web_ui_controller.h"
#include "content/public/browser/web_ui_message_handler.h"
#include "url/gurl.h"

namespace content {

TestWebUI::CallData::CallData(std::string_view function_name,
                              base::Value::List args)
    : function_name_(function_name), args_(std::move(args)) {}

TestWebUI::CallData::~CallData() = default;

TestWebUI::TestWebUI() = default;

TestWebUI::~TestWebUI() = default;

WebContents* TestWebUI::GetWebContents() {
  return web_contents_;
}

RenderFrameHost* TestWebUI::GetRenderFrameHost() {
  return nullptr;
}

WebUIController* TestWebUI::GetController() {
  return controller_.get();
}

void TestWebUI::SetController(std::unique_ptr<WebUIController> controller) {
  controller_ = std::move(controller);
}

void TestWebUI::AddMessageHandler(
    std::unique_ptr<WebUIMessageHandler> handler) {
  // The handler registers its callbacks through its WebUI, so the pointer must be set before
  // RegisterMessages() runs.
  handler->set_web_ui(this);
  handler->RegisterMessages();
  handlers_.push_back(std::move(handler));
}

void TestWebUI::RegisterMessageCallback(std::string_view message,
                                        MessageCallback callback) {
  // emplace() leaves an existing entry alone: the first callback registered for a message stays
  // and a later one is dropped.
  message_callbacks_.emplace(std::string(message), std::move(callback));
}

void TestWebUI::ProcessWebUIMessage(const GURL& source_url,
                                    std::string_view message,
                                    base::Value::List args) {
  // The controller sees the message first; when it returns true, the registered callback is not
  // run.
  if (controller_ && controller_->OverrideHandleWebUIMessage(
                         source_url, std::string(message), args)) {
    return;
  }
  auto it = message_callbacks_.find(message);
  if (it == message_callbacks_.end()) {
    LOG(ERROR) << "TestWebUI::ProcessWebUIMessage - unhandled chrome.send(\""
               << message << "\")";
    return;
  }
  // The copy keeps the callback's bound state alive while it runs, even if the map entry goes away
  // meanwhile.
  MessageCallback callback = it->second;
  callback.Run(args);
}

bool TestWebUI::CanCallJavascript() {
  return can_call_javascript_;
}

void TestWebUI::CallJavascriptFunctionUnsafe(
    std::string_view function_name,
    std::span<const base::Value> args) {
  base::Value::List list;
  for (const base::Value& arg : args) {
    // base::Value cannot be copied implicitly, and the span only borrows the caller's values, so
    // the record needs clones.
    list.Append(arg.Clone());
  }
  call_data_.push_back(
      std::make_unique<CallData>(function_name, std::move(list)));
}

std::vector<std::unique_ptr<WebUIMessageHandler>>*
TestWebUI::GetHandlersForTesting() {
  return &handlers_;
}

void TestWebUI::SetCanCallJavascriptForTesting(bool can_call_javascript) {
  can_call_javascript_ = can_call_javascript;
}

}  // namespace content
