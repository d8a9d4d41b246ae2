// The rule that ends a listing which a service pages without end.

#pragma once

#include <cstdint>
#include <functional>
#include <ranges>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>

namespace cirrolink {

// Takes a listing's pages as they come, and says when one more must not be asked for: when a link
// to a further page comes round again, when pages keep coming that add no item, or when there are
// more pages than any real folder has. Whatever a service sends, the listing then ends, as a
// failure: the folder is not shown as if it were whole.
class ListingGuard {
 public:
  // Drive and Box may send a short page, even an empty one, that is not the last; but a run of
  // this many, with nothing new in any of them, is no folder's.
  static constexpr int kMostPagesWithoutNewItem = 100;
  // At 100 items a page, the fewest that any of the services sends unless it is asked for fewer,
  // this is two million items: twenty times a folder of 100,000.
  static constexpr int kMostPages = 20'000;

  // Takes the page that `link` led to (empty for the first), with the ids of its items and the
  // link to the next page (empty on the last). False when no further page may be asked for.
  template <std::ranges::input_range Items, class IdOf>
  [[nodiscard]] bool Admit(std::string_view link, std::string_view next_link, const Items& items,
                           IdOf id_of) {
    bool adds_item = false;
    for (const auto& item : items) adds_item |= seen_.insert(std::invoke(id_of, item)).second;
    return Count(link, next_link, adds_item);
  }

  // For a listing that starts again from its first page.
  void Restart() { *this = {}; }

 private:
  bool Count(std::string_view link, std::string_view next_link, bool adds_item);

  std::unordered_set<std::string> seen_;  // The ids of the items listed.
  std::set<std::string, std::less<>> followed_;
  std::int64_t pages_ = 0;
  std::int64_t pages_without_new_item_ = 0;
};

}  // namespace cirrolink
