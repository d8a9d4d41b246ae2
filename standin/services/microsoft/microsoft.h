// The stand-in of Microsoft's services: OneDrive and OneDrive for Business, each through Graph and
// through its older API, and SharePoint.
//
//   key                 tree                                    account
//   "onedrive"          the personal drive                      personal
//   "onedrivebusiness"  the business drive                      work
//   "sharepoint"        "Shared Documents" of the site "Team"   work
//
// "Team" also has the library "Contracts", with a column of every type. The root site has one
// library, named "Documents" and found at "Shared Documents".

#pragma once

#include <string>
#include <string_view>

#include "standin/services/microsoft/identity.h"
#include "standin/services/microsoft/tenant.h"
#include "standin/services/microsoft/transfers.h"
#include "standin/services/service.h"

namespace standin::microsoft {

class Microsoft final : public Service {
 public:
  explicit Microsoft(Environment& environment);

  std::vector<Storage> Storages() override;
  std::optional<http::Reply> Answer(const Call& call) override;
  void Keep(nlohmann::json& state, Shelf& shelf) const override;
  void Restore(const nlohmann::json& state, Shelf& shelf) override;

  // For tests.

  Drive& PersonalDrive() { return tenant_.personal_drive(); }
  Drive& BusinessDrive() { return tenant_.business_drive(); }
  // By the name in its address. Throws when there is none.
  Drive& Library(std::string_view url_name = "Shared Documents",
                 std::string_view site_url = kTeamSiteUrl);
  Drive& AddLibrary(const std::string& name, std::string_view site_url = kTeamSiteUrl);

  // From now on "$metadata" answers 404 in every API.
  void RetireMetadata() { metadata_is_retired_ = true; }
  // Except on the personal drive, an unfinished session keeps others from its name until then.
  void ExpireUploadSessions() { transfers_.ExpireSessions(); }
  // From now on every drive answers a session's If-Match with 412, as users of both generations
  // report, even for the item's current tag.
  void RefuseSessionConditions() { transfers_.RefuseSessionConditions(); }

 private:
  Site& SiteAt(std::string_view url);
  ApiRequest Admit(const Call& call, PathCursor path, std::string_view resource) const;
  std::optional<http::Reply> Route(const Call& call);
  http::Reply RouteGraph(const Call& call, PathCursor path);
  http::Reply RouteLegacyDrive(const Call& call, PathCursor path, std::string_view resource,
                               const std::string& drive_path, Drive& drive);
  http::Reply Metadata() const;

  const Environment& environment_;
  Identity identity_;
  Tenant tenant_;
  Transfers transfers_;
  bool metadata_is_retired_ = false;
};

}  // namespace standin::microsoft
