#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/storage/asset_metadata.h"
#include "core/storage/auth_info.h"
#include "host/cabinet.h"

namespace cirrolink {

enum class SiteUrlType : std::int32_t { kUnknown = 0, kSite = 1, kRootSite = 2 };

// Where in its site a SharePoint account's root lies.
struct SharePointSiteRecord {
  SiteUrlType url_type = SiteUrlType::kUnknown;
  std::string drive_id;       // Of the library; empty when the account covers the whole site.
  std::string relative_path;  // Of the folder inside the library.
};

// The folder listing that the host is taking page by page, and the order that it asked for.
struct AccountListingState {
  std::string listed_folder;
  std::string next_page_url;
  AssetMetadataPtr listing;  // The object that the next page continues.
  std::string sort_field;
  std::string sort_direction;
};

// What a connector has learnt about the user who signed in.
struct AccountProfile {
  std::string user_id;
  std::string user_name;
  std::string tooltip;
  bool is_business = false;          // Implied by an organization.
  std::string organization;          // Of a business account; may be unknown.
  std::optional<std::string> label;  // By default the service's name and the kind of account.
};

// One signed-in account of one connector. An empty text is one that the account does not have.
struct StorageAccount {
  // Both raise when the user id is empty or the connector unknown.
  static std::unique_ptr<StorageAccount> Create(const AuthInfoPtr& auth, AccountProfile profile);
  static std::unique_ptr<StorageAccount> ReadFromCabinet(std::string connector_key,
                                                         host::CabinetView info);

  // The "info" cabinet, as the host's account store keeps it.
  host::Cabinet WriteToCabinet() const;
  // Hands the account to that store, and answers the id that the host keeps it under. Nothing when
  // the host would not take it. Never raises.
  std::optional<std::string> Store() const;

  bool HasNoAuthInfo() const { return !auth || auth->IsEmpty(); }
  // Drops the tokens, for every holder of the auth info.
  void ReleaseAuthInfo() const {
    if (auth) auth->Clear();
  }

  std::string connector_key;
  std::string user_id;
  std::string user_name;
  std::string label;
  std::string tooltip;
  bool is_business = false;
  AuthInfoPtr auth;            // May be null.
  host::Cabinet account_data;  // The connector's own values; may be null.

  std::string site_url;
  std::string site_id;
  std::optional<SharePointSiteRecord> site;

  // The rest is not stored.

  // The item fetched or worked on last. SharePoint keeps a document's properties in it.
  AssetMetadataPtr shared_metadata;
  AccountListingState listing_state;
};

// Passes an id or an address through the host's filter for such texts.
std::string FilterIdentifier(std::string_view text);

}  // namespace cirrolink
