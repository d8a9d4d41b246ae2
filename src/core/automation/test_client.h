#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/cabinet.h"
#include "host/test_object.h"
#include "velmora/automation.h"

namespace cirrolink {

// What a call by name answers when it reaches no procedure.
inline constexpr std::int32_t kTestProcNotFound = 4;
inline constexpr std::int32_t kTestProcMapMissing = 5;

// The way to the host's automation harness, made on the stack for one task. Nothing here raises:
// without a harness, every operation answers false, null or nothing.
class QBTestClient {
 public:
  bool RegisterHook(const char* name, velmora::TestProc hook);
  // When this answers true, `report` is the harness's.
  bool AttachReport(const char* name, host::CabinetView report);

  // Passed on as they are; what they mean is the harness's affair.
  bool HostOperationA(const char* name, void* value);
  bool HostOperationB(void* first, const char* name, void* second);
  bool HostOperationC(const char* name, void* value);
  bool HostOperationD(const char* name, void* value);

  // Each keeps the first answer that is not null, whatever the flag of a later call.
  const velmora::HostTestProcMap* GetProcMapA(bool flag = false);
  const velmora::HostTestProcMap* GetProcMapB(bool flag = false);
  void* GetHostValue(bool flag = false);

  std::vector<std::string> ListProcNamesA();
  std::vector<std::string> ListProcNamesB();

  // Only the first velmora::kMaxTestNameLength characters of `name` count.
  std::int32_t CallProcA(void* context, std::string_view name, host::CabinetView parameters);
  std::int32_t CallProcB(void* context, std::string_view name, host::CabinetView parameters);

 private:
  host::TestObject harness_;
  const velmora::HostTestProcMap* proc_map_a_ = nullptr;
  const velmora::HostTestProcMap* proc_map_b_ = nullptr;
  void* host_value_ = nullptr;
};

}  // namespace cirrolink
