#include <dlfcn.h>
#include <link.h>

#include "platform/platform.h"
#include "velmora/elf_resources.h"

namespace cirrolink::platform {

std::optional<std::string> ModuleFileName(velmora::ModuleHandle module) {
  link_map* map = nullptr;
  if (!module || dlinfo(module, RTLD_DI_LINKMAP, static_cast<void*>(&map)) != 0)
    return std::nullopt;
  return map->l_name;
}

std::optional<std::string_view> FindModuleResource(velmora::ModuleHandle module, const char* type,
                                                   const char* name) {
  return velmora::FindElfResource(module, type, name);
}

std::optional<std::tm> ToLocalTime(std::int64_t time) {
  const std::time_t seconds = time;
  std::tm parts;
  return localtime_r(&seconds, &parts) ? std::optional(parts) : std::nullopt;
}

std::optional<std::tm> ToUtcTime(std::int64_t time) {
  const std::time_t seconds = time;
  std::tm parts;
  return gmtime_r(&seconds, &parts) ? std::optional(parts) : std::nullopt;
}

}  // namespace cirrolink::platform
