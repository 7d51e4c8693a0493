/*
 * Plays the blocked page's script in C++: the constructor fetches the page's document and the
 * files its markup names, checks them, and keeps either the load-time values or an error text.
 * DidLoad() turns that result into a loaded page or a failure report. Only after a successful load
 * do connection states from the browser and presses of the connect button have an effect. States
 * pass through ApplyState() and outgoing messages through SendMessage(), and both tell the report
 * callback what happens.
 */
#include "shell/stand_in_blocked_page.h"

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/logging.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_ui.h"
#include "url/gurl.h"

namespace zelk::shell {
namespace {

constexpr char kConnectionStateFunction[] =
    "zelkInternetBlocked.onConnectionStateChanged";
// Must match the text ahead of the JSON exactly, spaces included: ReadLoadTimeData() takes
// everything after its last occurrence as the data.
constexpr char kDataPrefix[] = "loadTimeData.data = ";
// What the platform's load-time-data script defines before strings.js sets
// the data; without it the page's first read throws.
constexpr char kLoadTimeDataDefinition[] = "window.loadTimeData";

// The page's script reads these with getString and stops at one that is
// missing or not text.
constexpr const char* kTextValues[] = {
    "blockedUrl",
    "connectButtonText",
    "connectButtonConnectingText",
    "connectButtonRedirectingText",
    "pageTitle",
    "pageMessage",
    "connectButtonInitialState",
};
// Read only when present; text when they are.
constexpr const char* kOptionalTextValues[] = {
    "userIdentifier",
    "pageIcon",
    "welcomeBackgroundImage",
};
// What the page shows: empty, the user sees a blank card.
constexpr const char* kShownValues[] = {
    "pageTitle",
    "connectButtonText",
    "connectButtonConnectingText",
    "connectButtonRedirectingText",
    "pageMessage",
    "pageIcon",
};

// The match is exact and case-sensitive. DidLoad() replaces any other value with "idle", while
// OnJavascriptFunctionCalled() reports it and keeps the current state.
bool IsKnownState(std::string_view state) {
  return state == "idle" || state == "connecting" || state == "redirecting";
}

// `mime_type` without its parameters is `essence`.
bool MimeTypeIs(std::string_view mime_type, std::string_view essence) {
  // Without a ';' find() gives npos and substr() keeps the whole text, so "text/css" and
  // "Text/CSS; charset=utf-8" both match "text/css".
  return base::EqualsCaseInsensitiveASCII(
      base::TrimWhitespaceASCII(mime_type.substr(0, mime_type.find(';')),
                                base::TRIM_ALL),
      essence);
}

// `reference` is the attribute's text as written; LoadServedBlockedPage() resolves it against the
// page's URL.
struct PageFile {
  std::string reference;
  bool is_script = false;
};

// The scripts and stylesheets that `markup` names, in document order. Reads
// the tags only, as far as a page of the product's own needs: comments are
// skipped, attribute values may be quoted or not.
std::vector<PageFile> FilesNamedByMarkup(std::string_view markup) {
  std::vector<PageFile> files;
  size_t pos = 0;
  // Each round leaves `pos` beyond the '<' it found, so the scan cannot stand still.
  while ((pos = markup.find('<', pos)) != std::string_view::npos) {
    // A tag inside a comment names no file. A comment that never closes ends the scan, and the
    // files found before it are kept.
    if (markup.substr(pos).starts_with("<!--")) {
      const size_t end = markup.find("-->", pos + 4);
      if (end == std::string_view::npos) {
        break;
      }
      pos = end + 3;
      continue;
    }
    // For "</script>" or "<!doctype html>" the name ends at once, so `tag` is empty and matches
    // neither branch below.
    size_t i = pos + 1;
    while (i < markup.size() &&
           (base::IsAsciiAlpha(markup[i]) || base::IsAsciiDigit(markup[i]))) {
      ++i;
    }
    const std::string tag =
        base::ToLowerASCII(markup.substr(pos + 1, i - pos - 1));
    std::map<std::string, std::string> attributes;
    while (i < markup.size() && markup[i] != '>') {
      if (base::IsAsciiWhitespace(markup[i]) || markup[i] == '/') {
        ++i;
        continue;
      }
      const size_t name_start = i;
      while (i < markup.size() && !base::IsAsciiWhitespace(markup[i]) &&
             markup[i] != '=' && markup[i] != '>') {
        ++i;
      }
      std::string name =
          base::ToLowerASCII(markup.substr(name_start, i - name_start));
      // Only a stray '=' gives an empty name here; without this step the loop would never get past
      // it.
      if (name.empty()) {
        ++i;
        continue;
      }
      while (i < markup.size() && base::IsAsciiWhitespace(markup[i])) {
        ++i;
      }
      std::string value;
      if (i < markup.size() && markup[i] == '=') {
        ++i;
        while (i < markup.size() && base::IsAsciiWhitespace(markup[i])) {
          ++i;
        }
        if (i < markup.size() && (markup[i] == '"' || markup[i] == '\'')) {
          // The value runs to the next quote of the same kind, so a '>' inside it does not end the
          // tag. With no closing quote it takes the rest of the markup, and the scan ends after
          // this tag.
          const size_t close = markup.find(markup[i], i + 1);
          const size_t value_end =
              close == std::string_view::npos ? markup.size() : close;
          value = std::string(markup.substr(i + 1, value_end - i - 1));
          i = value_end == markup.size() ? value_end : value_end + 1;
        } else {
          const size_t value_start = i;
          while (i < markup.size() && !base::IsAsciiWhitespace(markup[i]) &&
                 markup[i] != '>') {
            ++i;
          }
          value = std::string(markup.substr(value_start, i - value_start));
        }
      }
      // emplace() keeps the first of two attributes with the same name, as HTML parsing does.
      attributes.emplace(std::move(name), std::move(value));
    }
    pos = i;
    if (tag == "script") {
      // A script without `src` is inline, so there is nothing to fetch for it.
      if (auto src = attributes.find("src"); src != attributes.end()) {
        files.push_back({src->second, true});
      }
    } else if (tag == "link") {
      auto rel = attributes.find("rel");
      auto href = attributes.find("href");
      if (rel != attributes.end() && href != attributes.end()) {
        // `rel` is a list of words: "preload stylesheet" counts too, and the break keeps a
        // repeated word from adding the file twice.
        for (const std::string_view token : base::SplitStringPiece(
                 rel->second, " \t\n\f\r", base::TRIM_WHITESPACE,
                 base::SPLIT_WANT_NONEMPTY)) {
          if (base::EqualsCaseInsensitiveASCII(token, "stylesheet")) {
            files.push_back({href->second, false});
            break;
          }
        }
      }
    }
  }
  return files;
}

// The load-time values of `script` as the page's script reads them, or why it
// would stop or show an empty page.
std::string ReadLoadTimeData(std::string_view script,
                             base::Value::Dict* load_time_data) {
  // The last assignment is taken, so an earlier occurrence of the same text is not mistaken for
  // the data.
  const size_t at = script.rfind(kDataPrefix);
  if (at == std::string_view::npos) {
    return "strings.js sets no load-time data";
  }
  // Only the text ahead of the data is searched, because the definition has to run before the
  // assignment.
  if (script.substr(0, at).find(kLoadTimeDataDefinition) ==
      std::string_view::npos) {
    return "strings.js lacks the platform's load-time-data script";
  }
  // sizeof counts the terminating null, hence the - 1. The statement's tail is then trimmed, since
  // the parser accepts nothing but the value: "{...};\n" becomes "{...}".
  std::string_view json = script.substr(at + sizeof(kDataPrefix) - 1);
  while (!json.empty() &&
         (json.back() == '\n' || json.back() == ';' || json.back() == ' ')) {
    json.remove_suffix(1);
  }
  std::optional<base::Value::Dict> data = base::JSONReader::ReadDict(json);
  if (!data) {
    return "the load-time data of strings.js is no JSON object";
  }
  // The order of the checks decides the reason given: a missing "pageTitle" fails here, while an
  // empty one passes here and fails in the last loop.
  for (const char* key : kTextValues) {
    if (!data->FindString(key)) {
      return std::string("the load-time value \"") + key + "\" is missing or " +
             "not text (the page's script stops at it)";
    }
  }
  // FindBool() returns an optional, so a value of false passes; only an absent or non-boolean one
  // fails.
  if (!data->FindBool("hasUser")) {
    return "the load-time value \"hasUser\" is missing or not a boolean (the "
           "page's script stops at it)";
  }
  // An absent value passes this loop, but "pageIcon" is also in kShownValues, so a page without an
  // icon is still refused below.
  for (const char* key : kOptionalTextValues) {
    const base::Value* value = data->Find(key);
    if (value && !value->is_string()) {
      return std::string("the load-time value \"") + key +
             "\" is not text (the page's script stops at it)";
    }
  }
  for (const char* key : kShownValues) {
    const std::string* value = data->FindString(key);
    if (!value || value->empty()) {
      return std::string("the load-time value \"") + key +
             "\" is missing or empty (the page would show nothing for it)";
    }
  }
  *load_time_data = std::move(*data);
  // The output is written only after the last check, so a failure leaves the caller's dictionary
  // as it was.
  return std::string();
}

}  // namespace

std::string LoadServedBlockedPage(const GURL& page_url,
                                  const PageFetcher& fetch,
                                  base::Value::Dict* load_time_data) {
  const std::optional<content::WebUIResource> document = fetch.Run(page_url);
  if (!document) {
    return "the page's document " + page_url.possibly_invalid_spec() +
           " is not served";
  }
  if (!MimeTypeIs(document->mime_type, "text/html")) {
    return "the page's document is served as \"" + document->mime_type +
           "\", not as markup";
  }
  std::optional<std::string> strings_js;
  for (const PageFile& file : FilesNamedByMarkup(document->data)) {
    const char* kind = file.is_script ? "script" : "stylesheet";
    const GURL url = page_url.Resolve(file.reference);
    std::optional<content::WebUIResource> served;
    // A reference that does not resolve to a valid URL never reaches `fetch` and is reported as
    // not served.
    if (url.is_valid()) {
      served = fetch.Run(url);
    }
    if (!served) {
      return std::string("the page's ") + kind + " \"" + file.reference +
             "\" is not served";
    }
    // The platform serves its pages' files with "nosniff": a renderer runs a
    // script, or applies a stylesheet, only when it is served as one.
    if (!MimeTypeIs(served->mime_type,
                    file.is_script ? "text/javascript" : "text/css")) {
      return std::string("the page's ") + kind + " \"" + file.reference +
             "\" is served as \"" + served->mime_type + "\"";
    }
    // Host and path are compared, not the whole URL: "strings.js?v" would count, a "/strings.js"
    // of another host would not. If the markup names it twice, the later data is kept.
    if (file.is_script && url.host_piece() == page_url.host_piece() &&
        url.path_piece() == "/strings.js") {
      strings_js = std::move(served->data);
    }
  }
  if (!strings_js) {
    return "the page's markup loads no strings.js";
  }
  return ReadLoadTimeData(*strings_js, load_time_data);
}

// Nothing is reported here; the outcome waits in `load_error_` and `load_time_data_` until
// DidLoad().
StandInBlockedPage::StandInBlockedPage(content::WebUI* web_ui,
                                       ReportCallback report)
    : content::WebUIPageStandIn(web_ui), report_(std::move(report)) {
  // The page's files are read as its document commits: a later page of this
  // host replaces the data source, possibly before this page has loaded.
  load_error_ =
      LoadServedBlockedPage(web_ui->GetRenderFrameHost()->GetLastCommittedURL(),
                            base::BindRepeating(
                                [](StandInBlockedPage* page, const GURL& url) {
                                  // The unretained pointer is used only while the constructor
                                  // runs, as LoadServedBlockedPage() does not keep the callback.
                                  return page->Fetch(url.spec());
                                },
                                base::Unretained(this)),
                            &load_time_data_);
}

StandInBlockedPage::~StandInBlockedPage() {
  // Sent for a page that never loaded as well. The fields can still be read during this call, but
  // the receiver must not keep the pointer.
  report_.Run(this, "closed", base::Value::Dict());
}

// static
content::WebUIPageStandInFactory StandInBlockedPage::MakeFactory(
    ReportCallback report) {
  // The factory may run repeatedly: each page gets its own copy of the bound `report`.
  return base::BindRepeating(
      [](const ReportCallback& report, content::WebUI* web_ui)
          -> std::unique_ptr<content::WebUIPageStandIn> {
        return std::make_unique<StandInBlockedPage>(web_ui, report);
      },
      std::move(report));
}

void StandInBlockedPage::DidLoad() {
  // An empty text means success. On failure `loaded_` stays false, so Connect() refuses and state
  // calls are dropped.
  if (!load_error_.empty()) {
    // The real page would stop, or show an empty card.
    LOG(ERROR) << "StandInBlockedPage - the page does not load: "
               << load_error_;
    base::Value::Dict details;
    details.Set("error", load_error_);
    report_.Run(this, "load_failed", std::move(details));
    return;
  }
  // Both lookups can be dereferenced because ReadLoadTimeData() refuses data in which either value
  // is missing or not text.
  blocked_url_ = *load_time_data_.FindString("blockedUrl");
  const std::string& initial =
      *load_time_data_.FindString("connectButtonInitialState");
  loaded_ = true;
  base::Value::Dict details;
  details.Set("blocked_url", blocked_url_);
  details.Set("initial_state", initial);
  // Comes before ApplyState(), so a receiver hears "loaded" ahead of the first "state_changed" and
  // still reads "idle" from state() during this call, even if the page starts as "connecting".
  report_.Run(this, "loaded", std::move(details));
  // As the page script: an unknown initial state starts idle.
  ApplyState(IsKnownState(initial) ? initial : "idle");
}

void StandInBlockedPage::OnJavascriptFunctionCalled(
    std::string_view function_name,
    const base::Value::List& args) {
  if (function_name != kConnectionStateFunction || !loaded_) {
    return;
  }
  // Only the first argument counts. An empty list or a value that is not text leaves `state` null
  // and is treated like an unknown state.
  const std::string* state =
      !args.empty() && args[0].is_string() ? &args[0].GetString() : nullptr;
  if (!state || !IsKnownState(*state)) {
    base::Value::Dict details;
    details.Set("args", args.Clone());
    report_.Run(this, "ignored_state", std::move(details));
    return;
  }
  ApplyState(*state);
}

bool StandInBlockedPage::Connect() {
  if (!loaded_ || state_ != "idle") {
    return false;
  }
  // Sending leaves `state_` alone; the button stays enabled until the browser brings another
  // state.
  SendMessage("zelkStartConnect");
  return true;
}

// Reports a repeated state as well: "redirecting", "idle", "redirecting" gives three
// "state_changed" reports but only one redirect message.
void StandInBlockedPage::ApplyState(const std::string& state) {
  state_ = state;
  base::Value::Dict details;
  details.Set("state", state_);
  report_.Run(this, "state_changed", std::move(details));
  if (state_ == "redirecting" && !redirect_requested_) {
    // Set before sending, so a state that arrives during SendMessage() cannot cause a second
    // redirect.
    redirect_requested_ = true;
    SendMessage("zelkRedirectToOrigin");
  }
}

// Callers must have a loaded page, since `blocked_url_` is filled in by DidLoad(). The report
// takes a clone because the list itself is moved into Send() afterwards.
void StandInBlockedPage::SendMessage(const char* message) {
  base::Value::List args;
  args.Append(blocked_url_);
  base::Value::Dict details;
  details.Set("message", message);
  details.Set("args", args.Clone());
  report_.Run(this, "sent", std::move(details));
  Send(message, std::move(args));
}

}  // namespace zelk::shell
