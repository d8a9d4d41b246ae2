#include "plugin/lifecycle.h"

namespace cirrolink {

bool Initialise() { return true; }

void ShutdownObjects() {}

}  // namespace cirrolink
