#include "plugin/connectors.h"

namespace cirrolink {

void FillStorageRegistry() {}

}  // namespace cirrolink
