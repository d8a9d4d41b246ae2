// What is the same on every system.

#include "platform/platform.h"

namespace cirrolink::platform {
namespace {

velmora::ModuleHandle own_module = nullptr;
std::optional<std::int64_t> held_time;

}  // namespace

velmora::ModuleHandle OwnModule() { return own_module; }

void SetOwnModule(velmora::ModuleHandle module) { own_module = module; }

std::int64_t Now() { return held_time ? *held_time : std::time(nullptr); }

void SetClock(std::optional<std::int64_t> time) { held_time = time; }

}  // namespace cirrolink::platform
