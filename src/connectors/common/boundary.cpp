#include "connectors/common/boundary.h"

#include <algorithm>
#include <functional>
#include <random>

namespace cirrolink {
namespace {

bool FileContains(host::FileView file, const std::string& needle) {
  const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
  bool found = false;
  std::string window;
  host::ForEachBlock(file, [&](std::string_view block) {
    // The end of the block before stays, for a needle that lies across the two.
    window.erase(0, window.size() - std::min(window.size(), needle.size()));
    window += block;
    found = found || std::search(window.begin(), window.end(), searcher) != window.end();
  });
  return found;
}

}  // namespace

std::string ChooseBoundary(std::string preferred, host::FileView file, std::string_view text) {
  std::string boundary = std::move(preferred);
  // At random, so that no document can be made to hold one candidate after the other.
  std::random_device entropy;
  std::uniform_int_distribution<int> letter('a', 'z');
  while (text.find(boundary) != std::string_view::npos || FileContains(file, boundary)) {
    std::ranges::generate(boundary, [&] { return static_cast<char>(letter(entropy)); });
  }
  return boundary;
}

}  // namespace cirrolink
