#include "core/storage/storage_base.h"

#include <gtest/gtest.h>

#include "tests/support/connector_test.h"

namespace cirrolink {
namespace {

using StorageBaseTest = StartedConnectorTest;

TEST_F(StorageBaseTest, ANameHoldsAtMost260CharactersAndNoneOfNine) {
  const std::string emoji = "\xF0\x9F\x98\x80";  // Two UTF-16 units, one character.
  struct Case {
    std::string name;
    bool valid;
  };
  const Case cases[] = {
      {std::string(260, 'a'), true},
      {std::string(261, 'a'), false},
      {std::string(259, 'a') + emoji, true},
      {std::string(260, 'a') + emoji, false},
      {"", false},
      {"50% #1 ~.pdf", true},
  };
  for (const auto& [name, valid] : cases) EXPECT_EQ(connector_->IsFileNameValid(name), valid);
  for (const char refused : std::string(R"(\/:*?"<>|)")) {
    EXPECT_FALSE(connector_->IsFileNameValid(std::string("a") + refused + "b")) << refused;
  }
}

TEST_F(StorageBaseTest, ListenersHearOfAnAccountOnceEach) {
  struct Listener final : TPStorageListener {
    void OnStorageEvent(const std::string&, const std::string& account_id) override {
      heard.push_back(account_id);
    }
    std::vector<std::string> heard;
  } listener;
  connector_->AddListener(&listener);
  connector_->AddListener(&listener);
  connector_->AddListener(nullptr);
  connector_->NotifyListeners(kTestConnectorKey, "");
  connector_->NotifyListeners("", "7");
  connector_->NotifyListeners(kTestConnectorKey, "7");
  connector_->RemoveListener(&listener);
  connector_->NotifyListeners(kTestConnectorKey, "8");
  EXPECT_EQ(listener.heard, std::vector<std::string>{"7"});
}

}  // namespace
}  // namespace cirrolink
