#include "web/web_response.h"

#include <gmock/gmock.h>

#include "connectors/common/download.h"
#include "host/protected.h"
#include "host/tables.h"
#include "tests/support/connector_test.h"
#include "web/send_request.h"

namespace cirrolink {
namespace {

namespace http_ = standin::http;

// A body of `size` bytes, made up as it is read: `head`, then `filler` to the end. It counts the
// bytes read of it, which tell how much of it a reply took.
class MadeUpBody final : public http_::Body {
 public:
  MadeUpBody(std::string head, char filler, std::uint64_t size,
             std::shared_ptr<std::uint64_t> bytes_read)
      : head_(std::move(head)), filler_(filler), size_(size), bytes_read_(std::move(bytes_read)) {}

  std::optional<std::size_t> Read(std::span<char> buffer) override {
    std::uint64_t& at = *bytes_read_;
    const std::size_t count = std::min<std::uint64_t>(buffer.size(), size_ - at);
    const std::size_t from_head = at < head_.size() ? head_.copy(buffer.data(), count, at) : 0;
    std::fill(buffer.begin() + from_head, buffer.begin() + count, filler_);
    at += count;
    return count;
  }

 private:
  std::string head_;
  char filler_;
  std::uint64_t size_;
  std::shared_ptr<std::uint64_t> bytes_read_;
};

class WebResponseTest : public StartedConnectorTest {
 protected:
  WebResponseTest() {
    const auto id = AddAccount();
    if (id) auth_ = Account(*id).auth;
  }

  // Every request is answered with `status` and `body`, announced as `length` bytes long.
  void Answer(int status, std::string body, std::optional<std::size_t> length = std::nullopt) {
    host().web().SetTransport([=](const http_::Request&) {
      return http_::Reply{status,
                          {{"Content-Length", std::to_string(length.value_or(body.size()))}},
                          http_::MakeBody(body)};
    });
  }

  // Every request is answered with `status` and a made-up body of `size` bytes; answers the count
  // of the bytes read of each.
  std::shared_ptr<std::uint64_t> AnswerHuge(int status, std::string head, char filler,
                                            std::uint64_t size) {
    auto bytes_read = std::make_shared<std::uint64_t>(0);
    host().web().SetTransport([=](const http_::Request&) {
      *bytes_read = 0;
      return http_::Reply{status,
                          {{"Content-Length", std::to_string(size)}},
                          std::make_unique<MadeUpBody>(head, filler, size, bytes_read)};
    });
    return bytes_read;
  }

  AuthInfoPtr auth_;
};

TEST_F(WebResponseTest, ASuccessfulReplyMustBeWholeJson) {
  struct Case {
    int status;
    std::string body;
    bool usable;
  };
  const Case cases[] = {
      {200, R"({"id":"u-7","name":"Ann"})", true},
      {200, R"({"id":"u-7","name":"An)", false},
      {200, "[1]", false},
      {200, "", true},
      {500, R"({"error")", true},
      {401, "<html>Sign in</html>", true},  // Last: it signs the account out.
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.body);
    Answer(each.status, each.body);
    const auto response = FetchUser(auth_);
    ASSERT_EQ(response != nullptr, each.usable);
    if (!response) continue;
    EXPECT_EQ(response->status, each.status);
    EXPECT_EQ(response->payload.id, each.status == 200 && !each.body.empty() ? "u-7" : "");
  }
}

// Whatever a service sends, a reply takes little more memory than the largest that is of use.
TEST_F(WebResponseTest, AHugeReplyIsReadNoFurtherThanItsBound) {
  constexpr std::uint64_t kHuge = std::uint64_t{1} << 30;
  // Room for the last block read, and for the host's own buffers.
  constexpr std::uint64_t kSlack = 256 * 1024;
  // What a reply may take, with the host's own memory, and leave it well under 128 MiB.
  constexpr std::uint64_t kMostMemory = std::uint64_t{40} << 20;

  // Heavier than any page of a real listing: 1,000 Box entries whose names are written as escapes.
  constexpr std::uint64_t kLargePage = 12 * 1024 * 1024;
  Answer(200, R"({"id":"u-7","name":")" + std::string(kLargePage, 'a') + R"("})");
  auto response = FetchUser(auth_);
  ASSERT_TRUE(response) << "a large page is still a reply";
  EXPECT_EQ(response->payload.id, "u-7");

  auto bytes_read = AnswerHuge(200, R"({"value":[{"id":")", 'x', kHuge);
  EXPECT_FALSE(FetchUser(auth_)) << "a reply over the bound is a bad reply";
  EXPECT_LE(*bytes_read, kMaxJsonReplySize + kSlack);
  EXPECT_LE(*bytes_read, kMostMemory);

  // An error's body on a download is read only as far as its code and message go.
  bytes_read = AnswerHuge(404, R"({"type":"error","code":"not_found","message":")", 'x', kHuge);
  host::TempFile file;
  WebResponsePtr<FileData> download;
  EXPECT_EQ(host::Attempt([&] {
              download = SendRequest<FileData>(
                  std::make_shared<DownloadRequest>(auth_, "https://api.cirrolink.test/content",
                                                    file, nullptr),
                  ParseFileDataResponse);
            }),
            0);
  ASSERT_TRUE(download);
  EXPECT_EQ(download->status, 404);
  EXPECT_EQ(download->payload.code, "not_found");
  EXPECT_LE(*bytes_read, kMaxErrorBodySize + kSlack);
}

// A reply within the bound of bytes may still pack many more values into them than a real page
// holds; its tree would take some twenty times its size, and the records read of it more. Such a
// reply is a bad reply, while a page heavier than any real one still reads.
TEST_F(WebResponseTest, AReplyDenserThanAnyPageIsRefused) {
  constexpr std::size_t kDense = 31'000'000;
  // `head`, then `each` between commas up to about `size` bytes, then `tail`.
  const auto page = [](std::string head, std::string_view each, std::size_t size,
                       std::string_view tail = "]}") {
    head.reserve(size);
    while (head.size() + each.size() + tail.size() < size) head.append(each).append(",");
    head.pop_back();
    return head.append(tail);
  };
  // 1,000 entries of 200 values each: several times what an entry with every member asked for
  // holds.
  std::string entry = R"({"id":"e")";
  for (int i = 0; i < 199; ++i) entry += ",\"m" + std::to_string(i) + "\":" + std::to_string(i);
  entry += '}';

  struct Case {
    const char* name;
    std::string body;
    bool usable;
  };
  const Case cases[] = {
      {"zeros", page(R"({"id":"u-7","entries":[)", "0", kDense), false},
      {"empty objects", page(R"({"id":"u-7","entries":[)", "{}", kDense), false},
      {"members", page(R"({"id":"u-7",)", R"("a":0)", kDense, "}"), false},
      {"a heavy page", page(R"({"id":"u-7","entries":[)", entry, 1'000 * (entry.size() + 1)), true},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    Answer(200, each.body);
    const auto response = FetchUser(auth_);
    ASSERT_EQ(response != nullptr, each.usable);
    if (response) {
      EXPECT_EQ(response->payload.id, "u-7");
    }
  }
}

TEST_F(WebResponseTest, ADownloadIsTheWholeContentOrAFailure) {
  const std::string content(300'000, 'x');
  struct Case {
    const char* name;
    std::function<void()> arrange;
    bool whole;
  };
  const Case cases[] = {
      {"whole", [] {}, true},
      {"cut off", [&] { Answer(200, content, content.size() + 1); }, false},
      {"unreadable", [&] { host().faults().Fail("ReadStream", {.nth = 2}); }, false},
      {"disk full", [&] { host().faults().Fail("WriteFile", {.nth = 2}); }, false},
      {"stuck", [&] { host().faults().ShortenWrite(0, 2); }, false},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    Answer(200, content);
    each.arrange();
    host::TempFile file;
    WebResponsePtr<FileData> response;
    const velmora::ErrorCode error = host::Attempt([&] {
      response =
          SendRequest<FileData>(std::make_shared<DownloadRequest>(
                                    auth_, "https://api.cirrolink.test/content", file, nullptr),
                                ParseFileDataResponse);
    });
    host().faults().Clear();
    EXPECT_EQ(error, 0);
    ASSERT_EQ(response != nullptr, each.whole);
    if (!each.whole) continue;
    EXPECT_EQ(response->status, 200);
    host::Attempt([&] {
      EXPECT_EQ(file.Position(), 0);
      EXPECT_EQ(file.Size(), std::ssize(content));
      EXPECT_EQ(file.ReadRange(0, content.size()), content);
    });
  }
}

// The host's reply record may carry no body stream at all.
TEST_F(WebResponseTest, AReplyWithoutABodyStreamHasAnEmptyBody) {
  host::TempFile file;
  WebResponsePtr<FileData> download;
  WebResponsePtr<EmptyResponse> json;
  std::int64_t size = -1;
  const velmora::ErrorCode error = host::Attempt([&] {
    file = host::TempFile::Create(host::VelmSupport().GetDefaultFileSystem());
    file.Write("an older download");
    download = ParseFileDataResponse({.status = http::kOk, .destination_file = file});
    json = ParseJsonResponse<EmptyResponse>({.status = http::kOk},
                                            [](const JSONValue&) { return EmptyResponse(); });
    size = file.Size();
  });
  EXPECT_EQ(error, 0);
  ASSERT_TRUE(download);
  EXPECT_EQ(download->status, 200);
  EXPECT_EQ(size, 0);
  ASSERT_TRUE(json);
  EXPECT_EQ(json->status, 200);
}

}  // namespace
}  // namespace cirrolink
