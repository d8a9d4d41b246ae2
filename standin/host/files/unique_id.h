#pragma once

#include <string>

#include "standin/host/runtime/runtime.h"

namespace standin {

// 32 hexadecimal digits that no process has had before.
std::string NewUniqueName();

void BindUniqueIds(Runtime& runtime);

}  // namespace standin
