#include "web/issuer.h"

#include <span>
#include <vector>

#include "core/accounts/account_manager.h"
#include "core/automation/test_report.h"
#include "core/storage/registry.h"
#include "host/protected.h"
#include "host/tables.h"

namespace cirrolink {
namespace {

constexpr std::uint16_t kRequestMode = 1;

// What the host's callbacks get back as their data.
struct SendClosure {
  const WebRequest& request;
  const std::function<void(const HttpReply&)>& on_reply;
};

HeaderMap ReadHeaders(const velmora::HostHeaderArray* list) {
  HeaderMap headers;
  if (!list || !list->headers) return headers;
  for (const auto& [name, value] : std::span(list->headers, list->count)) {
    if (name && value) headers[name] = value;
  }
  return headers;
}

void RequestCompletionCallback(velmora::HostHttpResponse* response) {
  if (!response || !response->client_data) return;
  const auto& closure = *static_cast<const SendClosure*>(response->client_data);
  host::Attempt([&] {
    closure.on_reply({response->status, ReadHeaders(response->headers), response->body,
                      closure.request.destination_file()});
  });
}

template <const ProgressProc& (WebRequest::*Progress)() const>
void ProgressCallback(std::uint32_t done, std::uint32_t total, void* data) {
  host::Attempt([&] { (static_cast<const SendClosure*>(data)->request.*Progress)()(done, total); });
}

// The value is empty for a request that needs none.
TokenResult GetAuthorizationValue(const WebRequest& request) {
  const AuthInfoPtr auth = request.GetAuthInfo();
  if (!auth) return {StorageResult::Success};

  const TokenResult token = auth->GetAccessToken(/*allow_refresh=*/true);
  const auto report = [](const char* text) {
    ReportToHarness(kWebRequestReport, "auth_header", text);
  };
  switch (token.result) {
    case StorageResult::Success:
      report("authorization value set");
      return {StorageResult::Success, "Bearer " + token.value};
    case StorageResult::Unauthorized:
      report("empty or unauthorized");
      HandleUnauthorized(request);
      return {StorageResult::Unauthorized};
    case StorageResult::EndpointGone:
      return {StorageResult::EndpointGone};
    default:
      report("general failure");
      return {StorageResult::Failure};
  }
}

template <class List, class Element>
List ListOf(const std::vector<Element>& elements) {
  return {static_cast<std::uint32_t>(elements.size()),
          elements.empty() ? nullptr : elements.data()};
}

}  // namespace

StorageResult IssueRequest(const WebRequest& request,
                           const std::function<void(const HttpReply&)>& on_reply) {
  if (request.GetUrl().empty()) return StorageResult::BadRequest;
  ReportToHarness(kWebRequestReport, "url", request.GetReportedUrl());

  const TokenResult authorization = GetAuthorizationValue(request);
  if (authorization.result != StorageResult::Success) return authorization.result;

  std::vector<velmora::HostHeader> headers;
  if (!authorization.value.empty())
    headers.push_back({"Authorization", authorization.value.c_str()});
  for (const auto& [name, value] : request.headers())
    headers.push_back({name.c_str(), value.c_str()});
  std::vector<const char*> wanted;
  for (const std::string& name : request.wanted_headers()) wanted.push_back(name.c_str());

  const auto header_list = ListOf<velmora::HostHeaderArray>(headers);
  const auto wanted_list = ListOf<velmora::HostHeaderNames>(wanted);
  SendClosure closure = {request, on_reply};
  const velmora::HostHttpRequest record = {
      .size = sizeof record,
      .method = request.GetMethod(),
      .url = request.GetUrl().c_str(),
      .headers = &header_list,
      .body = request.GetBodyStream().Release(),
      .completion = RequestCompletionCallback,
      .send_progress =
          request.send_progress() ? ProgressCallback<&WebRequest::send_progress> : nullptr,
      .receive_progress =
          request.receive_progress() ? ProgressCallback<&WebRequest::receive_progress> : nullptr,
      .client_data = &closure,
      .progress_data = &closure,
      .mode = kRequestMode,
      .wanted_headers = &wanted_list,
  };
  host::VelmViewUserInterface().ExecuteHttpRequest(&record);
  return StorageResult::Success;
}

void HandleUnauthorized(const WebRequest& request) {
  const AuthInfoPtr auth = request.GetAuthInfo();
  if (!auth) return;
  // A copy of an account's tokens, made for a token of another resource, is refused for that
  // resource alone: the account itself stays signed in.
  const StorageAccount* account = GetAccountManager().FindAccountByAuthInfo(auth);
  if (account && account->auth != auth) return;
  const std::string account_id = GetAccountManager().AccountKeyForAuthInfo(auth);
  if (const TPStorageBase* connector = FindStorage(auth->connector_key())) {
    connector->NotifyListeners(auth->connector_key(), account_id);
  }
}

}  // namespace cirrolink
