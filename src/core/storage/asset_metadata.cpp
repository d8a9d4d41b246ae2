#include "core/storage/asset_metadata.h"

#include "core/text/dates.h"

namespace cirrolink {

AssetMetadata::AssetMetadata() : creation_time_(GetCurrentTime()) {}

bool AssetMetadata::IsStale() const {
  constexpr std::uint32_t kFreshSeconds = 5;
  // The difference is unsigned, so a clock that was set back makes everything stale.
  return creation_time_ == kAlwaysStale || GetCurrentTime() - creation_time_ > kFreshSeconds;
}

void AssetMetadata::MarkAsListed(std::uint32_t page_time) {
  creation_time_ = GetItemProps().is_folder ? kAlwaysStale : page_time;
}

}  // namespace cirrolink
