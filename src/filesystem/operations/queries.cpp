/*
 * Answers questions about the request's path, a file name or a URL, writing what it finds into the
 * request's own parameters. Some answers are copied from the path, while others go through a
 * connector named in the parameters or found through a matching account. An operation that returns
 * false has written nothing.
 */
#include "filesystem/operations/queries.h"

#include "core/accounts/account_manager.h"
#include "core/storage/registry.h"

namespace cirrolink {
namespace {

// GetSourceConnector writes this key; SourceConnector reads it back for the operations that need a
// connector.
constexpr char kSourceConnector[] = "sourceConnector";

bool PutUnlessEmpty(const ItemRequest& request, const char* key, const std::string& value) {
  if (value.empty()) return false;
  request.parameters.PutString(key, value);
  return true;
}

const TPStorageBase* SourceConnector(const ItemRequest& request) {
  return FindStorage(request.parameters.GetText(kSourceConnector).value_or(""));
}

// A "userEmail" decides alone: if no account matches it, the URL is not tried. Null also when both
// are empty.
const StorageAccount* FindAccountOfDocument(const ItemRequest& request) {
  const std::string key = request.String(kConnectorKeyParameter);
  const std::string user = request.String("userEmail");
  if (!user.empty()) return GetAccountManager().FindAccountByUserName(key, user);
  const std::string url = request.String(kFilePathParameter);
  return url.empty() ? nullptr : GetAccountManager().FindAccountBySiteHost(key, url);
}

}  // namespace

bool GetConnectorAccountId(const ItemRequest& request) {
  return PutUnlessEmpty(request, "connectorAccountID", request.path->accountId);
}

bool GetSourceConnector(const ItemRequest& request) {
  return PutUnlessEmpty(request, kSourceConnector, request.path->connectorKey);
}

bool IsFilenameValid(const ItemRequest& request) {
  const std::string name = request.parameters.GetText("filename").value_or("");
  const TPStorageBase* connector = SourceConnector(request);
  return connector && !name.empty() && connector->IsFileNameValid(name);
}

// Fails without an auth for the path's account, since the home URL depends on it.
bool GetSsoLinkUrl(const ItemRequest& request) {
  const TPStorageBase* connector = SourceConnector(request);
  const AuthInfoPtr auth = request.path->auth();
  return connector && auth && PutUnlessEmpty(request, "ssoLinkUrl", connector->GetHomeUrl(auth));
}

bool GetDocumentMimeType(const ItemRequest& request) {
  const StorageAccount* account = FindAccountOfDocument(request);
  TPStorageBase* connector = account ? FindStorage(account->connector_key) : nullptr;
  if (!connector || !account->auth) return false;

  DocumentIdentity document;
  const StorageResult result =
      connector->GetMimeType(account->auth, request.String(kFilePathParameter), document);
  // A successful look-up that names no type counts as no answer, so the account isn't reported
  // either.
  if (result != StorageResult::Success || document.mime_type.empty()) return false;

  request.parameters.PutString("getDocumentMimeType", document.mime_type);
  request.parameters.PutText("SharePointFilePathVsLoginName", account->tooltip);
  request.parameters.PutString(kAccountIdOutput,
                               GetAccountManager().AccountKeyForAuthInfo(account->auth));
  return true;
}

}  // namespace cirrolink
