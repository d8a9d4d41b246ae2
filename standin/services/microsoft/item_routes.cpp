/*
 * Serves the requests on one drive by taking the path apart from the left: a start item, then
 * names below it, then an action. RouteDrive sends uploads off before the target is looked up,
 * since the file may not exist yet; the other item actions need an existing item. CreateFolder,
 * Delete and Move make all their checks before they touch the tree, so a refusal leaves it
 * unchanged.
 */
#include "standin/services/microsoft/item_json.h"
#include "standin/services/microsoft/lists.h"
#include "standin/services/microsoft/routes.h"

namespace standin::microsoft {
namespace {

http::Reply NoContent() { return {.status = 204}; }

// The drive itself. A business drive opens in a browser on its tenant's "-my" host.
Json DriveJson(const Drive& drive) {
  return {{"id", drive.id()},
          {"name", drive.info().name},
          {"driveType", DriveType(drive)},
          {"webUrl", drive.info().web_url}};
}

Item& TakeItem(ApiRequest& request, ItemTree& tree) {
  // "/items/root" has to be tried before "/items", or "root" would be looked up as an id.
  if (request.path.Take("/root") || request.path.Take("/items/root")) return tree.root();
  Require(request.path.Take("/items"), request.Unknown());
  return Found(tree.ById(request.path.TakeId()));
}

// The address of the item that a path starts from, "…/root" or "…/items/{id}".
std::string AddressOf(const ApiRequest& request, const Drive& drive, const Item& start) {
  return request.UrlOf(drive) + (start.parent ? "/items/" + start.id : "/root");
}

// A "/" that came encoded separates names all the same.
Item& Below(ItemTree& tree, const Item& start, const std::vector<std::string>& names) {
  // Names are joined to one path and looked up afresh: "a/b" and "c" below "Docs" give
  // "Docs/a/b/c". Without names the result is the start item itself.
  std::string path = ItemTree::PathOf(start);
  for (const std::string& name : names) path += "/" + name;
  return Found(tree.Find(path));
}

// Tells where an upload goes. Without names it replaces the start item in place, identified by its
// id; with names the last one is the file's name and the others lead to its folder.
Destination DestinationOf(Drive& drive, const Item& start, std::vector<std::string> names) {
  if (names.empty()) {
    // Also protects the next line: the root is a folder, and it is the one item without a parent.
    Require(!start.is_folder(), Invalid("A folder has no content."));
    return {&drive, start.parent->id, start.name, OnConflict::kReplace, start.id};
  }
  const std::string name = names.back();
  names.pop_back();
  // The folder must exist, the file need not: for "a" and "b.txt", a missing "a" is refused and a
  // missing "b.txt" is not.
  return {&drive, Below(drive.tree(), start, names).id, name};
}

http::Reply CreateFolder(const ApiRequest& request, Drive& drive, Item& parent) {
  const Json body = ReadJson(request.call);
  // A conflict behavior left out counts as "fail", the one that is served; "rename" or "replace"
  // is refused.
  Require(parent.is_folder() && body.at("folder").is_object() &&
              body.value("@microsoft.graph.conflictBehavior", "fail") == "fail",
          Invalid("No such item can be created here."));
  const auto name = body.at("name").get<std::string>();
  drive.RequireValidName(name, true);
  drive.RequireWritable(parent, request.user());
  Require(!drive.tree().Child(parent, name), NameTaken());
  return JsonReply(201, ItemJson(drive, drive.tree().AddFolder(parent, name), request.user()));
}

http::Reply Delete(const ApiRequest& request, Drive& drive, Item& item) {
  Require(item.parent != nullptr, Denied("The root cannot be deleted."));
  drive.RequireWritable(item, request.user());
  drive.tree().Remove(item);
  return NoContent();
}

// Serves renaming and moving alike. What the body leaves out keeps its present value, so a body
// with just a "name" renames the item where it is.
http::Reply Move(const ApiRequest& request, Drive& drive, Item& item) {
  Require(item.parent != nullptr, Denied("The root cannot be moved."));
  ItemTree& tree = drive.tree();
  const Json body = ReadJson(request.call);
  const std::string name = body.value("name", item.name);
  Item& parent = Found(tree.ById(body.value("/parentReference/id"_json_pointer, item.parent->id)));

  // Checks a changed name only, so an item can move to another folder whatever its present name.
  if (name != item.name) drive.RequireValidName(name, item.is_folder());
  // Walks from the new parent up to the root. Meeting the item on the way means that a folder
  // would land inside itself, which would cut it off from the tree; a file as parent is refused
  // too.
  for (const Item* above = &parent; above; above = above->parent) {
    Require(above != &item && above->is_folder(), Invalid("The item cannot go there."));
  }
  drive.RequireWritable(item, request.user());
  drive.RequireWritable(parent, request.user());
  const Item* holder = tree.Child(parent, name);
  // The item may itself hold the name, as when the request changes neither name nor folder; that
  // is no conflict.
  Require(!holder || holder == &item, NameTaken());
  tree.Move(item, parent, name);
  return JsonReply(200, ItemJson(drive, item, request.user()));
}

// The last stop of RouteDrive, so requests that match nothing else end here too. Write access is
// checked before the action is recognized.
http::Reply RouteCheckOut(const ApiRequest& request, Drive& drive, Item& file) {
  Require(drive.info().kind != Drive::Kind::kPersonal, request.Unknown());
  drive.RequireWritable(file, request.user());
  if (request.Is("POST", "/checkout")) {
    drive.CheckOut(file, request.user());
  } else if (request.Is("POST", "/checkin")) {
    drive.CheckIn(file, ReadJson(request.call).value("comment", ""));
  } else if (request.Is("POST", "/discardCheckout")) {
    drive.DiscardCheckOut(file);
  } else {
    throw request.Unknown();
  }
  return NoContent();
}

}  // namespace

http::Reply RouteDrive(ApiRequest& request, Drive& drive, Transfers& transfers) {
  request.RequireAccess(drive);
  // Without a path, Is matches once the whole path has been taken; "/list" and longer paths
  // therefore get past this line.
  if (request.Is("GET")) return JsonReply(200, DriveJson(drive));
  if (request.Is("GET", "/list")) return ListReply(200, drive);

  const Item& start = TakeItem(request, drive.tree());
  const auto names = request.path.TakeNames().value_or(std::vector<std::string>());
  // The upload routes stay above the lookup of the item below, which would refuse a file that is
  // yet to be created.
  if (request.Is("PUT", "/content")) {
    return transfers.Put(request, DestinationOf(drive, start, names));
  }
  if (request.Is("POST", "/createUploadSession") ||
      (request.Is("POST", "/upload.createSession") && !request.legacy_drive_url.empty())) {
    return transfers.CreateSession(request, DestinationOf(drive, start, names));
  }

  // From here on the target must exist.
  Item& item = Below(drive.tree(), start, names);
  if (request.Is("GET")) return JsonReply(200, ItemAsAsked(request, drive, item));
  if (request.Is("GET", "/children")) {
    // Graph's link to the next page of children listed by path drops the path: followed as
    // given, it lists the item that the path starts from.
    const std::string link_address =
        names.empty() ? std::string() : AddressOf(request, drive, start) + "/children";
    return JsonReply(200, ChildrenJson(request, drive, item, link_address));
  }
  if (request.Is("GET", "/content")) return transfers.RedirectToContent(request, drive, item);
  if (request.Is("GET", "/listItem")) return ListItemReply(request, drive, item);
  if (request.Is("PATCH", "/listItem/fields")) return PatchFields(request, drive, item);
  if (request.Is("POST", "/children")) return CreateFolder(request, drive, item);
  if (request.Is("PATCH")) return Move(request, drive, item);
  if (request.Is("DELETE")) return Delete(request, drive, item);
  return RouteCheckOut(request, drive, item);
}

}  // namespace standin::microsoft
