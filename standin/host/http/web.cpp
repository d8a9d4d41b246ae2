/*
 * Answers a module's HTTP requests, browser sign-ins and calls to open a page, through handlers
 * that the constructor binds to table slots. A request runs from Execute through the client to
 * Complete, which hands the reply to the module's completion callback as a host stream. A sign-in
 * is read from the module's cabinets, recorded, turned into a SignInRequest and run over the same
 * client, and its outcome goes back into a cabinet. The module's callbacks run under
 * Frames::Attempt, so that an error raised in one of them ends there.
 */
#include "standin/host/http/web.h"

#include <span>

#include "standin/http/sandbox_clients.h"

namespace standin {
namespace {

using velmora::HostCabinet;
using velmora::HostHttpRequest;
using Table = velmora::VelmViewUserInterfaceTable;

// The body that a module has handed over with a request, if any, which breaks off once the
// exchange is cancelled. Closes the stream.
class StreamBody final : public http::Body {
 public:
  StreamBody(Streams& streams, velmora::HostStream stream, std::function<bool()> cancelled)
      : streams_(streams), stream_(stream), cancelled_(std::move(cancelled)) {}
  StreamBody(const StreamBody&) = delete;
  StreamBody& operator=(const StreamBody&) = delete;

  // Execute makes a StreamBody for a request without a body too, and then the stream is null and
  // there is nothing to close. No error may leave a destructor, as that would end the program.
  ~StreamBody() override {
    try {
      if (stream_) streams_.Close(stream_);
    } catch (const HostError&) {
      // The module has closed it already, and that is on record as a misuse.
    }
  }

  // An empty optional stands for a body that broke off, whether by cancelling or by a stream
  // error, so a HostError from the stream does not reach the client.
  std::optional<std::size_t> Read(std::span<char> buffer) override try {
    if (cancelled_()) return std::nullopt;
    return streams_.Read(stream_, buffer);
  } catch (const HostError&) {
    return std::nullopt;
  }

 private:
  Streams& streams_;
  velmora::HostStream stream_;
  std::function<bool()> cancelled_;
};

// A name that comes twice keeps both values, as it would on the wire.
http::Headers HeadersOf(const velmora::HostHeaderArray* array) {
  http::Headers headers;
  if (!array) return headers;
  for (const auto& [name, value] : std::span(array->headers, array->count)) {
    if (!name || !value) throw HostError{velmora::kErrorBadArgument};
    // emplace leaves an existing entry as it is and returns it, so "a" and then "b" under one name
    // become "a, b".
    const auto [entry, is_new] = headers.emplace(name, value);
    if (!is_new) entry->second.append(", ").append(value);
  }
  return headers;
}

// They point into both arguments.
std::vector<velmora::HostHeader> WantedHeaders(const velmora::HostHeaderNames* wanted,
                                               const http::Headers& headers) {
  std::vector<velmora::HostHeader> found;
  if (!wanted) return found;
  for (const char* name : std::span(wanted->names, wanted->count)) {
    const auto header = headers.find(name);
    // A wanted name that the reply lacks is left out, so the module may get fewer headers than it
    // listed. The others keep the order of its list.
    if (header != headers.end()) found.push_back({name, header->second.c_str()});
  }
  return found;
}

// Its strings, but for those that are meant for the host itself.
http::Form ParametersOf(const Cabinet& cabinet) {
  http::Form form;
  for (const auto& [key, value] : cabinet.entries()) {
    // Values of other types, such as a boolean isPKCEWorkflow, drop out here. The loop below takes
    // out host keys that may be strings.
    if (const auto* text = value.As<std::string>()) form[key] = *text;
  }
  for (const char* key : {"isSharePointConnector", "removeSessionOnClose", "responseURL"}) {
    form.erase(key);
  }
  return form;
}

SignInRequest SignInRequestOf(const SignInCall& call) {
  const auto setting = [&](const char* key) {
    return call.configuration.Get<std::string>(key).value_or("");
  };
  // Each `== true` compares an optional, so an absent flag counts as false. The authorize cabinet
  // decides on the challenge and the token cabinet on the verifier, independently.
  SignInRequest request = {
      .authorize_url = setting("authorizeURL"),
      .token_url = setting("accesstokenURL"),
      .client_id = setting("client_id"),
      .client_secret = setting("client_secret"),
      .redirect_uri = setting("redirect_uri"),
      .authorize_parameters = ParametersOf(call.authorize),
      .token_parameters = ParametersOf(call.token),
      .send_challenge = call.authorize.Get<bool>("isPKCEWorkflow") == true,
      .send_verifier = call.token.Get<bool>("isPKCEWorkflow") == true,
  };
  // Without skipAuthStep, response_url stays unset, and RunSignIn relies on that. Once it is set,
  // even where responseURL is absent, a missing client id no longer leads to a refusal.
  if (call.authorize.Get<bool>("skipAuthStep") == true) {
    request.response_url = call.authorize.Get<std::string>("responseURL").value_or("");
  }
  return request;
}

}  // namespace

Web::Web(Runtime& runtime, Cabinets& cabinets, Streams& streams, Settings& settings,
         const Progress& progress)
    : frames_(runtime.frames),
      cabinets_(cabinets),
      streams_(streams),
      settings_(settings),
      progress_(progress) {
  runtime.Bind<&Table::ExecuteHttpRequest>(
      AnswersCode{},
      [this](const HostHttpRequest* request) {
        // The size is compared before any other field is read, since a struct of another size may
        // have its fields elsewhere.
        if (!request || request->size != sizeof *request) return velmora::kErrorBadArgument;
        return Execute(*request);
      },
      [this](const HostHttpRequest* request) {
        if (request && request->body) streams_.Close(request->body);
      });
  runtime.Bind<&Table::RunBrowserSignIn>(
      Answers{velmora::SignInResult::kFailed},
      [this](HostCabinet configuration, HostCabinet authorize, HostCabinet token,
             HostCabinet result) {
        // Recorded before it runs, so that sign_ins() also lists one that fails or is refused.
        // RunSignIn gets a reference into the vector, which holds only until another entry is
        // added.
        sign_ins_.push_back(
            {cabinets_.Read(configuration), cabinets_.Read(authorize), cabinets_.Read(token)});
        return RunSignIn(sign_ins_.back(), result);
      });
  // No page is opened: the address is noted for opened_urls(), and any address but null counts as
  // opened.
  runtime.Bind<&Table::OpenUrl>(Answers{false}, [this](const char* url, const char*) {
    if (url) opened_urls_.emplace_back(url);
    return url != nullptr;
  });
}

void Web::UseSandbox(http::Handler transport) {
  SetTransport(std::move(transport));
  uses_sandbox_ = true;
  for (const auto& [key, value] : sandbox::kSettings) {
    const std::string name = std::string("Cirrolink/") + key;
    if (!settings_.preferences.Has(name)) settings_.preferences.Put(name, std::string(value));
  }
}

velmora::ErrorCode Web::Execute(const HostHttpRequest& request) {
  // Only a request with a progress callback can be cancelled. For any other, `cancelled` answers
  // false whatever the display says.
  const bool shown = request.send_progress || request.receive_progress;
  const std::function<bool()> cancelled = [this, shown] { return shown && progress_.cancelled(); };
  // Made ahead of the checks below, so that every way out from here on, by return or by throw,
  // closes the stream that the module handed over.
  StreamBody body(streams_, request.body, cancelled);
  if (!request.method || !request.url) return velmora::kErrorBadArgument;
  if (cancelled()) return velmora::kErrorGeneral;
  const auto reply = client_.Send(
      {request.method, request.url, HeadersOf(request.headers), request.body ? &body : nullptr},
      {.follow_redirects = follow_redirects,
       .on_sent = Reporter(request.send_progress, request.progress_data),
       .on_received = Reporter(request.receive_progress, request.progress_data)});
  // The display may be cancelled while Send runs, so a reply that did arrive is dropped in that
  // case.
  return reply && !cancelled() ? Complete(request, *reply, cancelled) : velmora::kErrorGeneral;
}

velmora::ErrorCode Web::Complete(const HostHttpRequest& request, const http::Reply& reply,
                                 const std::function<bool()>& cancelled) {
  if (!request.completion) return velmora::kNoError;
  const auto wanted = WantedHeaders(request.wanted_headers, reply.headers);
  const velmora::HostHeaderArray headers = {static_cast<std::uint32_t>(wanted.size()),
                                            wanted.empty() ? nullptr : wanted.data()};
  // The module draws the reply's body through this stream. The lambda refers to `reply` and
  // `cancelled`, so the stream has to be closed before Complete returns. Cancelling and a broken
  // body look the same to the reader: both raise kFileErrorIo.
  const velmora::HostStream body = streams_.Open([&](std::span<char> buffer) {
    if (cancelled()) throw HostError{velmora::kFileErrorIo};
    if (const auto count = reply.body->Read(buffer)) return *count;
    throw HostError{velmora::kFileErrorIo};
  });
  velmora::HostHttpResponse response = {.status = reply.status,
                                        .headers = &headers,
                                        .body = body,
                                        .client_data = request.client_data};
  // Attempt returns the error that the callback raised instead of passing it on, so the stream is
  // closed in that case too.
  const velmora::ErrorCode error = frames_.Attempt([&] { request.completion(&response); });
  streams_.Close(body);
  return error;
}

SendOptions::Progress Web::Reporter(velmora::HttpProgressProc report, void* data) {
  if (!report) return nullptr;
  return [this, report, data](std::uint64_t done, std::uint64_t total) {
    // The result is dropped, so an error raised by the progress callback does not stop the
    // transfer.
    frames_.Attempt(
        [&] { report(static_cast<std::uint32_t>(done), static_cast<std::uint32_t>(total), data); });
  };
}

velmora::SignInResult Web::RunSignIn(const SignInCall& call, HostCabinet result) {
  const SignInRequest request = SignInRequestOf(call);
  // No service shows a page for it, and a person could only be sent to one that says so.
  refused_sign_in_without_client_ = request.client_id.empty() && !request.response_url;
  const SignInOutcome outcome =
      refused_sign_in_without_client_ ? SignInOutcome{} : SignIn(request, client_, browser);
  // The result cabinet is written after a refusal or a failure as well, with whatever the outcome
  // holds.
  Cabinet values;
  for (const auto& [key, value] : outcome.values) values.Put(key, value);
  if (outcome.response_code) values.Put("responsecode", *outcome.response_code);
  cabinets_.Write(result, values);
  return outcome.result;
}

}  // namespace standin
