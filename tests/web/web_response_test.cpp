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
