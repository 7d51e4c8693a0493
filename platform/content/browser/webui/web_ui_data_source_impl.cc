/*
 * Holds what one WebUI host serves and builds the response to each request. Setup calls only
 * record values and resource ids; StartDataRequest reads them at request time, so a change made
 * after registration shows in the next response. A request is tried as the generated "strings.js"
 * first, then as a listed path, then as the default resource.
 */
#include "content/browser/webui/web_ui_data_source_impl.h"

#include <utility>

#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/strings/string_util.h"
#include "content/browser/webui/url_data_manager_backend.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/base/resource/resource_bundle.h"
#include "ui/webui/resources/grit/webui_resources.h"

namespace content {

namespace {

constexpr char kStringsJsPath[] = "strings.js";

// Compares the end of the path with each extension, dot included, so "data.json" does not match
// ".js". The first match wins.
std::string MimeTypeForPath(std::string_view path) {
  struct Entry {
    const char* extension;
    const char* mime_type;
  };
  static constexpr Entry kTypes[] = {
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".gif", "image/gif"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
  };
  for (const Entry& entry : kTypes) {
    if (base::EndsWith(path, entry.extension)) {
      return entry.mime_type;
    }
  }
  // The page's own document, and any other path, is markup.
  return "text/html; charset=utf-8";
}

}  // namespace

// static
WebUIDataSource* WebUIDataSource::CreateAndAdd(BrowserContext* browser_context,
                                               std::string_view source_name) {
  auto source = std::make_unique<WebUIDataSourceImpl>(source_name);
  // The backend owns the source after the move. The returned pointer stays usable until the source
  // is replaced or its context ends; after a replacement, until the current task ends.
  WebUIDataSourceImpl* raw = source.get();
  URLDataManagerBackend::GetForBrowserContext(browser_context)
      ->AddDataSource(std::move(source));
  return raw;
}

WebUIDataSourceImpl::WebUIDataSourceImpl(std::string_view source_name)
    : source_name_(source_name) {}

WebUIDataSourceImpl::~WebUIDataSourceImpl() = default;

// Without "?" or "#" the search yields npos and substr keeps the whole path; "page.js?v=2" is
// looked up as "page.js".
std::optional<WebUIResource> WebUIDataSourceImpl::StartDataRequest(
    std::string_view path) const {
  // The query and fragment are the page's business, not the file's.
  std::string_view file = path.substr(0, path.find_first_of("?#"));

  // Comes before the path lookup, so the generated script wins over a resource listed under the
  // same name. Until UseStringsJs is called, the name is treated like any other path.
  if (use_strings_js_ && file == kStringsJsPath) {
    std::string json;
    if (!base::JSONWriter::Write(localized_strings_, &json)) {
      LOG(ERROR) << "WebUIDataSource - the load-time values of " << source_name_
                 << " cannot be written as JSON";
      return std::nullopt;
    }
    // The library script has to come first: it defines the `loadTimeData` object that the appended
    // assignment fills.
    std::string script(
        ui::ResourceBundle::GetSharedInstance().GetRawDataResource(
            IDR_WEBUI_JS_LOAD_TIME_DATA_JS));
    script += "loadTimeData.data = ";
    script += json;
    script += ";\n";
    return WebUIResource{std::move(script), MimeTypeForPath(file)};
  }

  // Starts from the default and lets a listed path override it. The default is -1 until one is
  // set, so an unlisted path then yields nothing.
  int resource_id = default_resource_;
  if (auto it = path_to_resource_id_.find(file);
      it != path_to_resource_id_.end()) {
    resource_id = it->second;
  }
  if (resource_id < 0) {
    return std::nullopt;
  }
  ui::ResourceBundle& bundle = ui::ResourceBundle::GetSharedInstance();
  // A known path whose resource is absent does not fall back to the default; the error log points
  // at the wrong id or the pack that was not loaded.
  if (!bundle.HasDataResource(resource_id)) {
    LOG(ERROR) << "WebUIDataSource - " << source_name_ << "/" << file
               << " names the resource " << resource_id
               << ", which no resource pack holds";
    return std::nullopt;
  }
  // The type follows the requested path, not the resource, so "some/route" served by the default
  // resource is sent as HTML.
  return WebUIResource{bundle.LoadDataResourceString(resource_id),
                       MimeTypeForPath(file)};
}

void WebUIDataSourceImpl::AddString(std::string_view name,
                                    std::u16string_view value) {
  localized_strings_.Set(name, value);
}

void WebUIDataSourceImpl::AddString(std::string_view name,
                                    std::string_view value) {
  localized_strings_.Set(name, value);
}

// The message is looked up now and stored as text, so its locale pack must be loaded before this
// call.
void WebUIDataSourceImpl::AddLocalizedString(std::string_view name, int ids) {
  localized_strings_.Set(name, l10n_util::GetStringUTF16(ids));
}

void WebUIDataSourceImpl::AddBoolean(std::string_view name, bool value) {
  localized_strings_.Set(name, value);
}

void WebUIDataSourceImpl::AddInteger(std::string_view name, int32_t value) {
  localized_strings_.Set(name, value);
}

void WebUIDataSourceImpl::UseStringsJs() {
  use_strings_js_ = true;
}

void WebUIDataSourceImpl::AddResourcePath(std::string_view path,
                                          int resource_id) {
  // A path added twice keeps the later id.
  path_to_resource_id_.insert_or_assign(std::string(path), resource_id);
}

void WebUIDataSourceImpl::AddResourcePaths(
    std::span<const webui::ResourcePath> paths) {
  for (const webui::ResourcePath& path : paths) {
    AddResourcePath(path.path, path.id);
  }
}

// A negative id turns the default off again.
void WebUIDataSourceImpl::SetDefaultResource(int resource_id) {
  default_resource_ = resource_id;
}

std::string WebUIDataSourceImpl::GetSource() {
  return source_name_;
}

}  // namespace content
