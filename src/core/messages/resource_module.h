// Which module the plug-in's texts and dialog layouts come from.

#pragma once

#include "velmora/types.h"

namespace cirrolink {

// Chooses, once, the module for the host's interface language: a translation if the host has one,
// otherwise the plug-in's own. May raise.
void LoadLanguageResources();
void ForgetLanguageResources();

// Null until one is chosen.
velmora::ModuleHandle GetLocalizedResourceModule();

// The module that the host's dialog manager looks in. Without a dialog manager, the localized one.
velmora::ModuleHandle CurrentResourceContext();

// Has the dialog manager look in `module` while it lives. Null stands for the localized module, or
// for the plug-in's own when none is chosen.
class StZOLResourceContext {
 public:
  explicit StZOLResourceContext(velmora::ModuleHandle module = nullptr);
  ~StZOLResourceContext();
  StZOLResourceContext(const StZOLResourceContext&) = delete;
  StZOLResourceContext& operator=(const StZOLResourceContext&) = delete;

 private:
  velmora::ModuleHandle saved_;
};

}  // namespace cirrolink
