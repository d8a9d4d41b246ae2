#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cirrolink {

// The address of a file or folder in a service. A value: copy it, assign it, compare it.
//
// Its text, "/file|folder/PARENT ID/ID/NAME/DRIVE ID" with nothing escaped, is part of path texts
// and the key of cache entries, so it must stay as it is.
class IDBasedAssetURI {
 public:
  struct Parts {
    std::string id;         // Empty for an item that has not been created yet.
    std::string parent_id;  // Empty for a root, and wherever only the id is known.
    std::string name;
    std::string drive_id;  // Empty where the service has no drives.
    bool is_folder = false;

    bool operator==(const Parts&) const = default;
  };

  explicit IDBasedAssetURI(Parts parts);

  // Never fails: a part that is absent is empty. The name alone may contain "/".
  static IDBasedAssetURI ConstructFromText(std::string_view text);

  const std::string& ToString() const { return text_; }
  const std::string& GetId() const { return parts_.id; }
  const std::string& GetParentId() const { return parts_.parent_id; }
  const std::string& GetName() const { return parts_.name; }
  const std::string& GetDriveId() const { return parts_.drive_id; }
  bool HasName() const { return !parts_.name.empty(); }
  bool IsFolder() const { return parts_.is_folder; }

  // Nothing when the parent's id is not known.
  std::optional<IDBasedAssetURI> GetParent() const;
  // An item to be created in this folder. Nothing without a name, or when this has no id.
  std::optional<IDBasedAssetURI> GetChild(std::string_view name, bool is_folder) const;

  bool operator==(const IDBasedAssetURI&) const = default;

 private:
  Parts parts_;
  std::string text_;
};

// All five services address their items by id, so there is no other kind.
using AssetURI = IDBasedAssetURI;

}  // namespace cirrolink
