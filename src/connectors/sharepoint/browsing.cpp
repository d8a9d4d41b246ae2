// Items, folder listings page by page, and who has an item checked out.

#include <utility>

#include "connectors/sharepoint/address_resolution.h"
#include "connectors/sharepoint/item_metadata.h"
#include "connectors/sharepoint/library_of_item.h"
#include "connectors/sharepoint/metadata_request.h"
#include "connectors/sharepoint/sharepoint_status.h"
#include "connectors/sharepoint/sharepoint_storage.h"
#include "host/protected.h"

namespace cirrolink {
namespace {

using enum StorageResult;

// The id that GetRootUri falls back to. GetMetadata replaces it with the id of the account's
// folder, drive or site, where one is known, before it sends the request.
constexpr char kRootId[] = "root";

// The root of an account stands for its site: it takes the site's description, and keeps its own
// page of children and the link to the next.
void DescribeAsSite(SharePointMetaData& listing, const SharePointMetaData& site) {
  // Saved first, because assigning `site` overwrites the whole listing, its children and next link
  // included.
  std::vector<SharePointMetaData> children = std::move(listing.children);
  std::string next_link = std::move(listing.nextLink);
  const bool is_listing = listing.isListing;
  listing = site;
  listing.children = std::move(children);
  listing.nextLink = std::move(next_link);
  listing.isListing = is_listing;
}

}  // namespace

// Either turns the page of a listing that the caller passes in, or fetches the item anew. A new
// fetch replaces `metadata` only on Success; NotModified and errors leave the caller's object in
// place.
StorageResult SharePointStorageImpl::GetMetadata(const AuthInfoPtr& auth, const AssetURI& uri,
                                                 AssetMetadataPtr& metadata, bool want_listing) {
  return host::Protected(Failure, [&] {
    if (DriveItemMetadata* listing = ListingToContinue(metadata, want_listing)) {
      return listing->TurnPage(auth);
    }
    const std::string& id = uri.GetId();
    if (id.empty()) return Failure;

    const bool is_root = id == kRootId;
    // A library's root is its own drive, and needs nothing resolved.
    ResolvedAddress resolved = {.drive_id = IsDriveId(id) ? id : uri.GetDriveId()};
    if (is_root || resolved.drive_id.empty()) {
      // Cleared although the URI may name a drive: ResolveSharePointUrl looks the library up, and
      // reads its folder, only when the drive id is empty. The URI's own drive is put back
      // afterwards and takes precedence.
      resolved.drive_id.clear();
      if (const StorageResult result = ResolveSharePointUrl(auth, resolved); result != Success) {
        return result;
      }
      if (!uri.GetDriveId().empty()) resolved.drive_id = uri.GetDriveId();
    }

    MetaDataQuery query = {
        .id = id, .drive_id = resolved.drive_id, .list_children = want_listing || uri.IsFolder()};
    // The account's root becomes a real id here. An account with drive "D" and folder "F1/F2" asks
    // for the id of that folder; with drive "D" alone it asks for "D" itself; one that covers a
    // whole site asks for the site id. Any other item keeps the id of its URI.
    if (is_root && !resolved.drive_id.empty()) {
      query.id = resolved.drive_id;
      if (!resolved.folder_path.empty()) {
        // Children listed by their folder's path page on into the library's root: the folder is
        // listed by its id.
        const auto folder =
            GetLibraryFolder(auth, resolved.site_id, resolved.drive_id, resolved.folder_path);
        if (!folder) return Failure;
        if (folder->status != http::kOk) return MapSharePointStatus(folder->status);
        if (folder->payload.id.empty()) return Failure;
        query.id = folder->payload.id;
      }
    } else if (is_root && !resolved.site_id.empty()) {
      query.id = resolved.site_id;
    }
    const auto reply =
        SendSharePointMetaDataRequest(std::make_shared<SharePointMetaDataRequest>(auth, query));
    if (!reply) return Failure;
    if (reply->status == http::kNotModified) return NotModified;
    if (reply->status != http::kOk) return MapSharePointStatus(reply->status);

    // `resolved.site` is set only when the address was resolved above, so it can be null for other
    // items. This has to happen before the payload is moved into the metadata object.
    if (is_root && resolved.site && resolved.site->status == http::kOk) {
      DescribeAsSite(reply->payload, resolved.site->payload);
    }
    metadata = std::make_shared<SharePointPersonalAssetMetadata>(std::move(reply->payload));
    return Success;
  });
}

// Asks for the publication facet alone and takes the drive from the URI as it is, without
// resolving the account's address. `state` is written only on Success, so after NotModified the
// caller's earlier value still stands.
StorageResult SharePointStorageImpl::GetPublicationState(const AuthInfoPtr& auth,
                                                         const AssetURI& uri,
                                                         PublicationState& state) {
  return host::Protected(Failure, [&] {
    if (uri.GetId().empty()) return Failure;
    const auto reply = SendSharePointMetaDataRequest(std::make_shared<SharePointMetaDataRequest>(
        auth,
        MetaDataQuery{.id = uri.GetId(), .drive_id = uri.GetDriveId(), .publication_only = true}));
    if (!reply) return Failure;
    if (reply->status == http::kNotModified) return NotModified;
    if (reply->status != http::kOk) return MapSharePointStatus(reply->status);
    state = reply->payload.publication;
    return Success;
  });
}

}  // namespace cirrolink
