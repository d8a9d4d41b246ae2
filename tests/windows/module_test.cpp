// The module as Windows loads it: its file, its resources, its lifecycle.

#include <filesystem>

#include "platform/platform.h"
#include "standin/host/os.h"
#include "tests/support/built_module.h"
#include "tests/support/host_test.h"
#include "velmora/resources.h"

namespace cirrolink {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::Optional;

// Reads a resource's source file, the expected bytes for what is found inside the built module.
std::string Resource(std::string_view file) {
  return ReadWholeFile(std::filesystem::path(CIRROLINK_RESOURCES) / file);
}

class ModuleTest : public HostTest {};

TEST_F(ModuleTest, StartsFromAFolderWithAnyName) {
  const std::filesystem::path copy = scratch() / "Módulos ☁/Cirrolink.dll";
  // copy_file does not create missing folders, so this has to come first.
  std::filesystem::create_directories(copy.parent_path());
  std::filesystem::copy_file(BuiltModuleFile(), copy);

  const standin::os::Module module = standin::os::OpenModule(copy);
  const auto name = platform::ModuleFileName(module.get());
  ASSERT_TRUE(name);
  // Compares the files themselves, since one file can be spelled as a path in several ways.
  EXPECT_TRUE(std::filesystem::equivalent(standin::os::PathFromUtf8(*name), copy));
  // Windows itself takes a null module to mean the running program and would answer with its path,
  // so null has to be handled apart.
  EXPECT_EQ(platform::ModuleFileName(nullptr), std::nullopt);

  host().Load(copy);
  host().Initialise();
  EXPECT_EQ(host().extension()->name(), "Cirrolink");
}

TEST_F(ModuleTest, CarriesItsTextsLayoutsAndIconsAsResources) {
  const standin::os::Module module = standin::os::OpenModule(BuiltModuleFile());
  // Looks in the module opened above, which stays open until the test ends; nullopt means that no
  // such resource exists.
  const auto find = [&](const char* type, const char* name) {
    return platform::FindModuleResource(module.get(), type, name);
  };

  EXPECT_THAT(find(velmora::kResourceTypeDictionary, velmora::kDictionaryResourceName),
              Optional(Resource("strings/en_US.txt")));
  // In Windows resource names, "#" before a decimal number stands for an integer identifier.
  EXPECT_THAT(find(velmora::kResourceTypeLayout, "#10001"),
              Optional(Resource("layouts/properties.layout")));
  EXPECT_THAT(find(velmora::kResourceTypeImage, "cloud.png"),
              Optional(Resource("icons/cloud.png")));
  // The case differs from the file's name on purpose: resource names match whatever their case.
  EXPECT_THAT(find(velmora::kResourceTypeImage, "SearchH.PNG"),
              Optional(Resource("icons/searchH.png")));
  // The type is part of the key, so an image's name finds nothing among the raw data.
  EXPECT_EQ(find(velmora::kResourceTypeRawData, "cloud.png"), std::nullopt);
  EXPECT_EQ(find(velmora::kResourceTypeImage, "missing.png"), std::nullopt);
}

TEST_F(ModuleTest, ShowsItsNameVersionAndConnectors) {
  StartBuiltModule();
  EXPECT_EQ(host().extension()->name(), "Cirrolink");
  const standin::Dictionary& texts = host().resources().DictionaryOf(host().extension()->module());
  EXPECT_THAT(texts, testing::Contains(testing::Key("IDS_REAL_VERSION")));

  std::vector<std::string> keys;
  for (const standin::Connector& connector : host().connectors().all()) {
    keys.push_back(connector.key);
    EXPECT_THAT(connector.display_name, Not(IsEmpty()));
    EXPECT_TRUE(host().connectors().IsEnabled(connector)) << connector.key;
  }
  // ElementsAre fixes the order as well as the set, so a connector added, dropped or moved fails
  // here.
  EXPECT_THAT(keys,
              ElementsAre("box", "googleDrive", "onedrive", "onedrivebusiness", "sharepoint"));
}

// The host's errors pass through the module's frames, and the module's own through the host's.
TEST_F(ModuleTest, AFailedInitialisationUnloadsCleanly) {
  // The fault must be set before the module starts, as it strikes during initialisation.
  host().faults().Fail("RegisterFileSystem", {.raise = true});
  EXPECT_THROW(StartBuiltModule(), standin::LoadError);
  // Shows that the injected fault was really reached, so the LoadError is not taken for it when
  // something else failed.
  EXPECT_EQ(host().faults().struck(), 1);
  // Unloading must still work after a start that broke off halfway, and leave the host nothing to
  // report.
  host().Unload();
  EXPECT_THAT(host().Problems(), IsEmpty());
}

}  // namespace
}  // namespace cirrolink
