// A connector that does nothing but be there, for tests that only look it up or read its
// addresses. Every operation fails; every constant is empty but its key.

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/storage/storage_base.h"

namespace cirrolink::testing_support {

class InertConstants final : public TPStorageConstants {
 public:
  explicit InertConstants(std::string key) : key_(std::move(key)) {}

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

// Fails every operation that `Base` leaves to its connector, except GetRootUri.
template <class Base>
class InertOperations : public Base {
 public:
  using Base::Base;

  StorageResult CreateAccount(const AuthInfoPtr&, const AccountRequest&,
                              std::unique_ptr<StorageAccount>&) override {
    return StorageResult::Failure;
  }
  StorageResult RefreshAccessToken(std::string&, host::CabinetView) override {
    return StorageResult::Failure;
  }
  bool IsEndpointGone(const AuthInfoPtr&, std::int32_t) override { return false; }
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

// Known by its key alone: it has no root either.
class InertStorage final : public InertOperations<TPStorageBase> {
 public:
  explicit InertStorage(std::string key)
      : InertOperations(std::make_unique<InertConstants>(std::move(key))) {}

  std::optional<AssetURI> GetRootUri(const AuthInfoPtr&) override { return std::nullopt; }
};

}  // namespace cirrolink::testing_support
