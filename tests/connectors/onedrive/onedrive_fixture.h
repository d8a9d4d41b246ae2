// A stand-in host that reaches the stand-in services directly, with the plug-in linked in.

#pragma once

#include <string>

#include "core/accounts/account_manager.h"
#include "core/storage/registry.h"
#include "standin/host/documents/remote_account.h"
#include "standin/services/microsoft/microsoft.h"
#include "standin/services/services.h"
#include "tests/support/host_test.h"

namespace cirrolink {

// One of the four ways to a OneDrive: by connector, and by the host's two switches.
struct Generation {
  const char* name;
  const char* connector_key;
  bool graph;
  bool business_v2;
};

inline constexpr Generation kPersonalGraph = {"PersonalGraph", kOneDriveKey, true, true};
inline constexpr Generation kPersonalLegacy = {"PersonalLegacy", kOneDriveKey, false, false};
inline constexpr Generation kBusinessV2 = {"BusinessV2", kOneDriveBusinessKey, true, true};
inline constexpr Generation kBusinessV1 = {"BusinessV1", kOneDriveBusinessKey, true, false};
inline constexpr Generation kGenerations[] = {kPersonalGraph, kPersonalLegacy, kBusinessV2,
                                              kBusinessV1};

struct StartOptions {
  // The host takes listings page by page, which it settles at the start.
  bool metadata_cache = false;
  // The module that was built, in place of the plug-in that is linked in. Only what the host sees
  // of it can be tested then.
  bool built_module = false;
};

class OneDriveTest : public HostTest {
 protected:
  explicit OneDriveTest(StartOptions options = {}) {
    host().web().UseSandbox(
        [this](const standin::http::Request& request) { return services_.Handle(request); });
    host().settings().metadata_cache = options.metadata_cache;
    options.built_module ? StartBuiltModule() : Start();
  }

  // A v2 business account keeps the token that Graph gives for all, which the host takes only
  // while it checks resources.
  void Use(const Generation& generation) {
    generation_ = generation;
    standin::Settings& settings = host().settings();
    settings.graph_for_onedrive = generation.graph;
    settings.v2_for_onedrive_business = generation.business_v2;
    settings.resource_check_for_onedrive_business = generation.business_v2;
  }

  // Signs in and answers the new account's id. Throws when that fails.
  std::string AddAccount() {
    const auto id = host().accounts().Add(generation_.connector_key);
    if (!id) throw std::runtime_error("no account was added");
    return *id;
  }

  standin::RemoteAccount Account(const std::string& id) {
    return standin::RemoteAccount(host(), generation_.connector_key, id);
  }

  TPStorageBase& Connector() { return *FindStorage(generation_.connector_key); }
  AuthInfoPtr Auth(const std::string& id) {
    return GetAccountManager().GetAccount(generation_.connector_key, id);
  }
  standin::ItemTree& Tree() { return services_.Tree(generation_.connector_key); }

  // The URLs that reached the services since the last ClearLog, with their methods.
  std::vector<std::string> Requests() {
    std::vector<std::string> requests;
    for (const auto& request : services_.Log())
      requests.push_back(request.method + " " + request.url);
    return requests;
  }

  standin::Services services_{scratch() / "contents"};
  standin::microsoft::Microsoft& microsoft_ = services_.Get<standin::microsoft::Microsoft>();
  Generation generation_ = kPersonalGraph;
};

}  // namespace cirrolink
