/*
 * Writes an upload's multipart body to a temporary file, sends it and reads the reply. The
 * constructor of BoxFilePutRequest does most of the work: it chooses a boundary, has a BodyWriter
 * write the parts in the layout's order, closes the body, and only then sets the headers, one of
 * which needs the final size. A new file names its folder in the body, while a new version names
 * its file in the URL.
 */
#include "connectors/box/box_upload.h"

#include <fmt/core.h>

#include <array>
#include <utility>

#include "connectors/box/box_constants.h"
#include "connectors/common/boundary.h"
#include "connectors/common/upload.h"
#include "core/json/json_escape.h"
#include "core/text/encoding.h"
#include "host/application.h"
#include "host/protected.h"
#include "host/tables.h"
#include "platform/platform.h"
#include "web/url_path.h"

namespace cirrolink {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// "---------BoxFileStore", the local time as "Www Mmm dd hh:mm:ss yyy" (the year without its last
// digit), and "BoxFileStore-----------".
std::string PreferredBoundary() {
  constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // If the local time cannot be had, the zeroed value still gives a usable text, with day 0 and
  // the year 1900 cut to "190". The remainders below keep the table indexes in range.
  const std::tm time = platform::ToLocalTime(platform::Now()).value_or(std::tm{});
  const std::string year = std::to_string(1900 + time.tm_year);
  return fmt::format("---------BoxFileStore{} {} {:2} {:02}:{:02}:{:02} {}BoxFileStore-----------",
                     kDays[static_cast<std::size_t>(time.tm_wday) % kDays.size()],
                     kMonths[static_cast<std::size_t>(time.tm_mon) % kMonths.size()], time.tm_mday,
                     time.tm_hour, time.tm_min, time.tm_sec,
                     std::string_view(year).substr(0, year.size() - 1));
}

std::string AttributesJson(const std::string& name, const std::string& parent_id) {
  // Doubled braces are fmt's way to write one. Name "a.txt" and parent "7" give { "name":"a.txt",
  // "parent" : {"id":"7"} }.
  return fmt::format(R"({{ "name":"{}", "parent" : {{"id":"{}"}} }})", EscapeJsonStringBasic(name),
                     EscapeJsonStringBasic(parent_id));
}

// A header's quoted value cannot hold these three as they are.
std::string QuotedHeaderValue(std::string_view text) {
  std::string quoted;
  for (const char c : text) {
    // A raw quote would end the value and a line break would end the header. The name a"b becomes
    // a%22b.
    if (c == '"' || c == '\r' || c == '\n') {
      quoted += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    } else {
      quoted += c;
    }
  }
  return quoted;
}

class BodyWriter {
 public:
  BodyWriter(host::FileView body, const std::string& boundary) : body_(body), boundary_(boundary) {}

  // Ends with two line breaks because File puts none before its own delimiter.
  void Attributes(const std::string& json) {
    Put(kCrLf, "--", boundary_, kCrLf);
    Put(R"(Content-Disposition: form-data; name="attributes")", kCrLf);
    Put("Content-Type: application/json", kCrLf, kCrLf);
    Put(json, kCrLf, kCrLf);
  }

  void File(host::FileView source, const std::string& name) {
    Put("--", boundary_, kCrLf);
    Put(R"(Content-Disposition: form-data; filename=")", QuotedHeaderValue(name),
        R"("; name="filename")", kCrLf);
    Put("Content-Transfer-Encoding: binary", kCrLf, kCrLf);
    // The content goes in block by block and unescaped, which is why the boundary must not occur
    // in it.
    host::ForEachBlock(source, [&](std::string_view block) { body_.Write(block); });
  }

  void FolderId(const std::string& parent_id) {
    // In multipart syntax the line break before a delimiter belongs to the delimiter, so it does
    // not become part of the uploaded file.
    Put(kCrLf, "--", boundary_, kCrLf);
    Put(R"(Content-Disposition: form-data; name="folder_id")", kCrLf, kCrLf);
    Put(parent_id);
  }

  void Close() {
    // The "--" after the boundary marks the end of the whole body, so nothing may be written after
    // this call.
    Put(kCrLf, "--", boundary_, "--", kCrLf);
    body_.Flush();
  }

 private:
  template <class... Pieces>
  void Put(const Pieces&... pieces) {
    (body_.Write(pieces), ...);
  }

  host::FileView body_;
  // Refers to the request's own boundary, which must not change while the writer is in use.
  const std::string& boundary_;
};

// A new file goes to "files/content", and a new version of item "12" to "files/12/content".
std::string UploadUrl(const std::optional<std::string>& item_id) {
  std::string url = kBoxUploadHost.Url("/api/2.0/files/");
  if (item_id) {
    AppendEncodedPath(url, EncodeId(*item_id));
    url += '/';
  }
  return url + "content";
}

}  // namespace

BoxBodyLayout ChosenBoxBodyLayout() {
  return host::ReadBoolPreference(host::kLockdownSection, "ShouldUseUpdatedFormat", true)
             ? BoxBodyLayout::kUpdated
             : BoxBodyLayout::kLegacy;
}

BoxFilePutRequest::BoxFilePutRequest(AuthInfoPtr auth, host::FileView source,
                                     const BoxUpload& upload, const UploadOptions& options)
    : AuthenticatedWebRequest(std::move(auth)) {
  host::Require(source && !upload.name.empty());
  const std::string parent_id = upload.parent_id.value_or("");
  const std::string json = AttributesJson(upload.name, parent_id);
  // A boundary that occurred in the content, the name or the attributes would end a part too
  // early. The JSON also holds the folder's id, so this covers the legacy layout's last part as
  // well.
  boundary_ = ChooseBoundary(PreferredBoundary(), source, upload.name + json);

  body_ = host::Made(host::TempFile::Create(host::VelmSupport().GetDefaultFileSystem()));
  BodyWriter writer(body_, boundary_);
  if (upload.layout == BoxBodyLayout::kUpdated) {
    // A new version has no parent id, so in either layout its body is the file part alone.
    if (upload.parent_id) writer.Attributes(json);
    writer.File(source, upload.name);
  } else {
    writer.File(source, upload.name);
    if (upload.parent_id) writer.FolderId(parent_id);
  }
  writer.Close();

  method_ = "POST";
  url_ = UploadUrl(upload.item_id);
  // The quotes are needed because the preferred boundary has spaces and colons, which an unquoted
  // parameter value cannot hold.
  headers_["Content-Type"] = "multipart/form-data; boundary=\"" + boundary_ + "\"";
  // Right only after Close, which writes the last delimiter and flushes the file.
  headers_["Content-Length"] = std::to_string(body_.Size());
  // A new file has no earlier version to compare with, so it gets no condition.
  if (upload.item_id) SetVersionCondition(headers_, "If-Match", options);
  send_progress_ = options.progress;
}

WebResponsePtr<BoxFilePutData> ParseBoxFilePutDataResponse(const HttpReply& reply) {
  return ParseJsonResponse<BoxFilePutData>(reply, [&](const JSONValue& json) {
    BoxFilePutData data = {.entries = ParseBoxEntries(json)};
    // This also looks for a code in a 201 reply, although Upload treats that status as success and
    // does not read the code.
    if (reply.status != http::kOk) data.code = JsonText(json, "[code]");
    return data;
  });
}

WebResponsePtr<BoxFilePutData> SendBoxFilePutRequest(const WebRequestPtr& request) {
  return SendRequest(request, ParseBoxFilePutDataResponse);
}

}  // namespace cirrolink
