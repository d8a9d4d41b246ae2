// How Microsoft's APIs say no. A refusal is thrown where it is found and becomes the reply.

#pragma once

#include <string>

namespace standin::microsoft {

struct Refusal {
  int status;
  const char* code;
  std::string message;
};

inline Refusal Invalid(std::string message) { return {400, "invalidRequest", message}; }
inline Refusal Unauthenticated(std::string message) {
  return {401, "InvalidAuthenticationToken", message};
}
inline Refusal Denied(std::string message) { return {403, "accessDenied", message}; }
inline Refusal NotFound() { return {404, "itemNotFound", "The resource could not be found."}; }
inline Refusal NameTaken() { return {409, "nameAlreadyExists", "The name is already in use."}; }

inline void Require(bool condition, const Refusal& refusal) {
  if (!condition) throw refusal;
}

template <class T>
T& Found(T* thing) {
  if (!thing) throw NotFound();
  return *thing;
}

}  // namespace standin::microsoft
