// What the parts of the Box stand-in share: its refusals and its JSON.

#pragma once

#include <set>
#include <string>

#include "standin/services/json.h"

namespace standin::box {

// Thrown where it is found, and made the reply.
struct Refusal {
  int status;
  std::string code;
  std::string message;
  Json context_info = nullptr;
};

inline void Require(bool condition, Refusal refusal) {
  if (!condition) throw std::move(refusal);
}

inline Refusal BadRequest(std::string message) { return {400, "bad_request", std::move(message)}; }
inline Refusal NotFound() { return {404, "not_found", "Not Found"}; }
inline Refusal NoPermission() {
  return {403, "access_denied_insufficient_permissions", "Access denied - insufficient permission"};
}

// The fields that a request names, each of them known to Box.
std::set<std::string> RequestedFields(const Call& call, const std::set<std::string>& known);

// Every field that an item may have.
extern const std::set<std::string> kItemFields;

// The short form of the item and the fields of `fields` that apply to it.
Json ItemJson(const Item& item, const std::set<std::string>& fields, bool may_download);

// Box's refusal of a name for an item, or nothing.
std::optional<Refusal> CheckName(const std::string& name);

}  // namespace standin::box
