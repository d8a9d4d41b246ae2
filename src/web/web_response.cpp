#include "web/web_response.h"

#include "host/protected.h"

namespace cirrolink {

std::string WebResponseHead::Header(const std::string& name) const {
  const auto header = headers.find(name);
  return header == headers.end() ? std::string() : header->second;
}

std::optional<JSONValue> ReadJsonBody(const HttpReply& reply) {
  const std::string body = reply.body.ReadAll();
  if (body.empty() || !http::IsSuccess(reply.status)) return ParseJsonDocument(body);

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
