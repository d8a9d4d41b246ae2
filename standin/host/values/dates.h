#pragma once

#include "standin/host/runtime/runtime.h"

namespace standin {

// The table "InetAxes".
void BindDates(Runtime& runtime);

}  // namespace standin
