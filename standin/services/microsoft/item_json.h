// Items and listings as the APIs describe them.

#pragma once

#include "standin/services/json.h"
#include "standin/services/microsoft/api_request.h"

namespace standin::microsoft {

const char* DriveType(const Drive& drive);

// The members that come unasked.
Json ItemJson(const Drive& drive, const Item& item, const User& user);

// The item with what "select" and "expand" ask for.
Json ItemAsAsked(const ApiRequest& request, const Drive& drive, const Item& item);

// A page of "value", with "@odata.nextLink" while more remain. The link names `link_address`, the
// folder's own "…/items/{id}/children" unless given.
Json ChildrenJson(const ApiRequest& request, const Drive& drive, const Item& folder,
                  const std::string& link_address = {});

Json PermissionsJson(const Item& item, const User& user);

}  // namespace standin::microsoft
