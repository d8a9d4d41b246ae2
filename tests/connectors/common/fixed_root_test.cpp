/*
 * Checks the storage base for services whose root folder has the same id in every account. An
 * address is recognised as the root from its text, and the root address is built from the id given
 * to the constructor; a null account serves for both, so neither needs a sign-in.
 */
#include "connectors/common/fixed_root.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/inert_connector.h"

namespace cirrolink {
namespace {

using testing_support::InertConstants;
// Only the addresses are asked of it.
using AddressOnlyStorage = testing_support::InertOperations<FixedRootStorage>;

struct RootCase {
  const char* root_id;
  const char* text;
  bool is_root;
};

class FixedRootTest : public testing::TestWithParam<RootCase> {};

TEST_P(FixedRootTest, KnowsItsRootFromTheAddressText) {
  AddressOnlyStorage storage(std::make_unique<InertConstants>("test"), GetParam().root_id);
  const AssetURI uri = storage.MakeAssetUri(GetParam().text);
  EXPECT_EQ(storage.IsRootUri(nullptr, uri), GetParam().is_root) << GetParam().text;
}

// Each Box address that is refused differs from "/folder//0//" in one place: the kind, the parent,
// the name, the last field or the id. The last two cases show that one service's root id means
// nothing to the other.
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
  AddressOnlyStorage storage(std::make_unique<InertConstants>("test"), kBoxRootId);
  const auto root = storage.GetRootUri(nullptr);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->ToString(), "/folder//0//");
  EXPECT_FALSE(root->GetParent());
}

}  // namespace
}  // namespace cirrolink
