// The host opens a file by its URL on its own, and asks the plug-in only for a token that will do.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/cabinet.h"

namespace cirrolink {

// Takes "fileUrl" out of `parameters`, and answers 1 when it has written "accessToken"; otherwise
// 0, or the StorageResult that kept it from a token. A token is handed out only without a
// "fileUrl", or for an https address on the account's service or its web site, a Graph path
// counting as an address of Graph's; any other address, and a "fileUrl" that is no string, gets
// 0. When the account's grant does not
// reach the file, the user is asked to sign in again, and "accountId" tells as whom. May raise.
std::int16_t OpenFileByUrl(const std::string& connector_key, const std::string& account_id,
                           host::CabinetView parameters);

// The "scp" claim of a JSON web token; empty when it has none, or is no such token.
std::string ReadTokenScopes(std::string_view token);

}  // namespace cirrolink
