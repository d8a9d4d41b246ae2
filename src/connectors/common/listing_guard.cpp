#include "connectors/common/listing_guard.h"

namespace cirrolink {

bool ListingGuard::Count(std::string_view link, std::string_view next_link, bool adds_item) {
  ++pages_;
  pages_without_new_item_ = adds_item ? 0 : pages_without_new_item_ + 1;
  followed_.emplace(link);
  if (next_link.empty()) return true;

  // A link that comes round again would list the same pages for ever.
  const bool repeats = followed_.contains(next_link);
  return !repeats && pages_ < kMostPages && pages_without_new_item_ < kMostPagesWithoutNewItem;
}

}  // namespace cirrolink
