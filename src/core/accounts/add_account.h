#pragma once

#include <optional>
#include <string>

#include "host/cabinet.h"

namespace cirrolink {

// Signs a user in, stores the account, and answers the id that the host keeps it under. When it
// answers nothing the user has been told why, where that is of any use.
//
// A SharePoint account needs "sharepointSite" among the parameters, and may have a
// "connectorDisplayName". Under the automation harness "authStepToPerform" asks for a single step
// instead. For the other connectors `parameters` may be null.
std::optional<std::string> AddAccountStep(const std::string& connector_key,
                                          host::CabinetView parameters);

}  // namespace cirrolink
