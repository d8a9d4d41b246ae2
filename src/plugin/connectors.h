#pragma once

namespace cirrolink {

// Adds every connector to the registry. May raise.
void FillStorageRegistry();

}  // namespace cirrolink
