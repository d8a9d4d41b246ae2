// Graph may give a file a new content tag ("cTag") when it is checked out, checked in or has its
// fields changed, although its content stays as it was. The connector notes how its own changes of
// that kind moved the tag, so that a document read under the tag before one of them is still the
// version under the tag after it, and its save replaces that version rather than making a copy.

#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "core/storage/storage_base.h"

namespace cirrolink {

class ContentTagMoves {
 public:
  // Runs `change`, which must leave the file's content as it is, and notes the move of the tag as
  // read right before the change and right after it. Whoever changed the content earlier gave it a
  // tag that no document read before follows, so their change still shows as a conflict. A tag
  // that cannot be read notes nothing; the change's result is the answer.
  StorageResult Around(const AuthInfoPtr& auth, const std::string& drive_id,
                       const std::string& item_id, const std::function<StorageResult()>& change);

  // What `tag` became through the moves noted for the item; `tag` itself when it did not move.
  std::string Follow(const std::string& item_id, std::string tag) const;

 private:
  // By item id and the tag before a change, the tag after it.
  std::map<std::pair<std::string, std::string>, std::string> moves_;
};

}  // namespace cirrolink
