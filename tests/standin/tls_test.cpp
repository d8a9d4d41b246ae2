/*
 * Checks the transport's TLS, connection reuse, streaming and time limits against a local server.
 * A sandbox runs its handler on another thread, so what a handler shares with its test is atomic
 * or a latch, and is declared before the sandbox so that it outlives it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <latch>

#include "tests/support/tls_sandbox.h"

namespace standin {
namespace {

const http::Request kRequest = {"GET", "https://graph.microsoft.com/v1.0/me"};

std::optional<http::Reply> Greet(const http::Request&) {
  return http::Reply{200, {}, http::MakeBody("hello")};
}

TEST(TlsTest, AServerThatIsNotTrustedGetsNoRequest) {
  std::atomic<int> requests = 0;
  const cirrolink::TlsSandbox trusted(Greet);
  const cirrolink::TlsSandbox other([&](const http::Request& request) {
    ++requests;
    return Greet(request);
  });
  // The port of one server with the authority of the other: the connection reaches other, but its
  // certificate is judged by the authority of trusted.
  const SandboxRoute impostor = {other.route().port, trusted.route().authority_file};

  EXPECT_FALSE(MakeCurlTransport({impostor})(kRequest));
  // A bare address is never named in a certificate.
  EXPECT_FALSE(other.Transport()({"GET", "https://127.0.0.1/"}));
  EXPECT_FALSE(MakeCurlTransport()({"GET", "https://localhost:" + std::to_string(impostor.port)}));
  EXPECT_EQ(requests, 0);
  // Over its own route the same server answers, so the refusals above were a matter of trust and
  // not of a dead server.
  EXPECT_TRUE(other.Transport()(kRequest));
}

TEST(TlsTest, RequestsToOneHostShareAConnection) {
  const cirrolink::TlsSandbox sandbox(Greet);
  const http::Handler transport = sandbox.Transport();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(transport(kRequest).value().body->ReadAll(), "hello");
  EXPECT_EQ(sandbox.server().connections_accepted(), 1);
}

TEST(TlsTest, AnEndlessReplyIsFetchedOnlyAsFarAsItIsRead) {
  struct Endless final : http::Body {
    // A full buffer each time means no end; a transport that fetched the whole body first would
    // never return.
    std::optional<std::size_t> Read(std::span<char> buffer) override { return buffer.size(); }
  };
  const cirrolink::TlsSandbox sandbox([](const http::Request&) {
    return http::Reply{200, {}, std::make_unique<Endless>()};
  });
  char byte = 0;
  EXPECT_EQ(sandbox.Transport()(kRequest).value().body->Read({&byte, 1}), 1u);
}

TEST(TlsTest, AServerThatStallsIsGivenUp) {
  std::latch given_up(1);
  const cirrolink::TlsSandbox sandbox([&](const http::Request& request) {
    given_up.wait();
    return Greet(request);
  });
  EXPECT_FALSE(MakeCurlTransport({sandbox.route(), std::chrono::milliseconds(20)})(kRequest));
  // Only now may the handler go on; left closed, the latch would hold it for good.
  given_up.count_down();
}

// Once cancelled, an exchange that begins is the command's clear-up: it goes, but only for a while.
TEST(TlsTest, AnExchangeThatBeginsOnceCancelledGoesWithinItsOwnLimit) {
  std::latch given_up(1);
  const cirrolink::TlsSandbox sandbox([&](const http::Request& request) {
    if (request.method == "DELETE") given_up.wait();
    return Greet(request);
  });
  const http::Handler transport = MakeCurlTransport({.sandbox = sandbox.route(),
                                                     .cancelled = [] { return true; },
                                                     .clear_up_timeout = std::chrono::seconds(1)});
  const auto started = std::chrono::steady_clock::now();
  const auto greeted = transport(kRequest);
  ASSERT_TRUE(greeted);
  EXPECT_EQ(greeted->body->ReadAll(), "hello");
  EXPECT_FALSE(transport({"DELETE", kRequest.url}));
  // The DELETE should end after its one second; ten leave room for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  given_up.count_down();
}

}  // namespace
}  // namespace standin
