// Replies that one operation of the connector reads: who has signed in, and what a browser address
// stands for. Each parse routine answers whatever the status, and null for a reply that is no JSON.

#pragma once

#include <string>

#include "web/web_response.h"

namespace cirrolink {

// Of "me". What Graph does not say stays empty.
struct SPUserInfo {
  std::string id;
  std::string displayName;
  std::string mail;  // Or the principal name, where the profile has no mail.
  std::string enterpriseName;
};

WebResponsePtr<SPUserInfo> ParseSharePointUserInfoResponse(const HttpReply& reply);

// Of "shares/{id}/driveItem": the file's type, and where it is.
struct SharePointFileMimeData {
  std::string mimeType;
  std::string id;
  std::string driveId;
};

WebResponsePtr<SharePointFileMimeData> ParseSharePointMimeResponse(const HttpReply& reply);

}  // namespace cirrolink
