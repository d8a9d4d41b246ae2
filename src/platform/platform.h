// Everything that the plug-in asks of the operating system. posix.cpp and windows.cpp each
// implement it; no other file knows which system it is built for.

#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "velmora/types.h"

#ifdef _WIN32
#define CIRROLINK_EXPORT extern "C" __declspec(dllexport)
#else
#define CIRROLINK_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace cirrolink::platform {

// Modules

velmora::ModuleHandle OwnModule();
void SetOwnModule(velmora::ModuleHandle module);

std::optional<std::string> ModuleFileName(velmora::ModuleHandle module);

// The bytes of a resource, valid while the module is loaded. As on Windows, the letter case of
// `type` and `name` does not matter.
std::optional<std::string_view> FindModuleResource(velmora::ModuleHandle module, const char* type,
                                                   const char* name);

// Time

// Seconds since 1970-01-01 00:00 UTC.
std::int64_t Now();

// Holds Now() at `time`; with nothing, the system's clock counts again.
void SetClock(std::optional<std::int64_t> time);

std::optional<std::tm> ToLocalTime(std::int64_t time);
std::optional<std::tm> ToUtcTime(std::int64_t time);

}  // namespace cirrolink::platform
