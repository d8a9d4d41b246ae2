#include "tests/support/built_module.h"

#include "standin/host/os.h"

namespace cirrolink {

// Every program is built into the module's folder.
std::filesystem::path BuiltModuleFile() {
  return standin::os::OwnProgramFile().replace_filename(CIRROLINK_MODULE_NAME);
}

}  // namespace cirrolink
