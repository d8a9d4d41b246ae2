// How the host brings a module to life: PlugInMain, then the setup routine, the handshake, and
// the handshake's callbacks in the order in which they are declared.

#pragma once

#include "velmora/core.h"
#include "velmora/types.h"

namespace velmora {

inline constexpr std::uint32_t kHandshakeVersion = 0x20000;

using LifecycleProc = Bool16 (*)();

struct HostHandshakeRecord {
  std::uint8_t reserved[6];
  Atom extension_name;
  LifecycleProc export_tables;
  LifecycleProc import_tables;
  LifecycleProc initialise;
  LifecycleProc unload;
};
static_assert(offsetof(HostHandshakeRecord, extension_name) == 6);
static_assert(offsetof(HostHandshakeRecord, export_tables) == 8);
static_assert(offsetof(HostHandshakeRecord, import_tables) == 16);
static_assert(offsetof(HostHandshakeRecord, initialise) == 24);
static_assert(offsetof(HostHandshakeRecord, unload) == 32);

using HandshakeProc = Bool16 (*)(std::uint32_t version, HostHandshakeRecord* record);

struct HostSetupRecord {
  std::uint32_t version;
  ExtensionId extension_id;
  const CoreTable* core;
  HandshakeProc handshake;  // Written by the module.
};
static_assert(offsetof(HostSetupRecord, extension_id) == 8);
static_assert(offsetof(HostSetupRecord, core) == 16);
static_assert(offsetof(HostSetupRecord, handshake) == 24);

using SetupProc = Bool16 (*)(std::uint32_t version, HostSetupRecord* record);

struct HostData {
  void* application;
  ModuleHandle module;
};

// The type of a module's one export, "PlugInMain".
using PlugInMainProc = Bool16 (*)(std::uint32_t requested_version, std::uint32_t* granted_version,
                                  SetupProc* setup, const HostData* data);

}  // namespace velmora
