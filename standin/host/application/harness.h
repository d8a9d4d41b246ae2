#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "standin/host/runtime/core.h"
#include "standin/host/values/cabinets.h"

namespace standin {

// The automation harness. A host has none until it is installed, before the module is loaded.
class Harness {
 public:
  Harness(Runtime& runtime, Core& core, Cabinets& cabinets);

  void Install();

  // Every report of that name as it reads now, oldest first.
  std::vector<Cabinet> Reports(const std::string& name) const;
  std::size_t report_count() const { return reports_.size(); }

  bool HasHook(const std::string& name) const { return hooks_.contains(name); }
  // Throws std::out_of_range for an unknown hook. Answers the hook's result, or a raised error.
  std::int32_t CallHook(const std::string& name, const std::optional<Cabinet>& parameters);

  // Offers a procedure in both of the harness's maps.
  void AddProcedure(const std::string& name, velmora::TestProc procedure);

  std::size_t live_clients() const { return clients_.size(); }
  void ForgetModule() { hooks_.clear(); }

  bool automation_mode = true;
  bool accepts_reports = true;
  // Each call of a lettered operation, as its letter and the name given: "A:name".
  std::vector<std::string> operations;

 private:
  struct TestObject : velmora::HostTestObject {
    Harness* harness;
  };

  static Harness& Of(velmora::HostTestObject* object);
  static velmora::HostTestObject Operations();
  bool Note(const char* letter, const char* name);
  bool Attach(const char* name, velmora::HostCabinet report);

  Runtime& runtime_;
  Core& core_;
  Cabinets& cabinets_;
  TestObject object_;
  std::set<const void*> clients_;
  std::map<std::string, velmora::TestProc> hooks_;
  std::multimap<std::string, velmora::HostCabinet> reports_;
  std::vector<velmora::HostTestProcEntry> procedures_;
  velmora::HostTestProcMap procedure_map_ = {};
};

}  // namespace standin
