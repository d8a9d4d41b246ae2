#include "core/automation/test_client.h"

#include <algorithm>
#include <span>

#include "host/protected.h"

namespace cirrolink {
namespace {

using velmora::HostTestObject;
using velmora::HostTestProcEntry;
using velmora::HostTestProcMap;

// Zero or null when there is no harness, or when it raises.
template <class Result, class... Parameters>
Result Forward(host::TestObject& harness,
               Result (*HostTestObject::*operation)(HostTestObject*, Parameters...),
               std::type_identity_t<Parameters>... arguments) {
  return host::Protected(Result(), [&] {
    HostTestObject* object = harness.Acquire();
    return object ? (object->*operation)(object, arguments...) : Result();
  });
}

std::string_view NameOf(const HostTestProcEntry& entry) { return entry.name; }

std::vector<std::string> NamesIn(const HostTestProcMap* map) {
  std::vector<std::string> names;
  if (!map) return names;
  for (const auto& entry : std::span(map->entries, map->count)) names.emplace_back(entry.name);
  return names;
}

std::int32_t Call(const HostTestProcMap* map, void* context, std::string_view name,
                  host::CabinetView parameters) {
  if (!map) return kTestProcMapMissing;
  name = name.substr(0, velmora::kMaxTestNameLength);
  const std::span entries(map->entries, map->count);
  const auto found = std::ranges::lower_bound(entries, name, {}, NameOf);
  if (found == entries.end() || NameOf(*found) != name) return kTestProcNotFound;
  return host::Protected(kTestProcMapMissing,
                         [&] { return found->proc(context, parameters.get()); });
}

}  // namespace

bool QBTestClient::RegisterHook(const char* name, velmora::TestProc hook) {
  return Forward(harness_, &HostTestObject::RegisterHook, name, hook);
}

bool QBTestClient::AttachReport(const char* name, host::CabinetView report) {
  return Forward(harness_, &HostTestObject::AttachReport, name, report.get());
}

bool QBTestClient::HostOperationA(const char* name, void* value) {
  return Forward(harness_, &HostTestObject::OperationA, name, value);
}

bool QBTestClient::HostOperationB(void* first, const char* name, void* second) {
  return Forward(harness_, &HostTestObject::OperationB, first, name, second);
}

bool QBTestClient::HostOperationC(const char* name, void* value) {
  return Forward(harness_, &HostTestObject::OperationC, name, value);
}

bool QBTestClient::HostOperationD(const char* name, void* value) {
  return Forward(harness_, &HostTestObject::OperationD, name, value);
}

const HostTestProcMap* QBTestClient::GetProcMapA(bool flag) {
  if (!proc_map_a_) proc_map_a_ = Forward(harness_, &HostTestObject::GetProcMapA, flag);
  return proc_map_a_;
}

const HostTestProcMap* QBTestClient::GetProcMapB(bool flag) {
  if (!proc_map_b_) proc_map_b_ = Forward(harness_, &HostTestObject::GetProcMapB, flag);
  return proc_map_b_;
}

void* QBTestClient::GetHostValue(bool flag) {
  if (!host_value_) host_value_ = Forward(harness_, &HostTestObject::GetValue, flag);
  return host_value_;
}

std::vector<std::string> QBTestClient::ListProcNamesA() { return NamesIn(GetProcMapA()); }

std::vector<std::string> QBTestClient::ListProcNamesB() { return NamesIn(GetProcMapB()); }

std::int32_t QBTestClient::CallProcA(void* context, std::string_view name,
                                     host::CabinetView parameters) {
  return Call(GetProcMapA(), context, name, parameters);
}

std::int32_t QBTestClient::CallProcB(void* context, std::string_view name,
                                     host::CabinetView parameters) {
  return Call(GetProcMapB(), context, name, parameters);
}

}  // namespace cirrolink
