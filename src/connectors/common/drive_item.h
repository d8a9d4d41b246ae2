// The drive item of Microsoft Graph and of the OneDrive API: a file, a folder, a library or a site.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/json_value.h"
#include "core/storage/content_hash.h"
#include "core/storage/storage_base.h"
#include "web/web_response.h"

namespace cirrolink {

// The members are named as the services name them. What a reply lacks stays empty.
struct DriveItem {
  struct Identity {
    std::string id;
    std::string displayName;
    std::string email;
  };
  struct Reference {
    std::string driveId;
    std::string id;
    std::string path;
    std::string siteId;
  };
  struct FileTimes {
    std::string createdDateTime;
    std::string lastModifiedDateTime;
  };

  std::string id;  // Empty for a bare page of children.
  std::string name;
  std::string eTag;
  std::string cTag;  // The version tag: it follows the content alone.
  Identity createdBy;
  Identity lastModifiedBy;
  std::string createdDateTime;
  std::string lastModifiedDateTime;
  std::int64_t size = 0;
  Reference parentReference;
  std::string webUrl;
  std::string mimeType;
  std::string quickXorHash;  // Base64.
  std::string sha1Hash;      // Hexadecimal; personal drives only, and not always.
  FileTimes fileSystemInfo;
  bool isFolder = false;
  std::int64_t childCount = 0;
  PublicationState publication;
  std::string sharedScope;
  std::string siteCollectionHostname;

  // One page of a listing, one level deep.
  bool isListing = false;  // The reply had an array of children, even if an empty one.
  std::vector<DriveItem> children;
  std::string nextLink;
};

// The facet "folder" makes a folder whether or not it has a "childCount": delta, search and
// shared-item replies leave it empty.
bool HasFolderFacet(const JSONValue& json);

// Reads an item with its expanded "children", or else a page with its "value".
DriveItem ReadDriveItem(const JSONValue& json);

// The best hash that the service stated of a file's content: "sha1Hash" where it gave one, else
// "quickXorHash". Nothing for a folder, and for a text that is not such a digest.
std::optional<ContentHash> StatedContentHash(const DriveItem& item);

WebResponsePtr<DriveItem> ParseDriveItemResponse(const HttpReply& reply);

}  // namespace cirrolink
