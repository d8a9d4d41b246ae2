#include "tests/scenarios/services_connector.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "standin/services/faults.h"
#include "standin/services/microsoft/microsoft.h"
#include "standin/services/text.h"
#include "tests/support/built_module.h"
#include "tests/support/loopback_tls.h"

namespace cirrolink::scenarios {
namespace {

// Only the POST that opens a session matches; the chunks that follow are PUT requests to the
// session's own address.
bool OpensASession(const standin::http::Request& request) {
  return request.method == "POST" &&
         (request.url.find("/createUploadSession") != std::string::npos ||
          request.url.find("/upload.createSession") != std::string::npos);
}

}  // namespace

ServicesConnector::ServicesConnector(const std::filesystem::path& folder, std::string key,
                                     Transport transport)
    : key_(std::move(key)), transport_(transport), services_(folder / "contents") {
  if (transport_ == Transport::kTls) {
    // The handler keeps `this` and reads services_, which is declared before tls_ and so is
    // destroyed after it.
    tls_ = MakeLoopbackTls(
        [this](const standin::http::Request& request) { return services_.Handle(request); });
  }
}

// Defined here because the header only declares LoopbackTls, and the unique_ptr needs the whole
// type to delete it.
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
  // The service must know who is signing in before Add starts the sign-in. An index outside
  // users() throws from at().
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
  // There is no default case, so a compiler can warn of a fault left out; the return after the
  // switch serves only values outside the enumeration.
  switch (fault) {
    case Fault::kExpiringToken:
    // Both faults look the same to the service; what sets kExpiringToken apart is what the suite
    // does to the module's stored token.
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
      // The limit is what the drive holds at this moment: with 500 bytes used, the quota becomes
      // 500.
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
    case Fault::kSessionReplyLost:
      if (!IsMicrosoft()) return false;
      services_.Inject(OpensASession, standin::fault::BreakOff(), 1);
      return true;
    case Fault::kSessionConditionRefused:
      if (!IsMicrosoft()) return false;
      services_.Get<standin::microsoft::Microsoft>().RefuseSessionConditions();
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
    // The query is dropped, so "/items?top=3" is listed as "/items". Without a '?', find gives
    // npos and substr keeps the whole address.
    requests.push_back(request.method + " " + request.url.substr(0, request.url.find('?')));
  }
  return requests;
}

bool ServicesConnector::LoseUploadReply(std::function<void()> then) {
  // A simple upload of Microsoft's, the last chunk of one of its sessions, Box's upload, or
  // Google's multipart upload.
  const auto stores_content = [](const standin::http::Request& request) {
    const auto has = [&](std::string_view part) {
      return request.url.find(part) != std::string::npos;
    };
    const auto range =
        standin::ContentRange::Parse(standin::ValueOf(request.headers, "Content-Range"));
    // The range's last byte is inclusive: bytes 20 to 24 of 25 end the content, as 24 + 1 is 25.
    const bool is_last_chunk = range && range->last + 1 == range->total;
    // Downloads use addresses with "/content" too, so GET is ruled out first.
    return request.method != "GET" && (has("/content") || has("uploadType=multipart") ||
                                       (has("/uploadSession?") && is_last_chunk));
  };
  services_.Inject(
      stores_content,
      [then = std::move(then)](const standin::http::Request& request,
                               const standin::http::Handler& serve) {
        // BreakOff serves the request before it spoils the reply, so `then` finds the content
        // already stored. An empty `then` is allowed.
        auto reply = standin::fault::BreakOff()(request, serve);
        if (then) then();
        return reply;
      },
      1);
  return true;
}

// Walks the same log in the same order as requests(), so equal indexes speak of the same request.
std::vector<bool> ServicesConnector::RequestsCarrying(std::string_view text) const {
  std::vector<bool> carrying;
  for (const standin::LoggedRequest& request : services_.Log()) {
    carrying.push_back(request.body.find(text) != std::string::npos);
  }
  return carrying;
}

void ServicesConnector::ClearFaults() {
  services_.ClearFaults();
  // The quota of kDriveFull lives in the tree and not among the services' faults, so it has to be
  // lifted separately.
  tree().SetQuota(std::nullopt);
}

int ServicesConnector::tokens_abroad() const {
  // The closing slash keeps a longer host name that merely begins alike from being counted.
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

bool ServicesConnector::DuringNextUpload(UploadMoment moment, std::function<void()> change) {
  if (!IsMicrosoft()) return false;
  // A simple upload carries the content whole; a session's chunks go to its address, each with its
  // range, all but the last of one length.
  const auto is_simple = [](const standin::http::Request& request) {
    return request.method == "PUT" && request.url.find("/content") != std::string::npos;
  };
  const auto chunk_range = [](const standin::http::Request& request) {
    return request.method == "PUT" && request.url.find("/uploadSession?") != std::string::npos
               ? standin::ContentRange::Parse(standin::ValueOf(request.headers, "Content-Range"))
               : std::nullopt;
  };
  if (moment == UploadMoment::kSessionOpens) {
    services_.Inject(OpensASession, standin::fault::Before(std::move(change)), 1);
    return true;
  }
  if (moment != UploadMoment::kLastPartStarts) {
    // Whether the chunk carries the byte of the moment.
    const auto carries = [moment](const standin::ContentRange& range) {
      // For 25 bytes in chunks of 10, the moments pick byte 0 in the first chunk, byte 12 in the
      // second and byte 24 in the third.
      const std::int64_t byte = moment == UploadMoment::kContentStarts ? 0
                                : moment == UploadMoment::kMidway      ? range.total / 2
                                                                       : range.total - 1;
      return range.first <= byte && byte <= range.last;
    };
    // The helpers are captured by copy, since the rule runs after this method has returned. A
    // simple upload holds every byte, so it matches at all three moments.
    services_.Inject(
        [=](const standin::http::Request& request) {
          const auto range = chunk_range(request);
          return range ? carries(*range) : is_simple(request);
        },
        standin::fault::Before(std::move(change)), 1);
    return true;
  }
  services_.Inject(
      [=](const standin::http::Request& request) {
        const auto range = chunk_range(request);
        if (!range) return is_simple(request);
        const std::int64_t left = range->total - (range->last + 1);
        // Finds the chunk before the last: what is left must fit in one more chunk. For 25 bytes
        // in tens, 0 to 9 leaves 15, too much; 10 to 19 leaves 5 and matches; the last chunk
        // leaves 0 and does not.
        return left > 0 && left <= range->length();
      },
      [=, change = std::move(change)](const standin::http::Request& request,
                                      const standin::http::Handler& serve) {
        // A whole upload is itself the last part, so the change goes before it. A chunk is served
        // first, and its reply is held back until the change has run, so the other save lands
        // between this chunk's storing and its answer.
        const bool is_chunk = chunk_range(request).has_value();
        if (!is_chunk) change();
        std::optional<standin::http::Reply> reply = serve(request);
        if (is_chunk) change();
        return reply;
      },
      1);
  return true;
}

bool ServicesConnector::StateSize(std::string_view path, std::int64_t size) {
  auto& microsoft = services_.Get<standin::microsoft::Microsoft>();
  // The key picks which of Microsoft's drives is told the size; for another key nothing is changed
  // and the answer is false.
  standin::microsoft::Drive* drive = key_ == "onedrive"           ? &microsoft.PersonalDrive()
                                     : key_ == "onedrivebusiness" ? &microsoft.BusinessDrive()
                                     : key_ == "sharepoint"       ? &microsoft.Library()
                                                                  : nullptr;
  if (drive) drive->StateSize(path, size);
  return drive != nullptr;
}

bool ServicesConnector::IsMicrosoft() const {
  return key_ == "onedrive" || key_ == "onedrivebusiness" || key_ == "sharepoint";
}

int ServicesConnector::refresh_count() { return services_.OAuth(key_).refresh_count(); }

}  // namespace cirrolink::scenarios
