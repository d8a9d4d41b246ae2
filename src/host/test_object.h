#pragma once

#include "velmora/automation.h"

namespace cirrolink::host {

// One client's hold on the automation harness, acquired on first use. The harness knows the client
// by this object's address, so it cannot move.
class TestObject {
 public:
  TestObject() = default;
  ~TestObject();
  TestObject(const TestObject&) = delete;
  TestObject& operator=(const TestObject&) = delete;

  // Null when the host has no harness. May raise.
  velmora::HostTestObject* Acquire();

 private:
  bool EnsureTestTable();

  const velmora::QBTestTable* table_ = nullptr;
  velmora::HostTestObject* object_ = nullptr;
};

}  // namespace cirrolink::host
