#include "host/test_object.h"

#include "host/protected.h"
#include "host/tables.h"

namespace cirrolink::host {
namespace {

constexpr std::uint32_t kTestTableMinimum = 0x10000;

}  // namespace

TestObject::~TestObject() {
  if (object_) Attempt([&] { table_->ReleaseTestObject(this); });
}

velmora::HostTestObject* TestObject::Acquire() {
  if (!object_ && EnsureTestTable()) object_ = table_->AcquireTestObject(this);
  return object_;
}

bool TestObject::EnsureTestTable() {
  if (!table_ && IsFeatureTableAvailable()) {
    table_ = static_cast<const velmora::QBTestTable*>(
        CoreTool().GetTable(AtomOf("QBTest"), kTestTableMinimum));
  }
  return table_ != nullptr;
}

}  // namespace cirrolink::host
