// Check-out, check-in and discarding a check-out.

#include <utility>

#include "connectors/common/microsoft.h"
#include "connectors/sharepoint/item_metadata.h"
#include "connectors/sharepoint/json_body.h"
#include "connectors/sharepoint/library_of_item.h"
#include "connectors/sharepoint/sharepoint_status.h"
#include "connectors/sharepoint/sharepoint_storage.h"
#include "core/messages/alerts.h"
#include "core/messages/log.h"
#include "host/protected.h"
#include "web/send_request.h"
#include "web/url_path.h"

namespace cirrolink {
namespace {

using enum StorageResult;

constexpr char kAnalyticsScope[] = "sharepoint";

// A POST of `action` to an item: "checkout", "checkin" or "discardCheckout".
class ItemActionRequest final : public AuthenticatedWebRequest {
 public:
  // An absent body differs from an empty one: only a body that is present brings the JSON content
  // type. Drive "D", item "I" and "checkout" give the path "drives/D/items/I/checkout" under the
  // Graph base address.
  ItemActionRequest(AuthInfoPtr auth, const std::string& drive_id, const std::string& item_id,
                    std::string_view action, std::optional<std::string> body = {})
      : AuthenticatedWebRequest(std::move(auth)) {
    method_ = "POST";
    url_ = GraphBaseUrl() + "drives/" + EncodeId(drive_id) + "/items/" + EncodeId(item_id) + "/" +
           std::string(action);
    if (body) {
      SetApiHeaders(kJsonType);
      SetBody(std::move(*body));
    } else {
      SetApiHeaders();
    }
  }
};

// The drive of the item, or else that of the metadata the account holds, or of its library.
std::string DriveOf(const AuthInfoPtr& auth, const AssetURI& uri) {
  // An empty drive id at one step passes on to the next. The answer of the last step is returned
  // as it is, even when empty.
  if (!uri.GetDriveId().empty()) return uri.GetDriveId();
  if (const SharePointMetadataPtr held = HeldSharePointMetadata(auth)) {
    if (!held->ParentDriveId().empty()) return held->ParentDriveId();
  }
  return LibraryOfItem::Find(auth, uri).drive_id;
}

// Only the status of the reply counts: 204 is success.
std::optional<http::Status> Send(const AuthInfoPtr& auth, const std::string& drive_id,
                                 const AssetURI& uri, std::string_view action,
                                 std::optional<std::string> body = {}) {
  const auto reply = SendRequest(
      std::make_shared<ItemActionRequest>(auth, drive_id, uri.GetId(), action, std::move(body)),
      MakeResponse<EmptyResponse>);
  // No value means that no reply came, which callers keep apart from a refusal: they return
  // Failure without an alert or a log entry.
  if (!reply) return std::nullopt;
  return reply->status;
}

void LogFailure(const char* event, StorageResult result) {
  // The event carries the number of the StorageResult, so reordering that enum changes what the
  // logged values mean.
  LogAnalyticsEvent(kAnalyticsScope, event,
                    "failed:" + std::to_string(static_cast<std::int32_t>(result)));
}

}  // namespace

// `result` starts as Failure, which is what the caller gets when the block ends before setting it,
// as it does for an empty item id.
StorageResult SharePointStorageImpl::CheckOut(const AuthInfoPtr& auth, const AssetURI& uri) {
  StorageResult result = Failure;
  host::Attempt([&] {
    if (uri.GetId().empty()) return;
    const std::string drive_id = DriveOf(auth, uri);
    // The request runs inside content_tags_.Around, and the value that the lambda returns comes
    // back as the result of the whole step. The drive is found beforehand, because Around needs it
    // together with the item id.
    result = content_tags_.Around(auth, drive_id, uri.GetId(), [&] {
      const auto status = Send(auth, drive_id, uri, "checkout");
      if (!status) return Failure;
      if (*status == http::kNoContent) return Success;
      // Shown for a refusal by the service only. CheckIn logs its refusals but shows no alert, so
      // its caller has to tell the user.
      ShowMessageAlert(velmora::AlertIcon::kNote, velmora::AlertButtons::kOk,
                       MessageId::kCheckOutFailed);
      const StorageResult failed = MapSharePointStatus(*status);
      LogFailure("checkout", failed);
      return failed;
    });
  });
  return result;
}

StorageResult SharePointStorageImpl::CheckIn(const AuthInfoPtr& auth, const AssetURI& uri,
                                             std::string_view comment, bool keep_checked_out) {
  StorageResult result = Failure;
  host::Attempt([&] {
    if (uri.GetId().empty()) return;
    const std::string drive_id = DriveOf(auth, uri);
    result = content_tags_.Around(auth, drive_id, uri.GetId(), [&] {
      // JsonString supplies the quotes, so the comment "Done" is sent as {"comment":"Done"}. An
      // empty comment still sends a body.
      const auto status =
          Send(auth, drive_id, uri, "checkin", "{\"comment\":" + JsonString(comment) + "}");
      if (!status) return Failure;
      if (*status == http::kNoContent) return Success;
      const StorageResult failed = MapSharePointStatus(*status);
      LogFailure("checkin", failed);
      return failed;
    });
  });
  // Runs after the block above has ended, since CheckOut opens an Around of its own. The result is
  // then that of the new check-out: an error from here can mean that the check-in itself went
  // through and the item is no longer checked out.
  if (keep_checked_out && result == Success) return CheckOut(auth, uri);
  return result;
}

// Sends its request outside content_tags_.Around, unlike the other two, and sets `result` directly
// for that reason.
StorageResult SharePointStorageImpl::DiscardCheckOut(const AuthInfoPtr& auth, const AssetURI& uri) {
  StorageResult result = Failure;
  host::Attempt([&] {
    if (uri.GetId().empty()) return;
    const auto status = Send(auth, DriveOf(auth, uri), uri, "discardCheckout");
    // Without a reply, `result` is still Failure.
    if (!status) return;
    if (*status == http::kNoContent) {
      result = Success;
      return;
    }
    ShowMessageAlert(velmora::AlertIcon::kNote, velmora::AlertButtons::kOk,
                     MessageId::kDiscardCheckOutFailed);
    result = MapSharePointStatus(*status);
    LogFailure("spMenu::discard", result);
  });
  return result;
}

}  // namespace cirrolink
