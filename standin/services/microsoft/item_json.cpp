/*
 * Turns items of a drive into the JSON that the APIs send, as seen by the user who asks. ItemJson
 * gives the basic members, and ItemAsAsked adds the expansions to them. ChildrenJson orders and
 * pages a folder and describes each child with ItemJson, so children are not expanded in turn. The
 * kind of drive decides which members appear and how exact the times are.
 */
#include "standin/services/microsoft/item_json.h"

#include <algorithm>
#include <utility>

namespace standin::microsoft {
namespace {

Json IdentitySet(const User& user) {
  return {{"user", {{"id", user.id}, {"displayName", user.name}, {"email", user.email}}}};
}

// Rounds down, so 10:30:00.750 becomes 10:30:00 and is never later than the real time.
std::string ToTheSecond(Time time) {
  return FormatTime(std::chrono::floor<std::chrono::seconds>(time));
}

// The root has no parent and gets the drive's two members alone. An item in "Reports/2024" has the
// path "/drive/root:/Reports/2024", and one directly under the root has "/drive/root:"; in a
// library "/drives/{id}" replaces "/drive".
Json ParentReference(const Drive& drive, const Item& item) {
  Json json = {{"driveId", drive.id()}, {"driveType", DriveType(drive)}};
  if (!item.parent) return json;
  const bool is_library = drive.info().kind == Drive::Kind::kLibrary;
  const std::string folder = http::Encode(ItemTree::PathOf(*item.parent), "/");
  json["id"] = item.parent->id;
  json["path"] = (is_library ? "/drives/" + drive.id() : "/drive") +
                 "/root:" + (folder.empty() ? "" : "/" + folder);
  if (is_library) json["siteId"] = drive.info().site_id;
  return json;
}

// The level and the holder are the same for everybody, while the version is the one this user
// sees: a content_version of 3 reads "3.0".
Json Publication(const Drive& drive, const Item& item, const User& user) {
  const User* holder = drive.Holder(item);
  Json json = {{"level", holder ? "checkout" : "published"},
               {"versionId", std::to_string(drive.SeenBy(item, user).content_version) + ".0"}};
  if (holder) json["checkedOutBy"] = IdentitySet(*holder);
  return json;
}

// Works on its own copy of the pointers, so the folder's order in the tree does not change.
std::vector<Item*> Sorted(std::vector<Item*> items, const std::string& order) {
  const std::string field = order.substr(0, order.find(' '));
  const bool descending = order == field + " desc";
  // Comparing with the rebuilt text rejects any other ending, such as "size DESC". "name,size" has
  // no blank, so it passes here as one field and is refused below as unknown.
  Require(descending || order == field || order == field + " asc", Invalid("Cannot order so."));
  if (field == "name") {
    std::ranges::stable_sort(items, http::IgnoreCase(), &Item::name);
  } else if (field == "size") {
    std::ranges::stable_sort(items, {}, &Item::size);
  } else if (field == "lastModifiedDateTime") {
    std::ranges::stable_sort(items, {}, &Item::modified);
  } else {
    throw Invalid("Cannot order by " + field);
  }
  // This also turns round items that compare equal: a and b of the same size come out as b, a.
  if (descending) std::ranges::reverse(items);
  return items;
}

}  // namespace

const char* DriveType(const Drive& drive) {
  if (drive.info().kind == Drive::Kind::kPersonal) return "personal";
  return drive.info().kind == Drive::Kind::kBusiness ? "business" : "documentLibrary";
}

Json ItemJson(const Drive& drive, const Item& item, const User& user) {
  const bool is_personal = drive.info().kind == Drive::Kind::kPersonal;
  Json json;
  json["createdDateTime"] = is_personal ? FormatTime(item.created) : ToTheSecond(item.created);
  json["lastModifiedDateTime"] =
      is_personal ? FormatTime(item.modified) : ToTheSecond(item.modified);
  // Copies the two dates while they are the only members. Further down the copy would take in the
  // rest of the item as well.
  json["fileSystemInfo"] = Json(json);
  json["id"] = item.id;
  json["name"] = item.parent ? item.name : "root";
  json["eTag"] = drive.ETag(item);
  if (is_personal || !item.is_folder()) json["cTag"] = drive.CTag(item, user);
  // Follows from the kind of drive, not from who made the last change.
  json["createdBy"] = json["lastModifiedBy"] = IdentitySet(is_personal ? kPersonalUser : kWorkUser);
  json["parentReference"] = ParentReference(drive, item);
  json["webUrl"] = drive.WebUrl(ItemTree::PathOf(item));
  if (item.is_folder()) {
    json["size"] = 0;
    json["folder"]["childCount"] = item.children.size();
  } else {
    const Content& content = *drive.SeenBy(item, user).content;
    // The size may be one set by Drive::StateSize, while the hashes below are reckoned from the
    // real content, so the two need not agree.
    json["size"] = drive.StatedSize(item, user);
    json["file"]["mimeType"] = MimeTypeOf(item.name);
    // Each reckoned once for each version of the content. Personal drives no longer state a
    // SHA-1; business ones state nothing of an empty file.
    Json& hashes = json["file"]["hashes"] = Json::object();
    if (is_personal || content.size() > 0) {
      hashes["quickXorHash"] = ToBase64(content.Hash(DigestKind::kQuickXor));
    }
    if (is_personal) {
      hashes["sha256Hash"] = ToHex(content.Hash(DigestKind::kSha256), Digits::kUpper);
    }
  }
  if (!item.parent) json["root"] = Json::object();
  return json;
}

Json ItemAsAsked(const ApiRequest& request, const Drive& drive, const Item& item) {
  const User& user = request.user();
  // A select of "publication" answers with that member alone, and "expand" is then not looked at.
  if (!request.Option("select", {"publication"}).empty()) {
    return {{"publication", Publication(drive, item, user)}};
  }
  Json json = ItemJson(drive, item, user);
  const auto expand = request.Option("expand", {"children", "permissions", "publication"});
  if (expand.contains("publication")) json["publication"] = Publication(drive, item, user);
  if (expand.contains("permissions")) json["permissions"] = PermissionsJson(item, user);
  if (expand.contains("children")) {
    // No link address is passed, so a next link leads to the folder's own children by id, however
    // the item itself was addressed.
    Json page = ChildrenJson(request, drive, item);
    json["children"] = std::move(page["value"]);
    // Without the "$" the children stop at the first page, and no link leads on.
    const bool links_on =
        request.Option("$expand", {"children", "permissions", "publication"}).contains("children");
    if (links_on && page.contains("@odata.nextLink")) {
      json["children@odata.nextLink"] = page["@odata.nextLink"];
    }
  }
  return json;
}

Json ChildrenJson(const ApiRequest& request, const Drive& drive, const Item& folder,
                  const std::string& link_address) {
  const std::string order = request.call.Query("$orderby");
  // Sorting comes before paging, so that the pages are cut from one order over the whole folder.
  const std::vector<Item*> children =
      order.empty() ? folder.children : Sorted(folder.children, order);
  const Page page = request.PageOf(children.size(),
                                   link_address.empty()
                                       ? request.UrlOf(drive) + "/items/" + folder.id + "/children"
                                       : link_address);

  Json json = {{"value", Json::array()}};
  for (std::size_t i = page.begin; i < page.end; ++i) {
    json["value"].push_back(ItemJson(drive, *children[i], request.user()));
  }
  if (!page.next_link.empty()) json["@odata.nextLink"] = page.next_link;
  // Counts all the children, not those on this page: a folder of five shown two at a time says 5
  // on each page.
  if (drive.info().kind == Drive::Kind::kPersonal) json["@odata.count"] = children.size();
  return json;
}

// States one permission, held by the user who asks. Its id is derived from the email, so it is the
// same on each call.
Json PermissionsJson(const Item& item, const User& user) {
  const Json permission = {{"id", http::Base64Url(user.email)},
                           {"roles", Json::array({item.read_only ? "read" : "write"})},
                           {"grantedTo", IdentitySet(user)}};
  return Json::array({permission});
}

}  // namespace standin::microsoft
