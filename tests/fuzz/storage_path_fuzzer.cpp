// Any path text is read without harm, and a path that it names is written out and read back as
// the same path, whatever "/" and "\" its connector key and account id hold.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/storage/registry.h"
#include "filesystem/storage_path.h"

namespace {

using namespace cirrolink;

void Require(bool condition) {
  if (!condition) std::abort();
}

// A connector that is only ever looked up by its key.
class KeyOnlyConstants final : public TPStorageConstants {
 public:
  explicit KeyOnlyConstants(std::string key) : key_(std::move(key)) {}

  std::string GetConnectorKey() const override { return key_; }
  std::string GetDisplayName() const override { return key_; }
  std::string GetConnectorName() const override { return key_; }
  std::vector<std::string> GetServiceHosts() const override { return {}; }
  std::string GetAuthorizeUrl() const override { return {}; }
  std::string GetTokenUrl() const override { return {}; }
  std::string GetRedirectUri() const override { return {}; }
  std::string GetClientId() const override { return {}; }
  host::Cabinet GetSignInParams(host::CabinetView, bool) const override { return {}; }

 private:
  std::string key_;
};

class KeyOnlyStorage final : public TPStorageBase {
 public:
  explicit KeyOnlyStorage(std::string key)
      : TPStorageBase(std::make_unique<KeyOnlyConstants>(std::move(key))) {}

  StorageResult CreateAccount(const AuthInfoPtr&, const AccountRequest&,
                              std::unique_ptr<StorageAccount>&) override {
    return StorageResult::Failure;
  }
  StorageResult RefreshAccessToken(std::string&, host::CabinetView) override {
    return StorageResult::Failure;
  }
  bool IsEndpointGone(const AuthInfoPtr&, std::int32_t) override { return false; }
  std::optional<AssetURI> GetRootUri(const AuthInfoPtr&) override { return std::nullopt; }
  std::string GetWebUrl(const AssetMetadataPtr&) const override { return {}; }
  std::string GetHomeUrl(const AuthInfoPtr&) const override { return {}; }
  StorageResult GetMetadata(const AuthInfoPtr&, const AssetURI&, AssetMetadataPtr&, bool) override {
    return StorageResult::Failure;
  }
  AssetMetadataPtr CloneMetadata(const AssetMetadata&) const override { return nullptr; }
  StorageResult Download(const AuthInfoPtr&, const AssetURI&, host::TempFile&,
                         const AssetMetadataPtr&, const DownloadOptions&) override {
    return StorageResult::Failure;
  }
  StorageResult Upload(const AuthInfoPtr&, const AssetURI&, host::FileView, AssetMetadataPtr&,
                       const UploadOptions&) override {
    return StorageResult::Failure;
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A real key, and one that needs escaping.
  for (const char* key : {kBoxKey, "a/b\\c"}) AddStorage(std::make_unique<KeyOnlyStorage>(key));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TPStoragePathname path =
      ParseStoragePath(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!path) return 0;
  Require(FindStorage(path->connectorKey) && !path->accountId.empty());

  const std::optional<std::string> text = JoinStoragePath(*path);
  Require(text.has_value());
  const TPStoragePathname again = ParseStoragePath(*text);
  Require(again && PathDataEquals(*again, *path));
  Require(again->accountId == path->accountId && again->uri.ToString() == path->uri.ToString());
  Require(JoinStoragePath(*again) == text);
  return 0;
}
