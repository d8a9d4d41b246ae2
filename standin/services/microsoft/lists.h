// The list behind a SharePoint library: its columns, and the fields of each file.

#pragma once

#include "standin/services/microsoft/api_request.h"

namespace standin::microsoft {

// Each refuses a drive that is no library.
http::Reply ListReply(int status, const Drive& library);
http::Reply ColumnsReply(const Drive& library);
http::Reply ListItemReply(const ApiRequest& request, const Drive& library, const Item& file);

// Stores all of the request's values or, when one does not suit its column, none.
http::Reply PatchFields(const ApiRequest& request, Drive& library, Item& file);

}  // namespace standin::microsoft
