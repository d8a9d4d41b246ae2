/*
 * Stores each content object as one numbered file and turns the numbers back into contents, with a
 * map on either side so that a repeated Put or Take gives the same answer.
 */
#include "standin/services/shelf.h"

#include <stdexcept>
#include <utility>

namespace standin {

namespace fs = std::filesystem;

Shelf::Shelf(ContentStore& store, fs::path folder) : store_(store), folder_(std::move(folder)) {
  fs::create_directories(folder_);
}

std::string Shelf::Put(const ContentPtr& content) {
  if (content->size() == 0) return {};
  const auto [found, is_new] = put_.try_emplace(content.get(), std::to_string(put_.size() + 1));
  if (is_new) LinkOrCopyFile(content->file(), folder_ / found->second);
  return found->second;
}

ContentPtr Shelf::Take(const std::string& name) {
  if (name.empty()) return store_.Create();
  auto& taken = taken_[name];
  if (!taken) {
    const fs::path file = folder_ / name;
    if (!fs::is_regular_file(file)) throw std::runtime_error(file.string() + " is missing");
    const auto content = store_.Create();
    content->LinkFrom(file);
    // Filled in last: a throw above leaves the entry null, and the next call tries again.
    taken = content;
  }
  return taken;
}

}  // namespace standin
