#include "content/browser/webui/url_data_manager_backend.h"

#include <utility>

#include "base/check.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"
#include "content/browser/webui/web_ui_data_source_impl.h"
#include "content/public/browser/browser_context.h"
#include "content/public/browser/web_ui_url_loader_factory.h"
#include "content/public/common/url_constants.h"
#include "url/gurl.h"

namespace content {

namespace {

const char kURLDataManagerBackendKey[] = "url_data_manager_backend";

}  // namespace

URLDataManagerBackend::URLDataManagerBackend() = default;
URLDataManagerBackend::~URLDataManagerBackend() = default;

// static
URLDataManagerBackend* URLDataManagerBackend::GetForBrowserContext(
    BrowserContext* context) {
  CHECK(context);
  auto* backend = static_cast<URLDataManagerBackend*>(
      context->GetUserData(kURLDataManagerBackendKey));
  // First use: the raw pointer is taken before ownership moves to the context.
  if (!backend) {
    auto created = std::make_unique<URLDataManagerBackend>();
    backend = created.get();
    context->SetUserData(kURLDataManagerBackendKey, std::move(created));
  }
  return backend;
}

void URLDataManagerBackend::AddDataSource(
    std::unique_ptr<WebUIDataSourceImpl> source) {
  // Read before `source` is moved into the map.
  std::string name = source->GetSource();
  auto it = data_sources_.find(name);
  if (it == data_sources_.end()) {
    data_sources_.emplace(std::move(name), std::move(source));
    return;
  }
  // Taken out of the map first, so lookups find the new source at once while callers may still
  // hold a pointer to the old one.
  std::unique_ptr<WebUIDataSourceImpl> replaced = std::move(it->second);
  it->second = std::move(source);
  // Without a task runner there is nothing to post to, and the old source is destroyed when this
  // function returns.
  if (base::SequencedTaskRunner::HasCurrentDefault()) {
    base::SequencedTaskRunner::GetCurrentDefault()->DeleteSoon(
        FROM_HERE, std::move(replaced));
  }
}

WebUIDataSourceImpl* URLDataManagerBackend::GetDataSource(
    std::string_view source_name) {
  auto it = data_sources_.find(source_name);
  return it == data_sources_.end() ? nullptr : it->second.get();
}

std::optional<WebUIResource> FetchWebUIResource(BrowserContext* browser_context,
                                                const GURL& url) {
  if (!browser_context || !url.is_valid() || !url.SchemeIs(kChromeUIScheme)) {
    return std::nullopt;
  }
  WebUIDataSourceImpl* source =
      URLDataManagerBackend::GetForBrowserContext(browser_context)
          ->GetDataSource(url.host_piece());
  if (!source) {
    return std::nullopt;
  }
  std::string path(url.path_piece());
  if (!path.empty() && path.front() == '/') {
    path.erase(0, 1);
  }
  if (url.has_query()) {
    path += "?";
    path += url.query_piece();
  }
  return source->StartDataRequest(path);
}

}  // namespace content
