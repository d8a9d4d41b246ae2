#include "connectors/common/fixed_root.h"

#include <gtest/gtest.h>

#include <memory>

namespace cirrolink {
namespace {

// Only the addresses are asked of it.
class AddressOnlyStorage : public FixedRootStorage {
 public:
  using FixedRootStorage::FixedRootStorage;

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

class NoConstants : public TPStorageConstants {
 public:
  std::string GetConnectorKey() const override { return "test"; }
  std::string GetDisplayName() const override { return {}; }
  std::string GetConnectorName() const override { return {}; }
  std::vector<std::string> GetServiceHosts() const override { return {}; }
  std::string GetAuthorizeUrl() const override { return {}; }
  std::string GetTokenUrl() const override { return {}; }
  std::string GetRedirectUri() const override { return {}; }
  std::string GetClientId() const override { return {}; }
  host::Cabinet GetSignInParams(host::CabinetView, bool) const override { return {}; }
};

struct RootCase {
  const char* root_id;
  const char* text;
  bool is_root;
};

class FixedRootTest : public testing::TestWithParam<RootCase> {};

TEST_P(FixedRootTest, KnowsItsRootFromTheAddressText) {
  AddressOnlyStorage storage(std::make_unique<NoConstants>(), GetParam().root_id);
  const AssetURI uri = storage.MakeAssetUri(GetParam().text);
  EXPECT_EQ(storage.IsRootUri(nullptr, uri), GetParam().is_root) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(BoxAndOneDrive, FixedRootTest,
                         testing::Values(RootCase{kBoxRootId, "/folder//0//", true},
                                         RootCase{kBoxRootId, "/file//0//", false},
                                         RootCase{kBoxRootId, "/folder/7/0//", false},
                                         RootCase{kBoxRootId, "/folder//0/All Files/", false},
                                         RootCase{kBoxRootId, "/folder//0//drive", false},
                                         RootCase{kBoxRootId, "/folder//root//", false},
                                         RootCase{kOneDriveRootId, "/folder//root//", true},
                                         RootCase{kOneDriveRootId, "/folder//0//", false}));

TEST(FixedRoot, GivesTheSameRootToEveryAccount) {
  AddressOnlyStorage storage(std::make_unique<NoConstants>(), kBoxRootId);
  const auto root = storage.GetRootUri(nullptr);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->ToString(), "/folder//0//");
  EXPECT_FALSE(root->GetParent());
}

}  // namespace
}  // namespace cirrolink
