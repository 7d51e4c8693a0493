/*
 * Writes and reads the parameters of a URL's query. QueryIterator steps through them as views into
 * the URL's own text and decodes a value only on request; GetValueForKeyInQuery is a search built
 * on it. AppendQueryParameter goes the other way, escaping both parts before it replaces the
 * query.
 */
#include "net/base/url_util.h"

#include "base/strings/escape.h"
#include "url/gurl.h"

namespace net {

GURL AppendQueryParameter(const GURL& url,
                          std::string_view name,
                          std::string_view value) {
  std::string query = url.query();
  if (!query.empty()) {
    query += "&";
  }
  query += base::EscapeQueryParamValue(name, true);
  query += "=";
  query += base::EscapeQueryParamValue(value, true);
  GURL::Replacements replacements;
  replacements.SetQueryStr(query);
  return url.ReplaceComponents(replacements);
}

bool GetValueForKeyInQuery(const GURL& url,
                           std::string_view search_key,
                           std::string* out_value) {
  for (QueryIterator it(url); !it.IsAtEnd(); it.Advance()) {
    if (it.GetKey() == search_key) {
      *out_value = it.GetUnescapedValue();
      return true;
    }
  }
  return false;
}

QueryIterator::QueryIterator(const GURL& url)
    : query_(url.is_valid() ? url.query_piece() : std::string_view()) {
  // Loads the first parameter, so a new iterator is already on one or at the end.
  Advance();
}

QueryIterator::~QueryIterator() = default;

std::string_view QueryIterator::GetKey() const {
  return key_;
}

std::string_view QueryIterator::GetValue() const {
  return value_;
}

const std::string& QueryIterator::GetUnescapedValue() {
  // Decoded once per parameter; Advance drops the text, so the returned reference must not be used
  // after it.
  if (!unescaped_value_) {
    unescaped_value_ = base::UnescapeURLComponent(
        value_,
        base::UnescapeRule::SPACES | base::UnescapeRule::PATH_SEPARATORS |
            base::UnescapeRule::URL_SPECIAL_CHARS_EXCEPT_PATH_SEPARATORS |
            base::UnescapeRule::REPLACE_PLUS_WITH_SPACE);
  }
  return *unescaped_value_;
}

bool QueryIterator::IsAtEnd() const {
  return at_end_;
}

void QueryIterator::Advance() {
  key_ = std::string_view();
  value_ = std::string_view();
  unescaped_value_.reset();
  while (next_ < query_.size()) {
    size_t end = query_.find('&', next_);
    if (end == std::string_view::npos) {
      end = query_.size();
    }
    std::string_view param = query_.substr(next_, end - next_);
    // Steps over the '&'. After the last parameter this is size + 1, which also ends the loop.
    next_ = end + 1;
    if (param.empty()) {
      continue;
    }
    size_t equals = param.find('=');
    // Splits at the first '=', so "c=x=y" has the value "x=y"; without one, the whole parameter is
    // the key.
    key_ = param.substr(0, equals);
    if (equals != std::string_view::npos) {
      value_ = param.substr(equals + 1);
    }
    return;
  }
  at_end_ = true;
}

std::string CanonicalizeHost(std::string_view host,
                             url::CanonHostInfo* host_info) {
  std::string output;
  if (!url::CanonicalizeHost(host, &output, host_info)) {
    return std::string();
  }
  return output;
}

}  // namespace net
