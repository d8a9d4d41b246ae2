#pragma once

#include <string>

#include "filesystem/storage_path.h"
#include "host/cabinet.h"

namespace cirrolink {

// What a named item operation is given. Each operation answers whether it succeeded, and may raise.
struct ItemRequest {
  // Empty when the parameters have no such string.
  std::string String(const char* key) const { return parameters.GetString(key).value_or(""); }

  // Neither is null when the table of operations says that it is needed.
  TPStoragePathname path;
  host::CabinetView parameters;
};

// Parameters that several operations share.
inline constexpr char kConnectorKeyParameter[] = "connectorKey";
inline constexpr char kFilePathParameter[] = "filePath";  // A SharePoint URL.
inline constexpr char kAccountIdOutput[] = "ConnectorAccountId";

}  // namespace cirrolink
