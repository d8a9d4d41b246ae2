/*
 * Tests two of the host's web functions as a plug-in calls them, through the user interface table:
 * the plain HTTP request and the browser sign-in. A transport set in the host's Web object answers
 * in place of a server. HttpServiceTest copies what the completion callback receives and
 * SignInTest copies the result cabinet, so the tests compare plain values after the call. They
 * read the completion straight away, so it has to run before ExecuteHttpRequest returns.
 */
#include "standin/services/oauth_server.h"
#include "tests/support/host_test.h"

namespace standin {
namespace {

using testing::ElementsAre;
using testing::Pair;
using velmora::SignInResult;

class WebTest : public cirrolink::HostTest {
 protected:
  Web& web() { return host().web(); }
  const velmora::VelmViewUserInterfaceTable& table() {
    return host().runtime().table<velmora::VelmViewUserInterfaceTable>();
  }
};

struct Completion {
  // Stays 0 as long as no completion was called.
  int status = 0;
  std::map<std::string, std::string> headers;
  std::optional<std::string> body;
};

class HttpServiceTest : public WebTest {
 protected:
  velmora::ErrorCode Put(Streams::Reader body, bool reports_progress = false) {
    const char* const names[] = {"LOCATION", "Absent"};
    const velmora::HostHeaderNames wanted = {2, names};
    const velmora::HostHttpRequest request = {
        .size = sizeof request,
        .method = "PUT",
        .url = "https://a.test/",
        .body = host().streams().Open(std::move(body)),
        .completion =
            [](velmora::HostHttpResponse* response) {
              // A function pointer carries no capture, so the fixture travels as client_data. It
              // must be passed as an HttpServiceTest pointer for this cast to be right.
              static_cast<HttpServiceTest*>(response->client_data)->Complete(*response);
            },
        .send_progress = reports_progress ? +[](std::uint32_t, std::uint32_t, void*) {} : nullptr,
        .client_data = this,
        .wanted_headers = &wanted};
    return table().ExecuteHttpRequest(&request);
  }

  void Complete(const velmora::HostHttpResponse& response) {
    // The assignment also clears the headers and the body of an earlier call.
    completion_ = {.status = response.status};
    for (const auto& header : std::span(response.headers->headers, response.headers->count)) {
      completion_.headers[header.name] = header.value;
    }
    completion_.body = host().streams().ReadAll(response.body);
  }

  static std::size_t Nothing(std::span<char>) { return 0; }

  Completion completion_;
};

// The fixture also finds any stream that is left open.
TEST_F(HttpServiceTest, HandsOverWantedHeadersAndNeverAShortenedBody) {
  // Names match whatever their case and come back as the caller spelt them. The ETag was not asked
  // for and is dropped, and the wanted Absent is left out rather than given empty.
  http::Headers headers = {{"location", "there"}, {"ETag", "1"}};
  web().SetTransport([&](const auto&) { return http::Reply{201, headers, http::MakeBody("abc")}; });
  EXPECT_EQ(Put(Nothing), velmora::kNoError);
  EXPECT_EQ(completion_.status, 201);
  EXPECT_THAT(completion_.headers, ElementsAre(Pair("LOCATION", "there")));
  EXPECT_EQ(completion_.body, "abc");

  // The transport reads headers by reference, so the next reply announces four bytes and brings
  // three.
  headers["Content-Length"] = "4";
  EXPECT_EQ(Put(Nothing), velmora::kFileErrorIo);
  EXPECT_EQ(completion_.body, std::nullopt);
}

TEST_F(HttpServiceTest, AnUnreadableBodyOrAFaultAbandonsTheRequest) {
  web().SetTransport([](const auto&) { return http::Reply{200}; });
  EXPECT_NE(Put([](auto) -> std::size_t { throw HostError{velmora::kFileErrorIo}; }), 0);
  host().faults().Fail("ExecuteHttpRequest");
  EXPECT_NE(Put(Nothing), 0);
  // Neither call reached the completion, which would have stored the transport's 200.
  EXPECT_EQ(completion_.status, 0);
}

// A cancel of the progress display breaks off what the display shows, the exchanges that report
// their progress, whether under way or begun later; the others go on.
TEST_F(HttpServiceTest, ACancelledProgressBreaksOffTheExchangesThatItShows) {
  bool cancels = false;
  web().SetTransport([&](const http::Request& request) {
    // The cancel falls after the exchange has begun and before its body is read, so the read is
    // what fails.
    if (cancels) host().progress().Cancel();
    if (!request.body->ReadAll()) return std::optional<http::Reply>();
    return std::optional<http::Reply>(http::Reply{200});
  });
  EXPECT_EQ(Put(Nothing, true), velmora::kNoError);
  cancels = true;
  EXPECT_NE(Put(Nothing, true), velmora::kNoError);
  // The transport no longer cancels, but the display stays cancelled, and the next exchange with
  // progress fails as well.
  cancels = false;
  EXPECT_NE(Put(Nothing, true), velmora::kNoError);
  // Otherwise the 200 of the first call could pass for that of the last.
  completion_ = {};
  EXPECT_EQ(Put(Nothing), velmora::kNoError);
  EXPECT_EQ(completion_.status, 200);
}

class SignInTest : public WebTest {
 protected:
  static constexpr char kRedirectUri[] = "app.oauth2://login/?";

  SignInTest() {
    web().SetTransport([this](const http::Request& request) -> std::optional<http::Reply> {
      const http::Url url = http::Url::Parse(request.url).value();
      // The path is checked on every request, so a test can cut off one step and let the other
      // through. What is neither unreachable nor /authorize counts as the token exchange.
      if (url.path == unreachable_) return std::nullopt;
      if (url.path == "/authorize") return oauth_.Authorize(*http::DecodeForm(url.query));
      const auto outcome = oauth_.Exchange(*http::DecodeForm(*request.body->ReadAll()));
      const auto* tokens = std::get_if<Tokens>(&outcome);
      if (!tokens) return http::Reply{400, {}, http::MakeBody("refused")};
      return http::Reply{
          200,
          {},
          http::MakeBody(R"({"expires_in":60,"access_token":")" + tokens->access_token + "\"}")};
    });
  }

  SignInResult SignIn() {
    const ScopedCabinet configuration(host().cabinets(),
                                      {{"client_id", "id"},
                                       {"client_secret", ""},
                                       {"authorizeURL", "https://a.test/authorize?x=1"},
                                       {"accesstokenURL", "https://a.test/token"},
                                       {"redirect_uri", kRedirectUri}});
    const ScopedCabinet authorize(host().cabinets(), authorize_);
    const ScopedCabinet token(host().cabinets(), token_);
    const ScopedCabinet result(host().cabinets());
    const SignInResult code =
        table().RunBrowserSignIn(configuration.get(), authorize.get(), token.get(), result.get());
    // Copied while the scoped cabinet still exists; it ends with this function.
    result_ = result.value();
    return code;
  }

  OAuthServer oauth_{{.clients = {{"id", "", {kRedirectUri}}}}};
  std::string unreachable_;
  Cabinet authorize_ = {{"response_type", "code"},
                        {"state", "s t"},
                        {"isPKCEWorkflow", true},
                        {"code_challenge", ""},
                        {"code_challenge_method", "S256"}};
  Cabinet token_ = {
      {"grant_type", "authorization_code"}, {"isPKCEWorkflow", true}, {"code_verifier", ""}};
  Cabinet result_;
};

TEST_F(SignInTest, ExchangesACodeWithPkce) {
  ASSERT_EQ(SignIn(), SignInResult::kTokensReceived);
  EXPECT_EQ(result_.Get<std::string>("access_token"), oauth_.issued_tokens().at(0));
  EXPECT_EQ(result_.Get<std::string>("expires_in"), "60");

  // The flag goes from the exchange alone: the code was still requested with PKCE, so the server
  // refuses it, and the transport's 400 ends up in the result.
  token_.Remove("isPKCEWorkflow");
  EXPECT_EQ(SignIn(), SignInResult::kExchangeFailed);
  EXPECT_EQ(result_, (Cabinet{{"responsebody", "refused"}, {"responsecode", 400}}));
}

TEST_F(SignInTest, TakesAGivenRedirectOnlyWithTheRightState) {
  token_ = {{"grant_type", "authorization_code"}};
  authorize_.Put("skipAuthStep", true);
  for (const auto& [state, expected] : {std::pair("forged", SignInResult::kFailed),
                                        std::pair("s t", SignInResult::kTokensReceived)}) {
    // The approval comes straight from the server object, past the host's web, so the single
    // request counted below is the token exchange of the second round; the forged state is
    // rejected before any.
    const http::Reply approval = oauth_.Authorize({{"client_id", "id"},
                                                   {"redirect_uri", kRedirectUri},
                                                   {"response_type", "code"},
                                                   {"state", state}});
    authorize_.Put("responseURL", approval.headers.at("Location"));
    EXPECT_EQ(SignIn(), expected);
  }
  EXPECT_EQ(web().requests().size(), 1u);
}

TEST_F(SignInTest, TellsItsFailuresApart) {
  unreachable_ = "/authorize";
  EXPECT_EQ(SignIn(), SignInResult::kOffline);
  unreachable_ = "/token";
  EXPECT_EQ(SignIn(), SignInResult::kUnreachable);
  // The token address is still unreachable, but a denial ends the sign-in before the exchange.
  oauth_.Deny();
  EXPECT_EQ(SignIn(), SignInResult::kOAuthError);
  EXPECT_EQ(result_.Get<std::string>("error"), "access_denied");
  web().browser = [](const std::string&) { return std::nullopt; };
  EXPECT_EQ(SignIn(), SignInResult::kWindowClosed);
}

}  // namespace
}  // namespace standin
