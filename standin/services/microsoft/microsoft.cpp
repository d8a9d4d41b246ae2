/*
 * Answers HTTP calls in the manner of Graph, the older OneDrive APIs and SharePoint. Answer passes
 * a call to Route, which offers it to sign-in and to the transfer addresses before choosing an API
 * by host. The API routes authenticate the caller, then match the rest of the path or hand it to
 * the drive, site or share routes. Refusals are thrown at whatever depth they arise and become
 * error replies in Answer. Keep and Restore carry the drives' state, filed under each drive's id.
 */
#include "standin/services/microsoft/microsoft.h"

#include <stdexcept>

#include "standin/services/json.h"
#include "standin/services/microsoft/routes.h"

namespace standin::microsoft {
namespace {

http::Reply RefusalReply(const Refusal& refusal) {
  const Json error = {{"code", refusal.code},
                      {"message", refusal.message},
                      {"innerError", {{"request-id", RandomText()}}}};
  return JsonReply(refusal.status, {{"error", error}});
}

Json OrNull(const std::string& text) { return text.empty() ? Json() : Json(text); }

// A personal account has no mailbox of Exchange: its "mail" is null, and its address is the name
// it signs in with.
http::Reply Profile(const ApiRequest& request) {
  request.RequireScope("User.Read");
  const User& user = request.user();
  return JsonReply(200, {{"id", user.id},
                         {"displayName", OrNull(user.name)},
                         {"userPrincipalName", user.email},
                         {"mail", request.caller.is_personal ? Json() : OrNull(user.email)},
                         {"jobTitle", nullptr},
                         {"mobilePhone", nullptr}});
}

http::Reply LegacyProfile(const ApiRequest& request) {
  // Nothing has been taken from the path yet, so the version is part of the match. The scope
  // "wl.emails" decides whether "emails" appears: without it the member is left out, not set to
  // null.
  Require(request.Is("GET", "/v5.0/me"), request.Unknown());
  const User& user = request.user();
  Json json = {{"id", user.id}, {"name", OrNull(user.name)}};
  if (request.caller.HasScope("wl.emails")) json["emails"]["account"] = OrNull(user.email);
  return JsonReply(200, json);
}

}  // namespace

Microsoft::Microsoft(Environment& environment)
    : environment_(environment), tenant_(environment.contents), transfers_(environment.contents) {}

std::vector<Service::Storage> Microsoft::Storages() {
  // The pointers lead into tenant_ and identity_, so they are good only while this object exists.
  return {{"onedrive", &PersonalDrive().tree(), &identity_.personal()},
          {"onedrivebusiness", &BusinessDrive().tree(), &identity_.work()},
          {"sharepoint", &Library().tree(), &identity_.work()}};
}

// An empty result means that no route claimed the call. Exceptions of other kinds than these two
// pass through to the caller.
std::optional<http::Reply> Microsoft::Answer(const Call& call) {
  try {
    return Route(call);
  } catch (const Refusal& refusal) {
    return RefusalReply(refusal);
  } catch (const Json::exception& error) {
    // The body is no JSON, lacks a member, or has one of the wrong type.
    return RefusalReply(Invalid(error.what()));
  }
}

void Microsoft::Keep(Json& state, Shelf& shelf) const {
  Json& drives = state["microsoft"] = Json::object();
  for (const Drive& drive : tenant_.drives()) drives[drive.id()] = drive.Keep(shelf);
}

// Walks the drives that exist, not those in the state. A library added at run time must therefore
// be added again before this call, or its state is passed over. A drive without an entry is left
// as it is. The contains checks come first because operator[] on a const Json is undefined for an
// absent key.
void Microsoft::Restore(const Json& state, Shelf& shelf) {
  if (!state.contains("microsoft")) return;
  for (Drive& drive : tenant_.drives()) {
    if (state["microsoft"].contains(drive.id()))
      drive.Restore(state["microsoft"][drive.id()], shelf);
  }
}

Drive& Microsoft::Library(std::string_view url_name, std::string_view site_url) {
  Drive* library = Tenant::FindLibrary(SiteAt(site_url), url_name);
  if (!library) throw std::logic_error("the site has no library " + std::string(url_name));
  return *library;
}

Drive& Microsoft::AddLibrary(const std::string& name, std::string_view site_url) {
  return tenant_.AddLibrary(SiteAt(site_url), name, name);
}

Site& Microsoft::SiteAt(std::string_view url) {
  Site* site = tenant_.FindSite(url);
  if (!site) throw std::logic_error("there is no site at " + std::string(url));
  return *site;
}

ApiRequest Microsoft::Admit(const Call& call, PathCursor path, std::string_view resource) const {
  return {call, path, identity_.Authenticate(call, resource), environment_};
}

std::optional<http::Reply> Microsoft::Route(const Call& call) {
  if (auto reply = identity_.Answer(call)) return reply;
  // Must come before the hosts are compared. The business drive's download and session addresses
  // lie on kMySiteHost, which also serves the older API, and RouteLegacyDrive would answer them
  // with 404.
  if (auto reply = transfers_.Answer(call)) return reply;

  const std::string& host = call.url.host;
  PathCursor path(call.url.path);
  // The metadata is answered ahead of Admit and so needs no token.
  if (host == "graph.microsoft.com") {
    return path.Is("/v1.0/$metadata") ? Metadata() : RouteGraph(call, path);
  }
  if (host == "api.onedrive.com") {
    if (path.Is("/v1.0/$metadata")) return Metadata();
    return RouteLegacyDrive(call, path, kLegacyResource, "/v1.0/drive", PersonalDrive());
  }
  if (host == kMySiteHost) {
    if (path.Is("/_api/v2.0/$metadata")) return Metadata();
    const std::string drive_path = std::string(kMySitePath) + "/_api/v2.0/me/drive";
    return RouteLegacyDrive(call, path, kMySiteResource, drive_path, BusinessDrive());
  }
  if (host == "apis.live.net") return LegacyProfile(Admit(call, path, kLegacyResource));
  return std::nullopt;
}

http::Reply Microsoft::RouteGraph(const Call& call, PathCursor path) {
  // Take moves the path on, so everything below matches without the version. Another version gets
  // 404 before the token is looked at.
  Require(path.Take("/v1.0"), NotFound());
  ApiRequest request = Admit(call, path, kGraphResource);
  const bool is_work = !request.caller.is_personal;

  if (request.Is("GET", "/me")) return Profile(request);
  if (is_work && request.Is("GET", "/organization")) {
    return JsonReply(200, {{"value", Json::array({{{"displayName", kOrganization}}})}});
  }
  // Has to be asked before Take("/me/drive") below, which consumes the front of this path.
  if (is_work && request.Is("GET", "/me/drive/sharepointIds/siteUrl")) {
    return JsonReply(200, {{"value", std::string(kMySiteResource) + kMySitePath}});
  }
  if (request.path.Take("/me/drive")) {
    return RouteDrive(request, is_work ? BusinessDrive() : PersonalDrive(), transfers_);
  }
  if (request.path.Take("/drives")) {
    return RouteDrive(request, Found(tenant_.FindDrive(request.path.TakeId())), transfers_);
  }
  if (request.path.Take("/sites")) return RouteSites(request, tenant_, transfers_);
  if (request.path.Take("/shares")) return RouteShares(request, tenant_);
  throw request.Unknown();
}

http::Reply Microsoft::RouteLegacyDrive(const Call& call, PathCursor path,
                                        std::string_view resource, const std::string& drive_path,
                                        Drive& drive) {
  Require(path.Take(drive_path), NotFound());
  ApiRequest request = Admit(call, path, resource);
  // Must be set before RouteDrive: by its being filled, the transfers also tell the older API's
  // spelling of the conflict annotation from Graph's.
  request.legacy_drive_url = "https://" + call.url.host + drive_path;
  return RouteDrive(request, drive, transfers_);
}

http::Reply Microsoft::Metadata() const {
  Require(!metadata_is_retired_, NotFound());
  return TextReply(200, R"(<edmx:Edmx Version="4.0"/>)", "application/xml");
}

}  // namespace standin::microsoft
