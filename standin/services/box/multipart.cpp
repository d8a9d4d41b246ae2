/*
 * Cuts a multipart/form-data body into its parts. BoundaryOf gets the boundary from the
 * Content-Type, and ParseFormData searches the body for it and hands each stretch between two
 * delimiters to ParsePart. Both header values, Content-Type and Content-Disposition, go through
 * ParseParameters. Anything malformed gives nothing at all rather than the parts read so far. The
 * work is done on views, but the results are copies and do not depend on the input.
 */
#include "standin/services/box/multipart.h"

#include <map>

#include "standin/services/text.h"

namespace standin::box {
namespace {

constexpr std::string_view kCrLf = "\r\n";

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  // Text of blanks alone must end here, since substr throws when it starts at npos.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "form-data; name=\"a\"; filename=\"b\"" as its type and its parameters; nothing when a quoted
// value does not end.
std::optional<std::pair<std::string, std::map<std::string, std::string>>> ParseParameters(
    std::string_view text) {
  const auto semicolon = text.find(';');
  std::pair<std::string, std::map<std::string, std::string>> parsed = {
      http::ToLower(Trim(text.substr(0, semicolon))), {}};
  text = semicolon == std::string_view::npos ? std::string_view() : text.substr(semicolon + 1);
  // At the top of each round the text starts just after a semicolon, so a trailing semicolon is
  // accepted.
  while (!Trim(text).empty()) {
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string key = http::ToLower(Trim(text.substr(0, equals)));
    text = Trim(text.substr(equals + 1));
    std::string value;
    // A quoted value may hold semicolons: "a;b" in quotes stays whole. It ends at the very next
    // quote, as a backslash does not escape one.
    if (text.starts_with('"')) {
      const auto close = text.find('"', 1);
      if (close == std::string_view::npos) return std::nullopt;
      value = text.substr(1, close - 1);
      text = text.substr(close + 1);
    } else {
      const auto stop = text.find(';');
      value = Trim(text.substr(0, stop));
      // The semicolon stays in the text, so that the check below works alike for both kinds of
      // value.
      text = stop == std::string_view::npos ? std::string_view() : text.substr(stop);
    }
    // When a parameter is repeated, the last one wins.
    parsed.second[key] = std::move(value);
    text = Trim(text);
    // Refuses text between a closing quote and the next semicolon.
    if (!text.empty() && !text.starts_with(';')) return std::nullopt;
    if (!text.empty()) text.remove_prefix(1);
  }
  return parsed;
}

std::optional<FormPart> ParsePart(std::string_view part) {
  const auto end_of_headers = part.find("\r\n\r\n");
  if (end_of_headers == std::string_view::npos) return std::nullopt;
  FormPart parsed = {.body = std::string(part.substr(end_of_headers + 4))};
  // Keeps the line break of the last header line. Each line then ends in one, so the search in the
  // loop cannot fail.
  std::string_view headers = part.substr(0, end_of_headers + 2);
  while (!headers.empty()) {
    const auto line_end = headers.find(kCrLf);
    const std::string_view line = headers.substr(0, line_end);
    headers.remove_prefix(line_end + kCrLf.size());
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    parsed.headers[std::string(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
  }

  const auto disposition = ParseParameters(ValueOf(parsed.headers, "Content-Disposition"));
  if (!disposition || disposition->first != "form-data") return std::nullopt;
  const auto& parameters = disposition->second;
  if (!parameters.contains("name")) return std::nullopt;
  parsed.name = parameters.at("name");
  // An empty filename still sets the optional, so such a part counts as a file.
  if (parameters.contains("filename")) parsed.filename = parameters.at("filename");
  return parsed;
}

}  // namespace

std::optional<std::string> BoundaryOf(std::string_view content_type) {
  const auto parsed = ParseParameters(content_type);
  if (!parsed || parsed->first != "multipart/form-data") return std::nullopt;
  const std::string boundary = ValueOf(parsed->second, "boundary");
  // RFC 2046 allows a boundary 70 characters. An empty one would turn any line that begins with
  // two hyphens into a delimiter.
  if (boundary.empty() || boundary.size() > 70) return std::nullopt;
  return boundary;
}

std::optional<std::vector<FormPart>> ParseFormData(std::string_view body,
                                                   std::string_view boundary) {
  // Every delimiter but a first one at the very start follows a line break.
  const std::string delimiter = "\r\n--" + std::string(boundary);
  const std::string framed = "\r\n" + std::string(body);
  std::string_view rest = framed;

  // Text ahead of the first delimiter is skipped.
  auto next = rest.find(delimiter);
  if (next == std::string_view::npos) return std::nullopt;
  std::vector<FormPart> parts;
  while (true) {
    rest.remove_prefix(next + delimiter.size());
    if (rest.starts_with("--")) return parts;  // What follows the closing delimiter is ignored.
    // Blanks may follow a delimiter. When nothing else is left, min turns npos into the size, and
    // the view becomes empty instead of substr throwing.
    rest = rest.substr(std::min(rest.size(), rest.find_first_not_of(" \t")));
    // Also refuses a line that merely begins with the boundary, such as "--ab" for the boundary
    // "a".
    if (!rest.starts_with(kCrLf)) return std::nullopt;
    rest.remove_prefix(kCrLf.size());

    // The line break before a delimiter belongs to it, so a body of "abc" comes out as 3 bytes.
    next = rest.find(delimiter);
    if (next == std::string_view::npos) return std::nullopt;  // The body was cut short.
    auto part = ParsePart(rest.substr(0, next));
    if (!part) return std::nullopt;
    parts.push_back(std::move(*part));
  }
}

}  // namespace standin::box
