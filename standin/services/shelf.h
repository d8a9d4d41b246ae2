// Where a sandbox keeps its documents while it is not running: each version's bytes as a file of
// the shelf's folder, and what the services know of them as JSON beside.

#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "standin/services/content.h"

namespace standin {

class Shelf {
 public:
  // Files are written into `folder`, which is created when missing, and read from it.
  Shelf(ContentStore& store, std::filesystem::path folder);

  // The name that the content has on the shelf. A content put twice is stored once; an empty one
  // has no file.
  std::string Put(const ContentPtr& content);
  // A content of the store with the bytes that were put under that name. Throws when there are
  // none.
  ContentPtr Take(const std::string& name);

 private:
  ContentStore& store_;
  std::filesystem::path folder_;
  std::map<const Content*, std::string> put_;
  std::map<std::string, ContentPtr> taken_;
};

}  // namespace standin
