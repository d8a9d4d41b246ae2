#pragma once

#include <map>
#include <string>
#include <string_view>

#include "standin/host/runtime/runtime.h"
#include "standin/host/values/texts.h"

namespace standin {

using Dictionary = std::map<std::string, std::string>;

// Lines that are not entries are passed over.
Dictionary ParseDictionary(std::string_view text);

// What the host reads out of a module's resources, and which module that is.
class Resources {
 public:
  Resources(Runtime& runtime, Texts& texts);

  // Empty when the module has none.
  const Dictionary& DictionaryOf(velmora::ModuleHandle module);

  // The dialog manager's resource context.
  velmora::ModuleHandle context() const { return context_; }
  void ForgetModule() { dictionaries_.clear(); }

  // What "LoadLocalizedModule" answers.
  velmora::ModuleHandle localized_module = nullptr;

 private:
  velmora::ModuleHandle context_ = nullptr;
  std::map<velmora::ModuleHandle, Dictionary> dictionaries_;
};

}  // namespace standin
