#include <limits>

#include "tests/support/host_test.h"

namespace standin {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::Field;

Cabinet User(const std::string& id) { return {{"userId", Text{id}}}; }

class AccountStoreTest : public cirrolink::HostTest {
 protected:
  Accounts& accounts() { return host().accounts(); }
  const velmora::VelmViewUserInterfaceTable& table() {
    return host().runtime().table<velmora::VelmViewUserInterfaceTable>();
  }

  std::string Store(const std::string& connector, const Cabinet& info) {
    const ScopedText key(host().texts(), connector);
    const auto id =
        table().StoreConnectorAccounts(key.get(), key.get(), host().cabinets().Add(info));
    return id ? host().texts().Get(id) : "";
  }
};

TEST_F(AccountStoreTest, EveryKindOfValueSurvivesARestart) {
  const Cabinet info = {
      {"userId", Text{"Zoë \"%41\"\n"}},
      {"all\xFF", Cabinet{{"null", Null()},
                          {"bool", true},
                          {"integer", -1},
                          {"number32", std::numeric_limits<std::uint32_t>::max()},
                          {"int64", std::numeric_limits<std::int64_t>::min()},
                          {"number64", std::numeric_limits<std::uint64_t>::max()},
                          {"double", 0.1},
                          {"string", std::string("not UTF-8: \xC3")},
                          {"binary", Binary{std::string("\0\r\n\xFF", 4)}},
                          {"empty", Cabinet()}}},
  };
  Store("onedrive", User("other"));
  const std::string id = Store("box", info);
  ReplaceHost();

  const ScopedText key(host().texts(), "box");
  const velmora::HostCabinet record = table().LoadConnectorAccounts(key.get(), nullptr);
  const Cabinet entry = {{"id", Text{id}}, {"info", info}};
  EXPECT_EQ(host().cabinets().Read(record),
            (Cabinet{{"count", 1}, {"accounts", Cabinet{{"0", entry}}}}));
  host().cabinets().Release(record);
  EXPECT_EQ(fs::status(accounts().file()).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AccountStoreTest, AnAccountIsKnownByItsConnectorAndUser) {
  const std::string id = Store("box", User("ann"));
  Cabinet renewed = User("ann");
  renewed.Put("token", std::string("new"));

  EXPECT_EQ(Store("box", renewed), id);
  EXPECT_NE(Store("box", User("bob")), id);
  EXPECT_NE(Store("onedrive", User("ann")), id);
  EXPECT_EQ(accounts().All().size(), 3u);
  EXPECT_EQ(accounts().Find(id).value().info, renewed);
}

TEST_F(AccountStoreTest, AFilteredUserIdStillNamesItsAccount) {
  const ScopedText user(host().texts(), "ann");
  host().runtime().table<velmora::QBExtraTable>().ApplyStringFilter(user.get(), 3);
  EXPECT_EQ(Store("box", User(user.value())), Store("box", User("ann")));
}

TEST_F(AccountStoreTest, ADamagedEntryCostsThatAccountOnly) {
  const std::string first = Store("box", User("ann"));
  const std::string second = Store("box", User("bob"));
  const std::string third = Store("box", User("cy"));
  const std::string intact = cirrolink::ReadWholeFile(accounts().file());

  const std::pair<std::string, std::string> damages[] = {
      {"bob", "\"\xFF"}, {"bob", "%"}, {"\"bob\"", "7"}, {"5,\"bob\"", "99,0"}, {second, "../up"}};
  for (const auto& [from, to] : damages) {
    cirrolink::WriteWholeFile(accounts().file(),
                              std::string(intact).replace(intact.find(from), from.size(), to));
    EXPECT_THAT(accounts().All(),
                ElementsAre(Field(&StoredAccount::id, first), Field(&StoredAccount::id, third)))
        << to;
  }
}

TEST_F(AccountStoreTest, AStoreThatFailsAnswersNoId) {
  fs::create_directories(accounts().file() / "in the way");
  EXPECT_EQ(Store("box", User("ann")), "");
}

}  // namespace
}  // namespace standin
