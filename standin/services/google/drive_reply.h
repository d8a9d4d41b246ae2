// How Drive says yes and no, for the parts of the stand-in.

#pragma once

#include <string>

#include "standin/services/google/google.h"

namespace standin::google {

// Thrown where it is found, and made the reply.
struct Refusal {
  int status;
  std::string reason;
  std::string message;
  std::string domain = "global";
};

inline void Require(bool condition, const Refusal& refusal) {
  if (!condition) throw refusal;
}

inline Refusal Invalid(std::string message) { return {400, "invalid", std::move(message)}; }
inline Refusal FileNotFound(const std::string& id) {
  return {404, "notFound", "File not found: " + id + "."};
}
inline Refusal QuotaExceeded() {
  return {403, "storageQuotaExceeded", "The user's Drive storage quota has been exceeded.",
          "usageLimits"};
}

http::Reply RefusalReply(const Refusal& refusal);

// The file resource, with just the members that "fields" selects; without it, little more than
// the id and the name. An unknown field is refused.
http::Reply FileReply(int status, const Item& item, bool trashed, const std::string& fields);

}  // namespace standin::google
