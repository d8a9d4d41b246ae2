/*
 * Converts between the parts of an item's address and its text, and derives the addresses of
 * parents and children from the ids held.
 */
#include "core/storage/asset_uri.h"

#include <fmt/core.h>

#include <utility>

#include "core/text/strings.h"

namespace cirrolink {
namespace {

std::string BuildAssetUriText(const AssetURI::Parts& parts) {
  return fmt::format("/{}/{}/{}/{}/{}", parts.is_folder ? "folder" : "file", parts.parent_id,
                     parts.id, parts.name, parts.drive_id);
}

}  // namespace

IDBasedAssetURI::IDBasedAssetURI(Parts parts)
    : parts_(std::move(parts)), text_(BuildAssetUriText(parts_)) {}

AssetURI IDBasedAssetURI::ConstructFromText(std::string_view text) {
  std::string_view rest = text;
  Parts parts;
  parts.is_folder = NextPathSegment(rest) == "folder";
  parts.parent_id = NextPathSegment(rest);
  parts.id = NextPathSegment(rest);

  // Google Drive allows "/" in a name, so the drive id is found from the end.
  if (!rest.empty()) rest.remove_prefix(1);
  const std::size_t last_slash = rest.rfind('/');
  // For "/file/P1/F2/a/b.txt/D3" the rest is now "a/b.txt/D3", which gives the name "a/b.txt" and
  // the drive "D3". Without a slash all of it is the name.
  parts.name = rest.substr(0, last_slash);
  if (last_slash != std::string_view::npos) parts.drive_id = rest.substr(last_slash + 1);

  AssetURI uri(std::move(parts));
  // Keeps the text exactly as given. One rebuilt from the parts could differ when some were
  // absent, and both equality and cache keys go by it.
  uri.text_ = text;
  return uri;
}

std::optional<AssetURI> IDBasedAssetURI::GetParent() const {
  if (parts_.parent_id.empty()) return std::nullopt;
  // The result has neither a name nor a parent id, so GetParent on it gives nothing: this climbs
  // one level only.
  return AssetURI({.id = parts_.parent_id, .drive_id = parts_.drive_id, .is_folder = true});
}

std::optional<AssetURI> IDBasedAssetURI::GetChild(std::string_view name, bool is_folder) const {
  if (name.empty() || parts_.id.empty()) return std::nullopt;
  return AssetURI({.parent_id = parts_.id,
                   .name = std::string(name),
                   .drive_id = parts_.drive_id,
                   .is_folder = is_folder});
}

}  // namespace cirrolink
