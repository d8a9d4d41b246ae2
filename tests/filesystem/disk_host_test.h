// A host with the plug-in linked in and the disk connector registered, for tests of the file system
// that go through the records that it registers.

#pragma once

#include <string>

#include "standin/host/documents/remote_account.h"
#include "tests/scenarios/disk_connector.h"
#include "tests/support/host_test.h"

namespace cirrolink {

class DiskHostTest : public HostTest {
 protected:
  DiskHostTest() : service_(scratch() / "service") {}

  void StartWithDisk() { scenarios::StartWithDiskConnector(host(), service_); }

  // Signs the service's current user in.
  standin::RemoteAccount SignIn() {
    const auto id = host().accounts().Add(scenarios::kDiskKey);
    if (!id) throw std::runtime_error("the sign-in failed");
    return standin::RemoteAccount(host(), scenarios::kDiskKey, *id);
  }

  scenarios::DiskService& service() { return service_; }
  standin::ItemTree& tree() { return service_.tree(); }

 private:
  scenarios::DiskService service_;
};

class StartedDiskHostTest : public DiskHostTest {
 protected:
  StartedDiskHostTest() { StartWithDisk(); }
};

}  // namespace cirrolink
