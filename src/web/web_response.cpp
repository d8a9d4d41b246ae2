#include "web/web_response.h"

#include "host/protected.h"

namespace cirrolink {

std::string WebResponseHead::Header(const std::string& name) const {
  const auto header = headers.find(name);
  return header == headers.end() ? std::string() : header->second;
}

std::optional<JSONValue> ReadJsonBody(const HttpReply& reply) {
  if (!http::IsSuccess(reply.status)) {
    // What is cut off at the bound is lost, but the members complete by then are kept.
    return ParseJsonDocument(reply.body.ReadAll(kMaxErrorBodySize));
  }

  // One byte more than the bound tells a reply that is too long from one that just fits.
  const std::string body = reply.body.ReadAll(kMaxJsonReplySize + 1);
  if (body.size() > kMaxJsonReplySize) return std::nullopt;
  if (body.empty()) return ParseJsonDocument(body);

  std::optional<JSONValue> json = ParseCompleteJson(body);
  if (json && json->type() != JsonType::kObject) json.reset();
  return json;
}

void CopyBodyToFile(const HttpReply& reply) {
  constexpr std::size_t kBlockSize = std::size_t{256} * 1024;
  const host::FileView file = reply.destination_file;
  file.Clear();
  std::string block(kBlockSize, '\0');
  while (const std::size_t count = reply.body.Read(block)) file.Write({block.data(), count});
  file.Flush();
  file.Seek(0);
}

}  // namespace cirrolink
