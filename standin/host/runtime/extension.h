#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "standin/host/os.h"
#include "standin/host/runtime/core.h"
#include "standin/host/runtime/runtime.h"
#include "velmora/handshake.h"

namespace standin {

// Says which step a module refused.
struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A module that has shaken hands with the host and imported its tables.
class Extension {
 public:
  // Throws LoadError.
  Extension(Runtime& runtime, Core& core, os::Module module, velmora::PlugInMainProc entry);
  // Unloads the module, whether or not it has been initialised.
  ~Extension();
  Extension(const Extension&) = delete;
  Extension& operator=(const Extension&) = delete;

  // Throws LoadError.
  void Initialise();

  const std::string& name() const { return name_; }
  velmora::ModuleHandle module() const { return module_.get(); }

 private:
  void Step(const char* name, const std::function<bool()>& step);

  Frames& frames_;
  os::Module module_;
  velmora::HostHandshakeRecord callbacks_ = {};
  std::string name_;
};

}  // namespace standin
