/*
 * Tests the guard that stops a paged listing from running for ever. List() plays the connector: it
 * hands the guard each page's own link, the next link and the item ids, and gives up at the first
 * refusal. The cases set long but finite listings against endless ones.
 */
#include "connectors/common/listing_guard.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace cirrolink {
namespace {

struct Page {
  std::vector<std::string> ids;
  bool is_last = false;
};

// Takes the pages that `page_number` makes, as a connector would, each linking to the next, until
// the last one or until the guard refuses. Answers how many it took; nothing when it refused.
std::optional<int> List(const std::function<Page(int page_number)>& page_number) {
  ListingGuard guard;
  std::string link;
  for (int taken = 1;; ++taken) {
    const Page page = page_number(taken);
    const std::string next_link = page.is_last ? "" : "page=" + std::to_string(taken + 1);
    // The first page has an empty link and the last an empty next link. The items are plain ids,
    // so std::identity serves to read them.
    if (!guard.Admit(link, next_link, page.ids, std::identity())) return std::nullopt;
    if (page.is_last) return taken;
    link = next_link;
  }
}

std::vector<std::string> Ids(int first, int count) {
  std::vector<std::string> ids;
  for (int i = first; i < first + count; ++i) ids.push_back("item-" + std::to_string(i));
  return ids;
}

TEST(ListingGuardTest, ARealFolderListsWholeAndAnEndlessOneFails) {
  constexpr int kRun = ListingGuard::kMostPagesWithoutNewItem;
  struct Case {
    const char* name;
    std::function<Page(int)> page;
    std::optional<int> pages;  // Nothing for a listing that must fail.
  };
  // 500 pages of 200 distinct items give the 100,000. In the second case a new item comes on every
  // kRun-th page, so at most kRun - 1 empty pages stand in a row and the count must start afresh
  // each time. The last case has new items and new links throughout, so only a bound on the whole
  // listing can end it.
  const Case cases[] = {
      {"100,000 items, 200 a page",
       [](int n) {
         return Page{Ids((n - 1) * 200, 200), n == 500};
       },
       500},
      {"empty pages between full ones, short of a run",
       [](int n) {
         return Page{n % kRun == 0 ? Ids(n, 1) : Ids(0, 0), n == 3 * kRun};
       },
       3 * kRun},
      {"empty pages up to the last",
       [](int n) {
         return Page{{}, n == kRun};
       },
       kRun},
      {"empty pages for ever", [](int) { return Page{}; }, std::nullopt},
      {"the same items on every page", [](int) { return Page{Ids(0, 200)}; }, std::nullopt},
      {"a new item on every page, for ever", [](int n) { return Page{Ids(n, 1)}; }, std::nullopt},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    EXPECT_EQ(List(each.page), each.pages);
  }
}

TEST(ListingGuardTest, ALinkThatComesRoundAgainFails) {
  ListingGuard guard;
  ASSERT_TRUE(guard.Admit("", "a", Ids(0, 1), std::identity()));
  ASSERT_TRUE(guard.Admit("a", "b", Ids(1, 1), std::identity()));
  // The link "a" was already followed from the first page; the next check covers a page that links
  // to itself.
  EXPECT_FALSE(guard.Admit("b", "a", Ids(2, 1), std::identity()));
  EXPECT_FALSE(guard.Admit("b", "b", Ids(3, 1), std::identity()));

  // Restarting forgets the links and items seen, so the same first page is admitted again.
  guard.Restart();
  EXPECT_TRUE(guard.Admit("", "a", Ids(0, 1), std::identity()));
}

}  // namespace
}  // namespace cirrolink
