#include "tests/scenarios/services_connector.h"

#include <algorithm>
#include <stdexcept>

#include "standin/services/microsoft/microsoft.h"
#include "tests/support/built_module.h"
#include "tests/support/loopback_tls.h"

namespace cirrolink::scenarios {
ServicesConnector::ServicesConnector(const std::filesystem::path& folder, std::string key,
                                     Transport transport)
    : key_(std::move(key)), transport_(transport), services_(folder / "contents") {
  if (transport_ == Transport::kTls) {
    tls_ = MakeLoopbackTls(
        [this](const standin::http::Request& request) { return services_.Handle(request); });
  }
}

ServicesConnector::~ServicesConnector() = default;

void ServicesConnector::Start(standin::Host& host) {
  host.Load(BuiltModuleFile());
  if (tls_) {
    host.web().UseSandbox(tls_->Transport());
  } else {
    host.web().UseSandbox(
        [this](const standin::http::Request& request) { return services_.Handle(request); });
  }
  host.Initialise();
}

std::string ServicesConnector::AddAccount(standin::Host& host, int user) {
  services_.OAuth(key_).SignInAs(users().at(static_cast<std::size_t>(user)));
  const auto id = host.accounts().Add(key_, SignInParameters());
  if (!id) throw std::runtime_error("the sign-in to " + key_ + " failed");
  return *id;
}

std::vector<standin::User> ServicesConnector::users() const {
  return {{"ada-0001", "Ada Lovelace", "ada@example.com"},
          {"alan-0002", "Alan Turing", "alan@example.com"}};
}

bool ServicesConnector::Inject(Fault fault) {
  switch (fault) {
    case Fault::kExpiringToken:
    case Fault::kUnauthorized:
      services_.OAuth(key_).ExpireTokens();
      return true;
    case Fault::kGrantRevoked:
      services_.OAuth(key_).RevokeTokens();
      return true;
    case Fault::kNoConnection:
      services_.SetOffline();
      return true;
    case Fault::kDriveFull:
      tree().SetQuota(tree().used());
      return true;
    case Fault::kShortDownloads:
      services_.Inject(standin::Requests("GET"), standin::fault::CutShort());
      return true;
    case Fault::kEndlessListing:
      services_.SetEndlessListings();
      return true;
    case Fault::kForeignNextLink:
      services_.SetNextLinkHost(kForeignHost);
      return true;
  }
  return false;
}

bool ServicesConnector::InjectAt(int n, RequestFault fault) {
  switch (fault) {
    case RequestFault::kNoConnection:
      services_.InjectAt(n, standin::fault::NoConnection());
      return true;
    case RequestFault::kServerError:
      services_.InjectAt(n, standin::fault::Status(500));
      return true;
    case RequestFault::kUnauthorized:
      services_.InjectAt(n, standin::fault::Status(401));
      return true;
    case RequestFault::kBrokenOff:
      services_.InjectAt(n, standin::fault::BreakOff());
      return true;
    case RequestFault::kGarbled:
      services_.InjectAt(n, standin::fault::Garble());
      return true;
  }
  return false;
}

std::vector<std::string> ServicesConnector::requests() const {
  std::vector<std::string> requests;
  for (const standin::LoggedRequest& request : services_.Log()) {
    requests.push_back(request.method + " " + request.url.substr(0, request.url.find('?')));
  }
  return requests;
}

void ServicesConnector::ClearFaults() {
  services_.ClearFaults();
  tree().SetQuota(std::nullopt);
}

int ServicesConnector::tokens_abroad() const {
  const std::string origin = std::string("https://") + kForeignHost + "/";
  return static_cast<int>(std::ranges::count_if(services_.Log(), [&](const auto& request) {
    return request.url.starts_with(origin) && request.headers.contains("Authorization");
  }));
}

bool ServicesConnector::BeforeNextDownload(std::function<void()> change) {
  // Google Drive's downloads ask for the media; the others' address the content, and are sent on
  // from there.
  const bool is_google = key_ == "googleDrive";
  services_.Inject(standin::Requests("GET", is_google ? "alt=media" : "/content"),
                   standin::fault::Before(std::move(change)), 1);
  return true;
}

bool ServicesConnector::StateSize(std::string_view path, std::int64_t size) {
  auto& microsoft = services_.Get<standin::microsoft::Microsoft>();
  standin::microsoft::Drive* drive = key_ == "onedrive"           ? &microsoft.PersonalDrive()
                                     : key_ == "onedrivebusiness" ? &microsoft.BusinessDrive()
                                     : key_ == "sharepoint"       ? &microsoft.Library()
                                                                  : nullptr;
  if (drive) drive->StateSize(path, size);
  return drive != nullptr;
}

int ServicesConnector::refresh_count() { return services_.OAuth(key_).refresh_count(); }

}  // namespace cirrolink::scenarios
