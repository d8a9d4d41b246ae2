/*
 * Writes accounts as lines of JSON and reads them back. On the way out EncodeAccount escapes the
 * strings and turns the cabinet into nested pairs of type and value; on the way in DecodeAccount
 * reverses this, and an exception from anything below it costs just that line. Reading tells a
 * missing file from an unreadable one, and writing finishes a draft in a folder of its own before
 * the draft takes the file's place.
 */
#include "standin/host/accounts/account_file.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <fstream>

#include "standin/host/files/unique_id.h"
#include "standin/http/url.h"

namespace standin {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using velmora::ValueType;

// JSON takes nothing but UTF-8, and a cabinet's strings are any bytes.
std::string Escape(const std::string& bytes) { return http::Encode(bytes, " ()+,/:=@[]"); }
// Throws when the JSON value is not a string or its escapes are broken, which makes DecodeAccount
// drop the line.
std::string Unescape(const json& text) { return http::Decode(text.get<std::string>()).value(); }

// An object of pairs [type, value].
json Encode(const Cabinet& cabinet);

struct ValueEncoder {
  json operator()(Null) const { return nullptr; }
  json operator()(const Pointer&) const { return nullptr; }
  // The bits as an integer bring back the exact number, and also NaN and infinity, which JSON
  // lacks: 1.0 is kept as 4607182418800017408.
  json operator()(double number) const { return std::bit_cast<std::uint64_t>(number); }
  json operator()(const std::string& bytes) const { return Escape(bytes); }
  json operator()(const Text& text) const { return Escape(text.utf8); }
  json operator()(const Binary& binary) const { return Escape(binary.bytes); }
  json operator()(const Cabinet& cabinet) const { return Encode(cabinet); }
  json operator()(std::integral auto number) const { return number; }
};

json Encode(const Cabinet& cabinet) {
  json object = json::object();
  for (const auto& [key, value] : cabinet.entries()) {
    if (value.As<Pointer>()) continue;
    // The type is kept because JSON alone cannot tell a string from a text or binary, nor a 32-bit
    // number from a 64-bit one.
    object[Escape(key)] = json::array({value.type(), std::visit(ValueEncoder(), value.variant())});
  }
  return object;
}

// Both throw when what they are given is damaged.
Cabinet DecodeCabinet(const json& object);

Value DecodeValue(ValueType type, const json& value) {
  switch (type) {
    case ValueType::kNull:
      return Null();
    case ValueType::kBool:
      return value.get<bool>();
    case ValueType::kInteger:
      return value.get<std::int32_t>();
    case ValueType::kNumber32:
      return value.get<std::uint32_t>();
    case ValueType::kInt64:
      return value.get<std::int64_t>();
    case ValueType::kNumber64:
      return value.get<std::uint64_t>();
    case ValueType::kDouble:
      return std::bit_cast<double>(value.get<std::uint64_t>());
    case ValueType::kString:
      return Unescape(value);
    case ValueType::kText:
      return Text{Unescape(value)};
    case ValueType::kBinary:
      return Binary{Unescape(value)};
    case ValueType::kCabinet:
      return DecodeCabinet(value);
    default:
      throw std::invalid_argument("unknown type of value");
  }
}

Cabinet DecodeCabinet(const json& object) {
  Cabinet cabinet;
  for (const auto& [key, pair] : object.get_ref<const json::object_t&>()) {
    cabinet.Put(Unescape(key), DecodeValue(pair.at(0).get<ValueType>(), pair.at(1)));
  }
  return cabinet;
}

std::string EncodeAccount(const StoredAccount& account) {
  return json{{"connector", Escape(account.connector_key)},
              {"id", account.id},
              {"label", Escape(account.label)},
              {"info", Encode(account.info)}}
      .dump();
}

std::optional<StoredAccount> DecodeAccount(const std::string& line) try {
  const json entry = json::parse(line);
  const auto id = entry.at("id").get<std::string>();
  // The id has to be usable as a folder's name, so one such as "../x" is refused along with its
  // line.
  if (id.empty() || id.find_first_not_of("0123456789abcdefABCDEF") != id.npos) return std::nullopt;
  return StoredAccount{Unescape(entry.at("connector")), id, Unescape(entry.at("label")),
                       DecodeCabinet(entry.at("info"))};
} catch (const std::exception&) {
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<StoredAccount>> ReadAccountFile(const fs::path& file) {
  std::vector<StoredAccount> accounts;
  std::error_code error;
  // When exists itself fails, it is unknown whether there are accounts. Reading goes on, so that a
  // file that will not open gives nothing rather than an empty list.
  if (!fs::exists(file, error) && !error) return accounts;

  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (auto account = DecodeAccount(line)) accounts.push_back(std::move(*account));
  }
  // A loop that read everything leaves the end-of-file mark set. A file that did not open has no
  // such mark.
  if (in.bad() || !in.eof()) return std::nullopt;
  return accounts;
}

bool WriteAccountFile(const fs::path& file, const std::vector<StoredAccount>& accounts) {
  // A file's own permissions can be set only once it exists. The folder keeps anyone from opening
  // it before that.
  const fs::path folder = file.parent_path() / NewUniqueName();
  const fs::path draft = folder / file.filename();
  bool written = true;
  try {
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all);
    std::ofstream out;
    // Makes a failed open, write or close throw, so that the rename is reached only with a
    // complete draft.
    out.exceptions(std::ios::failbit | std::ios::badbit);
    out.open(draft, std::ios::binary);
    for (const StoredAccount& account : accounts) out << EncodeAccount(account) << '\n';
    out.close();
    fs::permissions(draft, fs::perms::owner_read | fs::perms::owner_write);
    fs::rename(draft, file);
  } catch (const std::exception&) {
    written = false;
  }
  std::error_code ignored;
  // Runs after success and failure alike, and takes an unfinished draft with it.
  fs::remove_all(folder, ignored);
  return written;
}

}  // namespace standin
