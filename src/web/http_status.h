#pragma once

#include <cstdint>

#include "velmora/http.h"

namespace cirrolink::http {

using Status = std::int32_t;

inline constexpr Status kOk = 200;
inline constexpr Status kCreated = 201;
inline constexpr Status kAccepted = 202;
inline constexpr Status kNoContent = 204;
inline constexpr Status kFound = 302;
inline constexpr Status kNotModified = 304;
inline constexpr Status kResumeIncomplete = 308;
inline constexpr Status kBadRequest = 400;
inline constexpr Status kUnauthorized = 401;
inline constexpr Status kForbidden = 403;
inline constexpr Status kNotFound = 404;
inline constexpr Status kConflict = 409;
inline constexpr Status kGone = 410;
inline constexpr Status kLengthRequired = 411;
inline constexpr Status kPreconditionFailed = 412;
inline constexpr Status kContentTooLarge = 413;
inline constexpr Status kTooManyRequests = 429;
inline constexpr Status kInternalServerError = 500;
inline constexpr Status kInsufficientStorage = 507;

// Given by the host.
inline constexpr Status kNoConnection = velmora::kHttpNoConnection;
inline constexpr Status kHostStatus1800 = velmora::kHttpHostStatus1800;

// Given by SendRequest to a request that was not sent for want of a token.
inline constexpr Status kNotSent = -1;
inline constexpr Status kEndpointGone = 2000;

constexpr bool IsSuccess(Status status) { return status >= 200 && status <= 299; }
constexpr bool IsServerError(Status status) { return status >= 500 && status <= 599; }

}  // namespace cirrolink::http
