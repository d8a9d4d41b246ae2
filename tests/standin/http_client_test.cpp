/*
 * Runs the tests twice, once with a handler as the client's own transport and once with that
 * handler behind a TLS sandbox. The handler stores a request in received_ when its body can be
 * read to the end, and then lets answer_ make the reply. Tests set answer_ before they send, then
 * compare what the client was given with what reached the handler and what came back. Faulty
 * bodies on either side show how a broken transfer is reported.
 */
#include "standin/host/http/http_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/tls_sandbox.h"
#include "velmora/http.h"

namespace standin {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

// Gives its bytes, and then breaks off.
class BrokenBody final : public http::Body {
 public:
  explicit BrokenBody(std::string bytes) : bytes_(http::MakeBody(std::move(bytes))) {}
  // Turns the 0 that marks the end into nullopt, so ReadAll fails after the last byte. With empty
  // bytes the very first read fails.
  std::optional<std::size_t> Read(std::span<char> buffer) override {
    const auto count = bytes_->Read(buffer);
    return count == 0u ? std::nullopt : count;
  }

 private:
  std::unique_ptr<http::Body> bytes_;
};

std::unique_ptr<http::Body> MakeBody(const std::string& bytes, bool breaks) {
  return breaks ? std::make_unique<BrokenBody>(bytes) : http::MakeBody(bytes);
}

// Null leaves the header out, whereas "0" would announce an empty body.
http::Headers LengthHeader(const char* length) {
  return length ? http::Headers{{"Content-Length", length}} : http::Headers{};
}

struct Received {
  std::string url;
  http::Headers headers;
  std::string body;
};

class HttpClientTest : public testing::TestWithParam<std::string> {
 protected:
  HttpClientTest() {
    http::Handler transport = [this](const http::Request& request) -> std::optional<http::Reply> {
      const auto body = request.body ? request.body->ReadAll() : "";
      // A body that fails midway leaves here, before anything is recorded. A null body counts as
      // an empty one.
      if (!body) return std::nullopt;
      received_.push_back({request.url, request.headers, *body});
      return answer_(received_.back());
    };
    if (GetParam() == "Tls") transport = sandbox_.emplace(transport).Transport();
    client_.SetTransport(transport);
  }

  // The value() call throws if the client refuses the request, so this suits only requests that
  // get a reply, even one of kHttpNoConnection.
  http::Reply Get(const std::string& url, const SendOptions& options = {}) {
    return client_.Send({"GET", url, {{"Authorization", "Bearer t"}}}, options).value();
  }

  std::function<std::optional<http::Reply>(const Received&)> answer_ = [](const Received& request) {
    return http::Reply{200, {}, http::MakeBody(request.body)};
  };
  std::vector<Received> received_;  // Those that arrived whole.
  // Members are destroyed in reverse order: the client goes first, then the sandbox, and only then
  // received_ and answer_, which the handler uses.
  std::optional<cirrolink::TlsSandbox> sandbox_;
  HttpClient client_;
};

const std::string kTransports[] = {"Direct", "Tls"};
INSTANTIATE_TEST_SUITE_P(Transports, HttpClientTest, testing::ValuesIn(kTransports),
                         [](const auto& test) { return test.param; });

TEST_P(HttpClientTest, MessagesArriveAsTheyWereSent) {
  // 251 is prime, so the pattern never lines up with blocks of a power of two, and a lost or
  // swapped block shows. The odd size leaves a partial block at the end.
  std::string bytes(3'000'001, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
  // Dot segments, escapes, "+" and the repeated "q" must all arrive untouched.
  const std::string url = "https://a.b.files.1drv.com/x/../a%20b%2F%0A+:/c?q=%26+1&q=2";
  http::Headers headers = {{"Accept-Encoding", "gzip"},
                           {"Content-Type", "multipart/form-data; boundary=\"b\""},
                           {"Range", "bytes=1-2"}};
  answer_ = [](const Received& request) {
    http::Reply reply{201, {{"Content-Type", "application/json"}}, http::MakeBody(request.body)};
    if (request.headers.contains("Content-Length")) reply.headers["Content-Length"] = "3000001";
    return reply;
  };

  for (const bool announced : {false, true}) {
    if (announced) headers["Content-Length"] = "3000001";
    std::pair<std::uint64_t, std::uint64_t> sent, received;
    // The temporary body lives until the end of this full expression, so the raw pointer is valid
    // throughout Send.
    const auto reply = client_.Send(
        {"PUT", url, headers, http::MakeBody(bytes).get()},
        {.on_sent = [&](auto done, auto total) { sent = std::pair(done, total); },
         .on_received = [&](auto done, auto total) { received = std::pair(done, total); }});

    ASSERT_EQ(reply.value().status, 201);
    EXPECT_EQ(reply->headers.at("content-type"), "application/json");
    EXPECT_TRUE(reply->body->ReadAll() == bytes);
    EXPECT_EQ(received_.back().url, url);
    EXPECT_EQ(received_.back().headers, headers);
    // The last progress call reports all 3000001 bytes. Its total is 0 when no Content-Length
    // announced one.
    EXPECT_THAT(sent, Pair(bytes.size(), announced ? bytes.size() : 0));
    EXPECT_EQ(received, sent);
  }
}

TEST_P(HttpClientTest, AnEmptyPostHasALengthAndAnEmptyReplyHasABody) {
  answer_ = [](const Received&) { return http::Reply{204}; };
  const auto reply = client_.Send({"POST", "https://a.test/", {{"removeRedirectURLHeaders", "0"}}});
  EXPECT_EQ(reply.value().body->ReadAll(), "");
  // The exact match also shows that "removeRedirectURLHeaders" was not sent on.
  EXPECT_THAT(received_.at(0).headers, ElementsAre(Pair("Content-Length", "0")));
}

TEST_P(HttpClientTest, AuthorizationNeverFollowsARedirectToAnotherOrigin) {
  // Relative targets resolve against the current address: "3" seen from /d/2 becomes /d/3. The
  // chain then leaves for b.test and returns to a.test/5, which has no entry and so answers 200.
  const std::map<std::string, std::string> redirects = {
      {"https://a.test/1", "/d/2"},
      {"https://a.test/d/2", "3"},
      {"https://a.test/d/3", "https://b.test/4"},
      {"https://b.test/4", "https://a.test/5"},
  };
  answer_ = [&](const Received& request) {
    if (!redirects.contains(request.url)) return http::Reply{200};
    return http::Reply{302, {{"Location", redirects.at(request.url)}}};
  };

  EXPECT_EQ(Get("https://a.test/1").status, 200);
  std::vector<bool> authorized;
  for (const Received& request : received_) {
    authorized.push_back(request.headers.contains("Authorization"));
  }
  // The header is dropped at b.test and stays dropped, even back at the first origin.
  EXPECT_THAT(authorized, ElementsAre(true, true, true, false, false));
  EXPECT_EQ(client_.requests().size(), 5u);
}

TEST_P(HttpClientTest, OnlyAGetFollowsRedirectsAndNeverA308OrALoop) {
  int status = 302;
  answer_ = [&](const Received&) { return http::Reply{status, {{"Location", "/again"}}}; };
  // "/again" redirects to itself, so the client gives up and reports no connection.
  EXPECT_EQ(Get("https://a.test/").status, velmora::kHttpNoConnection);
  EXPECT_EQ(Get("https://a.test/", {.follow_redirects = false}).status, 302);
  EXPECT_EQ(client_.Send({"POST", "https://a.test/"}).value().status, 302);
  status = 308;
  EXPECT_EQ(Get("https://a.test/").status, 308);
}

TEST_P(HttpClientTest, ARequestWithoutAReplyIsNoConnectionAndIsNotSentAgain) {
  Get("https://a.test/").body->ReadAll();  // Leaves a connection to reuse.
  answer_ = [](const Received&) { return std::nullopt; };
  const http::Reply reply = Get("https://a.test/");
  EXPECT_EQ(reply.status, velmora::kHttpNoConnection);
  EXPECT_EQ(reply.body->ReadAll(), "");
  // One for each Get. A silent retry on the reused connection would make three.
  EXPECT_EQ(received_.size(), 2u);
}

struct BadBody {
  std::string bytes;
  bool breaks;
  const char* length;
};

TEST_P(HttpClientTest, AReplyThatBreaksOffIsAReadError) {
  // The last case ends normally, but after 3 of the 9 announced bytes, which must fail just like a
  // break.
  for (const BadBody& bad : {BadBody{"abc", true, nullptr}, BadBody{"", true, nullptr},
                             BadBody{"abc", true, "9"}, BadBody{"abc", false, "9"}}) {
    answer_ = [&](const Received&) {
      return http::Reply{200, LengthHeader(bad.length), MakeBody(bad.bytes, bad.breaks)};
    };
    const http::Reply reply = Get("https://a.test/");
    // The status comes before the body, so the fault shows only on reading.
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body->ReadAll(), std::nullopt);
  }
}

TEST_P(HttpClientTest, AFaultyRequestNeverArrivesWhole) {
  // With one more byte than announced, the excess appears only after 16384 bytes that agree with
  // the length.
  const std::string block(16384, 'x');
  for (const BadBody& bad :
       {BadBody{"abc", true, nullptr}, BadBody{"abc", true, "3"}, BadBody{"abc", false, "4"},
        BadBody{"abc", false, "2"}, BadBody{"abc", false, "0"}, BadBody{"abc", false, "3x"},
        BadBody{block + "x", false, "16384"}}) {
    const auto body = MakeBody(bad.bytes, bad.breaks);
    EXPECT_FALSE(client_.Send({"PUT", "https://a.test/", LengthHeader(bad.length), body.get()}));
  }
  EXPECT_FALSE(client_.Send({"PUT", "https://a.test/", LengthHeader("3")}));
  // The line break in the value would otherwise start a second header, X.
  EXPECT_FALSE(client_.Send({"GET", "https://a.test/", {{"If-Match", "1\r\nX: y"}}}));
  EXPECT_FALSE(client_.Send({"GET", "https://a.test/a b"}));
  // Without this, received_ could be read while a server thread still adds to it. In the Direct
  // run the optional is empty and nothing happens.
  sandbox_.reset();  // Waits for the server's threads.
  EXPECT_THAT(received_, IsEmpty());
}

}  // namespace
}  // namespace standin
