/*
 * Gives a module a test object to register hooks and attach reports with. The constructor
 * withholds both tables until Install offers them. Clients share one object, whose functions get
 * back to the Harness through the pointer stored behind it. Hooks then wait for CallHook and
 * reports for Reports, while lettered operations are only noted. Since the object's address is
 * given out, a Harness must stay where it was built.
 */
#include "standin/host/application/harness.h"

#include <algorithm>

namespace standin {

using velmora::Bool16;
using velmora::HostTestObject;

Harness::Harness(Runtime& runtime, Core& core, Cabinets& cabinets)
    : runtime_(runtime), core_(core), cabinets_(cabinets), object_{Operations(), this} {
  core.Withhold("FeatHFT");
  core.Withhold("QBTest");

  runtime.Bind<&velmora::FeatHFTTable::IsAutomationModeOn>(Answers{false},
                                                           [this] { return automation_mode; });
  runtime.Bind<&velmora::QBTestTable::AcquireTestObject>(Answers{nullptr},
                                                         [this](const void* client) {
                                                           clients_.insert(client);
                                                           return &object_;
                                                         });
  runtime.Bind<&velmora::QBTestTable::ReleaseTestObject>(NeverFails{}, [this](const void* client) {
    // Clients are a set: one that acquires twice counts once, so its second release is already a
    // misuse.
    if (!clients_.erase(client)) runtime_.misuses.emplace_back("a dead test object was released");
  });
}

void Harness::Install() {
  core_.Offer("FeatHFT");
  core_.Offer("QBTest");
}

std::vector<Cabinet> Harness::Reports(const std::string& name) const {
  std::vector<Cabinet> reports;
  for (auto [report, end] = reports_.equal_range(name); report != end; ++report) {
    reports.push_back(cabinets_.Read(report->second));
  }
  return reports;
}

std::int32_t Harness::CallHook(const std::string& name, const std::optional<Cabinet>& parameters) {
  const velmora::TestProc hook = hooks_.at(name);
  const ScopedCabinet lent(cabinets_, parameters.value_or(Cabinet()));
  std::int32_t result = 0;
  // The hook gets null, not an empty cabinet, when there are no parameters. A raised error is
  // answered in place of the result.
  const velmora::ErrorCode error =
      runtime_.frames.Attempt([&] { result = hook(nullptr, parameters ? lent.get() : nullptr); });
  return error ? error : result;
}

void Harness::AddProcedure(const std::string& name, velmora::TestProc procedure) {
  velmora::HostTestProcEntry& entry = procedures_.emplace_back();
  // A longer name is cut at the limit; after a shorter one the entry's bytes are already zero.
  name.copy(entry.name, velmora::kMaxTestNameLength);
  entry.proc = procedure;
  // Sorting moves entries, so `entry` must not be used after this. The map is then filled again,
  // because growth may have moved the array that it points to.
  std::ranges::sort(procedures_, {}, [](const auto& each) { return std::string_view(each.name); });
  procedure_map_ = {static_cast<std::uint32_t>(procedures_.size()), procedures_.data()};
}

// The downcast holds because the object handed out is the base part of `object_`.
Harness& Harness::Of(HostTestObject* object) { return *static_cast<TestObject*>(object)->harness; }

HostTestObject Harness::Operations() {
  const auto procedure_map = [](HostTestObject* self, Bool16) -> const velmora::HostTestProcMap* {
    return &Of(self).procedure_map_;
  };
  return {
      .OperationA = [](HostTestObject* self, const char* name, void*) -> Bool16 {
        return Of(self).Note("A:", name);
      },
      .OperationB = [](HostTestObject* self, void*, const char* name, void*) -> Bool16 {
        return Of(self).Note("B:", name);
      },
      .OperationC = [](HostTestObject* self, const char* name, void*) -> Bool16 {
        return Of(self).Note("C:", name);
      },
      .RegisterHook = [](HostTestObject* self, const char* name, velmora::TestProc hook) -> Bool16 {
        // A name that is taken answers false and keeps its first hook.
        return Of(self).hooks_.emplace(name, hook).second;
      },
      .OperationD = [](HostTestObject* self, const char* name, void*) -> Bool16 {
        return Of(self).Note("D:", name);
      },
      .GetProcMapA = procedure_map,
      .GetProcMapB = procedure_map,
      .GetValue = [](HostTestObject* self, Bool16) -> void* { return &Of(self); },
      .AttachReport = [](HostTestObject* self, const char* name, velmora::HostCabinet report)
          -> Bool16 { return Of(self).Attach(name, report); },
  };
}

bool Harness::Note(const char* letter, const char* name) {
  operations.push_back(std::string(letter) + name);
  return true;
}

bool Harness::Attach(const char* name, velmora::HostCabinet report) {
  // With reports refused, the cabinet is not adopted at all; a raised error also answers false.
  return accepts_reports &&
         !runtime_.frames.Attempt([&] { reports_.emplace(name, cabinets_.Adopt(report)); });
}

}  // namespace standin
