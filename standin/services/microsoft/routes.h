// The routes of the APIs. Each takes over where the request's path has got to, and answers or
// throws a Refusal.

#pragma once

#include "standin/services/microsoft/api_request.h"
#include "standin/services/microsoft/tenant.h"
#include "standin/services/microsoft/transfers.h"

namespace standin::microsoft {

// What follows "/drive" or "/drives/{id}".
http::Reply RouteDrive(ApiRequest& request, Drive& drive, Transfers& transfers);

// What follows "/sites".
http::Reply RouteSites(ApiRequest& request, Tenant& tenant, Transfers& transfers);

// What follows "/shares".
http::Reply RouteShares(ApiRequest& request, Tenant& tenant);

}  // namespace standin::microsoft
