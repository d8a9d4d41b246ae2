// The item operations that answer a question about a path, a name or a URL.

#pragma once

#include "filesystem/operations/item_request.h"

namespace cirrolink {

// Writes "connectorAccountID".
bool GetConnectorAccountId(const ItemRequest& request);

// Writes "sourceConnector".
bool GetSourceConnector(const ItemRequest& request);

// Whether the connector "sourceConnector" takes "filename".
bool IsFilenameValid(const ItemRequest& request);

// Writes "ssoLinkUrl": where the service "sourceConnector" greets the path's account in a browser.
bool GetSsoLinkUrl(const ItemRequest& request);

// Writes "getDocumentMimeType" for the URL "filePath", with the account that was asked: the one of
// "userEmail", or else one whose site is on the URL's host.
bool GetDocumentMimeType(const ItemRequest& request);

}  // namespace cirrolink
