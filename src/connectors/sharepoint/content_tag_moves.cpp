/*
 * Records how an item's content tag moved through the connector's own changes, and later walks
 * those records from an old tag to the latest one noted. Around reads the tag, runs the change and
 * reads the tag again; Follow chains the pairs that this leaves in moves_.
 */
#include "connectors/sharepoint/content_tag_moves.h"

#include "connectors/common/microsoft.h"
#include "connectors/sharepoint/metadata_request.h"
#include "host/protected.h"
#include "web/url_path.h"

namespace cirrolink {
namespace {

// Empty when it cannot be had.
std::string ContentTagOf(const AuthInfoPtr& auth, const std::string& drive_id,
                         const std::string& item_id) {
  std::string tag;
  host::Attempt([&] {
    const auto reply = GetSharePointMetaData(
        auth, GraphBaseUrl() + "drives/" + EncodeId(drive_id) + "/items/" + EncodeId(item_id));
    if (reply && reply->status == http::kOk) tag = reply->payload.cTag;
  });
  return tag;
}

}  // namespace

StorageResult ContentTagMoves::Around(const AuthInfoPtr& auth, const std::string& drive_id,
                                      const std::string& item_id,
                                      const std::function<StorageResult()>& change) {
  const bool can_read = !drive_id.empty() && !item_id.empty();
  const std::string before = can_read ? ContentTagOf(auth, drive_id, item_id) : "";
  const StorageResult result = change();
  // A failed change notes nothing. Without a tag from before there is no key to note a move under,
  // so the second read is spared.
  if (result != StorageResult::Success || before.empty()) return result;

  const std::string after = ContentTagOf(auth, drive_id, item_id);
  if (!after.empty() && after != before) moves_[{item_id, before}] = after;
  return result;
}

std::string ContentTagMoves::Follow(const std::string& item_id, std::string tag) const {
  // Each move leads to a later tag. A service that gave one tag twice could make a loop, which
  // the count ends.
  for (std::size_t step = 0; step < moves_.size(); ++step) {
    // With c1 to c2 and c2 to c3 noted for one item, c1 becomes c2 and then c3, which the count of
    // two just allows.
    const auto next = moves_.find({item_id, tag});
    if (next == moves_.end()) break;
    tag = next->second;
  }
  return tag;
}

}  // namespace cirrolink
