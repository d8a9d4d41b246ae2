// The side of the scenarios for a connector of the built module whose service is one of the
// stand-in services. The module's requests reach them through the host's HTTP service, directly
// or, with `tls`, over loopback TLS as from a real network.

#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standin/services/services.h"
#include "tests/scenarios/scenarios.h"

namespace cirrolink {
class LoopbackTls;
}

namespace cirrolink::scenarios {

class ServicesConnector : public ScenarioConnector {
 public:
  // Where kForeignNextLink points: a host of another tenant of Microsoft's, which answers 404.
  static constexpr char kForeignHost[] = "evil-tenant.sharepoint.com";

  enum class Transport { kDirect, kTls };

  ServicesConnector(const std::filesystem::path& folder, std::string key,
                    Transport transport = Transport::kDirect);
  ~ServicesConnector() override;

  std::string key() const override { return key_; }

  void Start(standin::Host& host) override;
  // Signs `users()[user]` in through the host's account screen.
  std::string AddAccount(standin::Host& host, int user) override;

  standin::ItemTree& tree() override { return services_.Tree(key_); }
  void SetPageSize(std::size_t size) override { services_.SetPageSize(size); }

  bool Inject(Fault fault) override;
  bool InjectAt(int n, RequestFault fault) override;
  bool LoseUploadReply(std::function<void()> then) override;
  void ClearFaults() override;
  std::vector<std::string> requests() const override;
  int requests_hit() const override { return services_.fault_count(); }
  std::vector<bool> RequestsCarrying(std::string_view text) const override;
  int refresh_count() override;
  int tokens_abroad() const override;
  bool BeforeNextDownload(std::function<void()> change) override;
  bool DuringNextUpload(UploadMoment moment, std::function<void()> change) override;
  bool StateSize(std::string_view path, std::int64_t size) override;

  std::int64_t bytes_downloaded() const override { return services_.bytes_downloaded(); }
  std::int64_t bytes_uploaded() const override { return services_.bytes_uploaded(); }
  void ClearCounts() override { services_.ClearLog(); }

  standin::Services& services() { return services_; }
  const standin::Services& services() const { return services_; }

 protected:
  // The two people of the scenarios.
  virtual std::vector<standin::User> users() const;
  // What the module's add-account callback is given; nothing by default.
  virtual standin::Cabinet SignInParameters() const { return {}; }

 private:
  bool IsMicrosoft() const;

  std::string key_;
  Transport transport_;
  standin::Services services_;
  std::unique_ptr<LoopbackTls> tls_;
};

}  // namespace cirrolink::scenarios
