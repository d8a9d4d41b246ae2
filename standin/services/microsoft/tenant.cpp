/*
 * Sets up the drives and sites that exist from the start, finds them by id or address, and adds
 * libraries later on. The drives live in one std::list, whose elements stay in place as it grows,
 * so the sites' pointers and the references to the two OneDrives remain valid. A library's address
 * is built from its site's, and a search builds the address in the same way before comparing.
 */
#include "standin/services/microsoft/tenant.h"

#include <algorithm>
#include <utility>

#include "standin/services/microsoft/identity.h"

namespace standin::microsoft {
namespace {

constexpr const char* kCommonColumns[] = {
    R"({"name": "ID", "displayName": "ID", "readOnly": true})",
    R"({"name": "FileLeafRef", "displayName": "Name"})",
    R"({"name": "Title", "displayName": "Title",
        "text": {"allowMultipleLines": false, "maxLength": 255}})",
    R"({"name": "Modified", "displayName": "Modified", "readOnly": true,
        "dateTime": {"format": "dateTime", "displayAs": "default"}})",
    R"({"name": "Editor", "displayName": "Modified By", "readOnly": true,
        "personOrGroup": {"allowMultipleSelection": false, "chooseFromType": "peopleOnly"}})",
};

// Each string is the JSON of one column, handed to AddColumn. The member holding the settings,
// such as "number" or "choice", tells the type; "Link" has none. "Copies" is limited to 1 through
// 100, while the bounds of "Rate" are the largest finite doubles and so leave it practically
// unlimited.
constexpr const char* kContractColumns[] = {
    R"({"name": "Counterparty", "displayName": "Counterparty", "required": true,
        "text": {"allowMultipleLines": false, "maxLength": 64}})",
    R"({"name": "Notes", "displayName": "Notes",
        "text": {"allowMultipleLines": true, "linesForEditing": 6, "textType": "plain"}})",
    R"({"name": "Copies", "displayName": "Copies",
        "number": {"decimalPlaces": "none", "displayAs": "number",
                   "minimum": 1.0, "maximum": 100.0}})",
    R"({"name": "Rate", "displayName": "Rate",
        "number": {"decimalPlaces": "two", "displayAs": "number",
                   "minimum": -1.7976931348623157e+308, "maximum": 1.7976931348623157e+308}})",
    R"({"name": "Amount", "displayName": "Amount", "currency": {"locale": "en-US"}})",
    R"({"name": "Signed", "displayName": "Signed on",
        "dateTime": {"format": "dateOnly", "displayAs": "default"}})",
    R"({"name": "Due", "displayName": "Due",
        "dateTime": {"format": "dateTime", "displayAs": "default"}})",
    R"({"name": "Confidential", "displayName": "Confidential", "boolean": {},
        "defaultValue": {"value": "1"}})",
    R"({"name": "Status", "displayName": "Status", "required": true,
        "choice": {"choices": ["Draft", "In review", "Final"], "allowTextEntry": false,
                   "displayAs": "dropDownMenu"}})",
    R"({"name": "Regions", "displayName": "Regions",
        "choice": {"choices": ["North", "South", "East", "West"], "allowTextEntry": true,
                   "displayAs": "checkBoxes"}})",
    R"({"name": "Owner", "displayName": "Owner",
        "personOrGroup": {"allowMultipleSelection": false, "chooseFromType": "peopleOnly"}})",
    R"({"name": "Project", "displayName": "Project",
        "lookup": {"columnName": "Title", "allowMultipleValues": false}})",
    R"({"name": "Reference", "displayName": "Reference", "readOnly": true, "calculated": {}})",
    R"({"name": "Link", "displayName": "Link"})",
};

std::string SiteId(std::uint64_t number) {
  // TakeSite compares ids exactly, so a client has to send this lower-case form.
  return http::ToLower(std::string(kSharePointHost) + "," + Guid(0x517E0000, number) + "," +
                       Guid(0x0EB00000, number));
}

std::string LibraryUrl(const Site& site, std::string_view url_name) {
  return site.web_url + "/" + http::Encode(url_name);
}

}  // namespace

// Members are initialized in the order of their declaration. AddDrive uses contents_ and drives_,
// so both must stay declared ahead of the two references that call it. The OneDrives become drives
// 1 and 2, and the libraries below 3 to 5.
Tenant::Tenant(ContentStore& contents)
    : contents_(contents),
      personal_drive_(AddDrive({Drive::Kind::kPersonal, "OneDrive", "https://onedrive.live.com"})),
      business_drive_(AddDrive({Drive::Kind::kBusiness, "OneDrive",
                                std::string(kMySiteResource) + kMySitePath + "/Documents"})),
      sites_{{SiteId(1), "Example", kRootSiteUrl}, {SiteId(2), "Team", kTeamSiteUrl}} {
  AddLibrary(*FindSite(kRootSiteUrl), "Documents", "Shared Documents");

  Site& team = *FindSite(kTeamSiteUrl);
  AddLibrary(team, "Shared Documents", "Shared Documents");
  Drive& contracts = AddLibrary(team, "Contracts", "Contracts");
  for (const char* column : kContractColumns) contracts.AddColumn(column);
}

Drive* Tenant::FindDrive(std::string_view id) {
  const auto found = std::ranges::find(drives_, id, &Drive::id);
  return found == drives_.end() ? nullptr : &*found;
}

Site* Tenant::FindSite(std::string_view web_url) {
  for (Site& site : sites_) {
    if (http::ToLower(site.web_url) == http::ToLower(web_url)) return &site;
  }
  return nullptr;
}

Drive* Tenant::FindLibrary(const Site& site, std::string_view url_name) {
  // Compares addresses, not display names: the root site's library is found as "Shared Documents"
  // and not as "Documents". The name is passed unescaped, since LibraryUrl encodes it.
  const std::string wanted = http::ToLower(LibraryUrl(site, url_name));
  for (Drive* library : site.libraries) {
    if (http::ToLower(library->info().web_url) == wanted) return library;
  }
  return nullptr;
}

Drive& Tenant::AddLibrary(Site& site, const std::string& name, std::string_view url_name) {
  // The site's id is given for libraries; the two OneDrives leave that field at its default.
  Drive& library = AddDrive({Drive::Kind::kLibrary, name, LibraryUrl(site, url_name), site.id});
  for (const char* column : kCommonColumns) library.AddColumn(column);
  site.libraries.push_back(&library);
  return library;
}

Drive& Tenant::AddDrive(Drive::Info info) {
  // The size is read before the drive is added, so numbering starts at 1 and follows the order of
  // creation. Reordering the calls in the constructor would renumber the drives.
  return drives_.emplace_back(contents_, drives_.size() + 1, std::move(info));
}

}  // namespace standin::microsoft
