// The tables "FeatHFT" and "QBTest", through which the host's automation harness observes and
// steers a module. A host that runs without the harness has neither.

#pragma once

#include "velmora/types.h"

namespace velmora {

struct FeatHFTTable {
  Bool16 (*IsAutomationModeOn)();
};

// A hook, or a procedure of the harness. The caller keeps the parameters, which may be null.
using TestProc = std::int32_t (*)(void* context, HostCabinet parameters);

inline constexpr std::size_t kMaxTestNameLength = 128;

struct HostTestProcEntry {
  char name[kMaxTestNameLength + 1];
  TestProc proc;
};

// Owned by the harness, and sorted by name, byte by byte.
struct HostTestProcMap {
  std::uint32_t count;
  const HostTestProcEntry* entries;
};

// The harness as one client sees it. What the lettered operations mean is the harness's affair.
struct HostTestObject {
  void* reserved[10];
  Bool16 (*OperationA)(HostTestObject* self, const char* name, void* value);
  Bool16 (*OperationB)(HostTestObject* self, void* first, const char* name, void* second);
  Bool16 (*OperationC)(HostTestObject* self, const char* name, void* value);
  // The hook outlives the test object.
  Bool16 (*RegisterHook)(HostTestObject* self, const char* name, TestProc hook);
  Bool16 (*OperationD)(HostTestObject* self, const char* name, void* value);
  const HostTestProcMap* (*GetProcMapA)(HostTestObject* self, Bool16 flag);
  const HostTestProcMap* (*GetProcMapB)(HostTestObject* self, Bool16 flag);
  void* (*GetValue)(HostTestObject* self, Bool16 flag);
  // When this answers true the cabinet is the harness's. The module goes on writing into it.
  Bool16 (*AttachReport)(HostTestObject* self, const char* name, HostCabinet report);
};

struct QBTestTable {
  HostTestObject* (*AcquireTestObject)(const void* client);
  void (*ReleaseTestObject)(const void* client);
};

}  // namespace velmora
