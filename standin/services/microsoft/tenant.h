// Every drive and site that there is: a personal OneDrive, and the organization "Example" with a
// business OneDrive, its root site and the site "Team".

#pragma once

#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "standin/services/microsoft/drive.h"

namespace standin::microsoft {

inline constexpr char kOrganization[] = "Example Ltd";
inline constexpr char kSharePointHost[] = "example.sharepoint.com";
inline constexpr char kMySiteHost[] = "example-my.sharepoint.com";
inline constexpr char kMySitePath[] = "/personal/alex_example_com";

inline constexpr char kRootSiteUrl[] = "https://example.sharepoint.com";
inline constexpr char kTeamSiteUrl[] = "https://example.sharepoint.com/sites/Team";

struct Site {
  std::string id;
  std::string name;
  std::string web_url;
  std::vector<Drive*> libraries;
};

class Tenant {
 public:
  explicit Tenant(ContentStore& contents);

  Drive& personal_drive() { return personal_drive_; }
  Drive& business_drive() { return business_drive_; }
  std::list<Drive>& drives() { return drives_; }
  const std::list<Drive>& drives() const { return drives_; }
  std::vector<Site>& sites() { return sites_; }

  // These three answer null when there is none. Addresses match in any letter case.
  Drive* FindDrive(std::string_view id);
  Site* FindSite(std::string_view web_url);
  static Drive* FindLibrary(const Site& site, std::string_view url_name);

  // It has the columns that every library has.
  Drive& AddLibrary(Site& site, const std::string& name, std::string_view url_name);

 private:
  Drive& AddDrive(Drive::Info info);

  ContentStore& contents_;
  std::list<Drive> drives_;
  Drive& personal_drive_;
  Drive& business_drive_;
  std::vector<Site> sites_;
};

}  // namespace standin::microsoft
