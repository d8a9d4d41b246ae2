/*
 * Answers Graph's requests about SharePoint sites and shared addresses. RouteSites settles account
 * and scope first, then takes the site and perhaps a library off the path, and leaves a library's
 * files to RouteDrive. RouteShares turns a sharing id back into an address and looks for the drive
 * whose own address it begins with. Taking an id or names moves the request's path on, so the
 * order of the checks is part of the matching.
 */
#include <algorithm>

#include "standin/services/microsoft/item_json.h"
#include "standin/services/microsoft/lists.h"
#include "standin/services/microsoft/routes.h"

namespace standin::microsoft {
namespace {

// By its id, or by its host and path: "example.sharepoint.com:/sites/Team".
Site& TakeSite(ApiRequest& request, Tenant& tenant) {
  const std::string id = request.path.TakeId();
  if (const auto names = request.path.TakeNames()) {
    Require(http::ToLower(id) == kSharePointHost, Invalid("The host is not this tenant's."));
    std::string url = kRootSiteUrl;
    for (const std::string& name : *names) url += "/" + name;
    return Found(tenant.FindSite(url));
  }
  const auto found = std::ranges::find(tenant.sites(), id, &Site::id);
  Require(found != tenant.sites().end(), NotFound());
  return *found;
}

// By its drive's id or its list's.
template <class IdOf>
Drive& TakeLibrary(ApiRequest& request, const Site& site, IdOf id_of) {
  // Searches this site's libraries alone, so the id of another site's library gets 404. The
  // elements are pointers, hence the two dereferences at the end.
  const auto found = std::ranges::find(site.libraries, request.path.TakeId(), id_of);
  Require(found != site.libraries.end(), NotFound());
  return **found;
}

Json SiteJson(const Site& site) {
  return {{"id", site.id},
          {"name", site.name},
          {"displayName", site.name},
          {"webUrl", site.web_url},
          {"siteCollection", {{"hostname", kSharePointHost}}}};
}

Json LibrariesJson(const ApiRequest& request, const Site& site) {
  const Page page =
      request.PageOf(site.libraries.size(), kGraphUrl + ("/sites/" + site.id) + "/drives");
  Json json = {{"value", Json::array()}};
  for (std::size_t i = page.begin; i < page.end; ++i) {
    Drive& library = *site.libraries[i];
    // A library's two dates are those of its root folder.
    const Json root = ItemJson(library, library.tree().root(), request.user());
    json["value"].push_back({{"id", library.id()},
                             {"name", library.info().name},
                             {"driveType", DriveType(library)},
                             {"webUrl", library.info().web_url},
                             {"createdDateTime", root["createdDateTime"]},
                             {"lastModifiedDateTime", root["lastModifiedDateTime"]}});
  }
  if (!page.next_link.empty()) json["@odata.nextLink"] = page.next_link;
  return json;
}

http::Reply CreateLibrary(const ApiRequest& request, Tenant& tenant, Site& site) {
  const Json body = ReadJson(request.call);
  Require(body.at("list").at("template") == "documentLibrary", Invalid("No such template."));
  const auto name = body.at("displayName").get<std::string>();
  Require(!name.empty(), Invalid("The name is empty."));
  // The name also becomes the end of the address, and it is the address that must be free, in any
  // letter case. In the root site "shared documents" is taken, although that library is named
  // "Documents".
  Require(!Tenant::FindLibrary(site, name), NameTaken());
  return ListReply(201, tenant.AddLibrary(site, name, name));
}

// The address in a sharing id: "u!" and the address in base64url without padding.
std::string SharedUrl(const std::string& sharing_id) {
  constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string url;
  std::size_t bits = 0;
  int held = 0;
  // Starts after "u!". Each character adds six bits, and once eight or more are held the oldest
  // eight leave as a byte. For "TWFu" (19, 22, 5, 46), "W" makes 12 bits: "M" leaves and 4 stay.
  // "F" makes 10: "a" leaves and 2 stay. "u" makes 8: "n" leaves. The cast drops the older bits
  // still in front.
  for (std::size_t i = 2; i < sharing_id.size(); ++i) {
    bits = bits << 6 | kAlphabet.find(sharing_id[i]);
    held += 6;
    if (held >= 8) url += static_cast<char>(bits >> (held -= 8));
  }
  // Encoding the result again catches what the loop lets pass: another prefix, padding, stray bits
  // at the end, and characters outside the alphabet, for which find returns npos.
  Require("u!" + http::Base64Url(url) == sharing_id, Invalid("The sharing id is malformed."));
  return url;
}

// Decoded, without its query, and ending in "/".
std::string Comparable(const std::string& url) {
  // The query is cut off before decoding, so an escaped "?" stays part of the name. The final "/"
  // keeps ".../Contracts2" from counting as inside ".../Contracts".
  const std::string path = url.substr(0, url.find('?'));
  return http::ToLower(http::Decode(path).value_or(path)) + "/";
}

}  // namespace

http::Reply RouteSites(ApiRequest& request, Tenant& tenant, Transfers& transfers) {
  Require(!request.caller.is_personal, Invalid("A personal account has no sites."));
  request.RequireScope("Sites.ReadWrite.All");
  Site& site = TakeSite(request, tenant);
  if (request.Is("GET")) return JsonReply(200, SiteJson(site));
  // Asked while "/drives" is still on the path; the Take below expects a library's id after it.
  if (request.Is("GET", "/drives")) return JsonReply(200, LibrariesJson(request, site));
  if (request.Is("POST", "/lists")) return CreateLibrary(request, tenant, site);
  if (request.path.Take("/drives")) {
    return RouteDrive(request, TakeLibrary(request, site, &Drive::id), transfers);
  }
  Require(request.path.Take("/lists"), request.Unknown());
  const Drive& library = TakeLibrary(request, site, &Drive::list_id);
  Require(request.Is("GET", "/columns"), request.Unknown());
  return ColumnsReply(library);
}

http::Reply RouteShares(ApiRequest& request, Tenant& tenant) {
  const std::string url = Comparable(SharedUrl(request.path.TakeId()));
  for (Drive& drive : tenant.drives()) {
    const std::string root = Comparable(drive.info().web_url);
    if (!url.starts_with(root)) continue;
    request.RequireAccess(drive);
    // What is left is the path below the drive's root, in lower case: "a.pdf/" for a file in it,
    // or nothing for the root itself. Access is checked first, so a caller without it is refused
    // whether or not the item exists.
    const Item& item = Found(drive.tree().Find(url.substr(root.size())));
    if (request.Is("GET", "/driveItem")) return JsonReply(200, ItemAsAsked(request, drive, item));
    Require(request.Is("GET", "/driveItem/permissions"), request.Unknown());
    return JsonReply(200, {{"value", PermissionsJson(item, request.user())}});
  }
  throw NotFound();
}

}  // namespace standin::microsoft
