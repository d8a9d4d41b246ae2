#include "web/web_request.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/storage/registry.h"
#include "core/storage/settings.h"
#include "host/protected.h"

namespace cirrolink {
namespace {

constexpr std::string_view kSecretParameters[] = {"client_secret=", "refresh_token=", "token="};

}  // namespace

host::Stream WebRequest::GetBodyStream() const {
  return body_ ? host::OpenMemoryStream(*body_) : host::Stream();
}

std::string WebRequest::GetReportedUrl() const {
  std::string_view rest = url_;
  std::string reported(rest.substr(0, rest.find('?')));
  if (is_upload_address_) return reported;

  for (rest.remove_prefix(reported.size()); !rest.empty();) {
    reported += rest.front();  // "?" or "&"
    rest.remove_prefix(1);
    const std::string_view parameter = rest.substr(0, rest.find('&'));
    rest.remove_prefix(parameter.size());

    const auto secret = std::ranges::find_if(
        kSecretParameters, [&](std::string_view name) { return parameter.starts_with(name); });
    reported += secret == std::end(kSecretParameters) ? parameter : *secret;
  }
  return reported;
}

void WebRequest::SetBody(std::string body) {
  headers_["Content-Length"] = std::to_string(body.size());
  body_ = std::move(body);
}

void WebRequest::SetApiHeaders(const char* content_type) {
  headers_["Accept"] = kJsonType;
  headers_["Content-Type"] = content_type;
}

AuthenticatedWebRequest::AuthenticatedWebRequest(AuthInfoPtr auth) : auth_(std::move(auth)) {
  host::Require(auth_ != nullptr);
}

AuthInfoPtr AuthenticatedWebRequest::GetAuthInfo() const {
  const TPStorageBase* connector = FindStorage(auth_->connector_key());
  return connector && IsAddressOn(url_, connector->GetServiceHosts(auth_)) ? auth_ : nullptr;
}

}  // namespace cirrolink
