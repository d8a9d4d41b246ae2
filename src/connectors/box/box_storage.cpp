/*
 * Answers what can be told about Box without a request: whether the connector is on, which names
 * are valid, which web addresses belong to it, and how metadata is copied. Metadata comes in as
 * the general type, and each method that takes it casts it and has an answer for a failed cast.
 */
#include "connectors/box/box_storage.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "connectors/box/box_asset_metadata.h"
#include "connectors/box/box_constants.h"
#include "connectors/common/sign_in_settings.h"
#include "core/text/encoding.h"
#include "core/text/strings.h"
#include "web/http_status.h"

namespace cirrolink {

BoxStorageImpl::BoxStorageImpl()
    : FixedRootStorage(std::make_unique<BoxStorageConstants>(), kBoxRootId) {}

bool BoxStorageImpl::IsEnabled() const {
  return IsSwitchedOn("BoxConnectorEnabled", "ToggleBoxConnector");
}

bool BoxStorageImpl::IsEndpointGone(const AuthInfoPtr&, std::int32_t status) {
  return status == http::kGone;
}

bool BoxStorageImpl::IsFileNameValid(std::string_view name) const {
  constexpr std::size_t kMaxLength = 255;
  // The limit counts code points, not bytes: 255 two-byte letters take 510 bytes and pass.
  // Refusing the empty name here also keeps front() and back() below valid.
  if (name.empty() || name == "." || name == ".." || CountCodePoints(name) > kMaxLength) {
    return false;
  }
  // Box refuses these too, and a save would fail only at the end.
  const bool is_printable = std::ranges::none_of(name, [](char c) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would count as less than
    // 0x20, which would refuse every name with an accented letter.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
  return is_printable && name.front() != ' ' && name.back() != ' ' &&
         name.find_first_of(GetInvalidNameChars()) == std::string_view::npos;
}

std::string BoxStorageImpl::GetWebUrl(const AssetMetadataPtr& metadata) const {
  std::string url = kBoxWebSite.Url();
  // Casting a null pointer gives null, so absent metadata also ends with the bare site address.
  const auto* item = dynamic_cast<const BoxAssetMetadata*>(metadata.get());
  if (!item) return url;
  // The path starts with the root folder, which the web address leaves out.
  const std::vector<BoxMiniItem>& path = item->item().path_collection;
  // A path of the root, "Work" and "Plans" adds "/Work/Plans". One with the root alone, or an
  // empty one, adds nothing.
  for (std::size_t i = 1; i < path.size(); ++i) {
    url.append("/").append(PercentEncodeName(path[i].name));
  }
  return url;
}

std::string BoxStorageImpl::GetHomeUrl(const AuthInfoPtr&) const { return kBoxWebSite.Url(); }

std::vector<std::string> BoxStorageImpl::GetWebSiteHosts(const AuthInfoPtr&) const {
  const std::string site = kBoxWebSite.Read();
  std::vector<std::string> hosts = {site, "." + site};
  // Those are Box's own hosts, and no other deployment's.
  const std::string own_site = kBoxWebSite.fallback;
  const std::string lower_site = ToLowerAscii(site);
  // The dot keeps out a longer host name that merely ends in the same letters. Only the configured
  // site is lowered, so the fallback has to be in lower case.
  if (lower_site == own_site || lower_site.ends_with("." + own_site)) {
    hosts.insert(hosts.end(), std::begin(kBoxSharedLinkHosts), std::end(kBoxSharedLinkHosts));
  }
  return hosts;
}

AssetMetadataPtr BoxStorageImpl::CloneMetadata(const AssetMetadata& metadata) const {
  const auto* item = dynamic_cast<const BoxAssetMetadata*>(&metadata);
  return item ? item->Clone() : nullptr;
}

}  // namespace cirrolink
