// The requests of OneDrive for Business alone: where the user's drive lives, who the user is, the
// organization's name, shared files, and tokens for one resource at a time.

#pragma once

#include <memory>
#include <string>

#include "connectors/common/tokens.h"
#include "web/web_request.h"
#include "web/web_response.h"

namespace cirrolink {

// Where the user's own drive is served, and the resource that its tokens are for.
struct GraphEndpointInfo {
  std::string service_endpoint_uri;
  std::string service_resource_id;
};

class ODBusinessGraphEndPoint : public AuthenticatedWebRequest {
 public:
  explicit ODBusinessGraphEndPoint(AuthInfoPtr auth);
};

// From the address of the user's own site. The resource is empty when that address has no
// "/personal" part to cut it at.
WebResponsePtr<GraphEndpointInfo> ParseGraphEndpointInfoResponse(const HttpReply& reply);
WebResponsePtr<GraphEndpointInfo> RunODBusinessGraphEndPoint(AuthInfoPtr auth);

struct ODBusinessUserInfo {
  std::string id;
  std::string display_name;
  std::string mail;
};

class UserInfoGraphRequestODB : public AuthenticatedWebRequest {
 public:
  explicit UserInfoGraphRequestODB(AuthInfoPtr auth);
};

WebResponsePtr<ODBusinessUserInfo> ParseODBUserInfoResponse(const HttpReply& reply);
WebResponsePtr<ODBusinessUserInfo> SendUserInfoGraphRequestODB(
    const std::shared_ptr<UserInfoGraphRequestODB>& request);

struct ODBusinessOrgInfo {
  std::string display_name;
};

class OrgInfoGraphRequestODB : public AuthenticatedWebRequest {
 public:
  explicit OrgInfoGraphRequestODB(AuthInfoPtr auth);
};

WebResponsePtr<ODBusinessOrgInfo> ParseODBOrgInfoResponse(const HttpReply& reply);
WebResponsePtr<ODBusinessOrgInfo> SendOrgInfoGraphRequestODB(
    const std::shared_ptr<OrgInfoGraphRequestODB>& request);

// The user's own drive, of which only its address in a browser is read.
class DriveGraphRequestODB : public AuthenticatedWebRequest {
 public:
  explicit DriveGraphRequestODB(AuthInfoPtr auth);
};

struct ODBusinessDriveInfo {
  std::string web_url;
};

WebResponsePtr<ODBusinessDriveInfo> ParseODBDriveInfoResponse(const HttpReply& reply);
WebResponsePtr<ODBusinessDriveInfo> SendDriveGraphRequestODB(
    const std::shared_ptr<DriveGraphRequestODB>& request);

// The permissions of a file that someone shared by its address.
class ODBSharedFileMetadataRequest : public AuthenticatedWebRequest {
 public:
  // Raises for an empty address.
  ODBSharedFileMetadataRequest(AuthInfoPtr auth, std::string_view file_url);
};

struct ODBSharedFileMetadata {
  bool has_permissions = false;  // Granted to someone, or by a link.
};

WebResponsePtr<ODBSharedFileMetadata> ParseODBSharedFileMetadataResponse(const HttpReply& reply);
WebResponsePtr<ODBSharedFileMetadata> SendODBSharedFileMetadataRequest(
    const std::shared_ptr<ODBSharedFileMetadataRequest>& request);

// A refresh for `target`: a resource in the v1 generation, scopes in v2. An empty one names none.
class RefreshAccessTokenRequestODB : public FormRequest {
 public:
  RefreshAccessTokenRequestODB(const TPStorageConstants& constants, std::string refresh_token,
                               std::string target);
};

WebResponsePtr<TokenInfo> SendRefreshAccessTokenRequestODB(
    const std::shared_ptr<RefreshAccessTokenRequestODB>& request);

}  // namespace cirrolink
