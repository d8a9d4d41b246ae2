#include "web/url_path.h"

#include "core/text/encoding.h"
#include "core/text/strings.h"
#include "host/protected.h"

namespace cirrolink {
namespace {

std::string_view Segment(std::string_view text) {
  host::Require(text != "." && text != "..");
  return text;
}

}  // namespace

std::string EncodeId(std::string_view id) { return UrlEncode(Segment(id), "!$&'()*+,:;=@[]"); }

std::string EncodeName(std::string_view name) { return PercentEncodeName(Segment(name)); }

void AppendEncodedPath(std::string& url, std::string_view path) {
  url += PercentEncodeDefault(NextPathSegment(path));
  while (!path.empty()) url += '/' + PercentEncodeDefault(NextPathSegment(path));
}

std::string WithSlash(std::string base) {
  if (!base.empty() && !base.ends_with('/')) base += '/';
  return base;
}

}  // namespace cirrolink
