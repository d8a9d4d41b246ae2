// Finds a resource of a loaded ELF module (see resources.h). For POSIX code on either side.

#pragma once

#include <dlfcn.h>
#include <link.h>
#include <strings.h>

#include <cstring>
#include <optional>
#include <string_view>

#include "velmora/resources.h"

namespace velmora {

inline std::optional<std::string_view> FindInNotes(std::string_view notes, const char* type,
                                                   const char* name) {
  const auto padded = [](std::size_t size) { return (size + 3) / 4 * 4; };
  while (notes.size() >= sizeof(ElfW(Nhdr))) {
    ElfW(Nhdr) header;
    std::memcpy(&header, notes.data(), sizeof header);
    const std::size_t content_start = sizeof header + padded(header.n_namesz);
    const std::size_t end = content_start + padded(header.n_descsz);
    if (end > notes.size()) break;

    if (notes.substr(sizeof header, header.n_namesz) ==
        std::string_view(kResourceNoteOwner, sizeof kResourceNoteOwner)) {
      const char* its_type = notes.data() + content_start;
      const char* its_name = its_type + std::strlen(its_type) + 1;
      if (strcasecmp(its_type, type) == 0 && strcasecmp(its_name, name) == 0) {
        return std::string_view(its_name + std::strlen(its_name) + 1, its_type + header.n_descsz);
      }
    }
    notes.remove_prefix(end);
  }
  return std::nullopt;
}

// `module` is a handle from dlopen.
inline std::optional<std::string_view> FindElfResource(ModuleHandle module, const char* type,
                                                       const char* name) {
  link_map* map = nullptr;
  const ElfW(Phdr)* segments = nullptr;
  if (!module || dlinfo(module, RTLD_DI_LINKMAP, static_cast<void*>(&map)) != 0)
    return std::nullopt;

  const int count = dlinfo(module, RTLD_DI_PHDR, static_cast<void*>(&segments));
  for (int i = 0; i < count; ++i) {
    if (segments[i].p_type != PT_NOTE) continue;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the loader gives addresses as integers.
    const auto* notes = reinterpret_cast<const char*>(map->l_addr + segments[i].p_vaddr);
    if (const auto found = FindInNotes({notes, segments[i].p_memsz}, type, name)) return found;
  }
  return std::nullopt;
}

}  // namespace velmora
