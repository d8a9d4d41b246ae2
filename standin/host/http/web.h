// The host's way to the network: the HTTP service, the sign-in and the pages that it shows.

#pragma once

#include <string>
#include <vector>

#include "standin/host/application/progress.h"
#include "standin/host/application/settings.h"
#include "standin/host/files/streams.h"
#include "standin/host/http/http_client.h"
#include "standin/host/http/sign_in.h"
#include "standin/host/runtime/runtime.h"
#include "standin/host/values/cabinets.h"

namespace standin {

// What a module passed to one "RunBrowserSignIn".
struct SignInCall {
  Cabinet configuration;
  Cabinet authorize;
  Cabinet token;
};

// A request that HttpClient finds fault with makes "ExecuteHttpRequest" answer an error, without a
// call of the completion callback. So does one that reports its progress, which is what the
// progress display shows, once the display is cancelled: it is broken off, or not begun.
class Web {
 public:
  Web(Runtime& runtime, Cabinets& cabinets, Streams& streams, Settings& settings,
      const Progress& progress);

  // Until one of these is called there is no connection.
  void SetTransport(http::Handler transport) { client_.SetTransport(std::move(transport)); }
  // For a transport that leads to the stand-in services, directly or through a sandbox. Also offers
  // their OAuth clients as preferences, where none is set yet.
  void UseSandbox(http::Handler transport);

  bool follow_redirects = true;
  // Empty at first, which suits the stand-in services. A user who closes the window:
  //   web.browser = [](const std::string&) { return std::nullopt; };
  Browser browser;

  // Oldest first. The requests include those of the sign-in.
  std::vector<SentRequest>& requests() { return client_.requests(); }
  const std::vector<SignInCall>& sign_ins() const { return sign_ins_; }
  const std::vector<std::string>& opened_urls() const { return opened_urls_; }
  // See HttpClient.
  const std::string& unreached_host() const { return client_.unreached_host(); }
  bool uses_sandbox() const { return uses_sandbox_; }
  // Whether a sign-in was refused before its page was shown, since it named no client: the
  // application's id, which a preference gives, was missing.
  bool refused_sign_in_without_client() const { return refused_sign_in_without_client_; }

 private:
  velmora::ErrorCode Execute(const velmora::HostHttpRequest& request);
  velmora::ErrorCode Complete(const velmora::HostHttpRequest& request, const http::Reply& reply,
                              const std::function<bool()>& cancelled);
  SendOptions::Progress Reporter(velmora::HttpProgressProc report, void* data);
  velmora::SignInResult RunSignIn(const SignInCall& call, velmora::HostCabinet result);

  Frames& frames_;
  Cabinets& cabinets_;
  Streams& streams_;
  Settings& settings_;
  const Progress& progress_;
  HttpClient client_;
  std::vector<SignInCall> sign_ins_;
  std::vector<std::string> opened_urls_;
  bool refused_sign_in_without_client_ = false;
  bool uses_sandbox_ = false;
};

}  // namespace standin
