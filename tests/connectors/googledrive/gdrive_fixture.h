// A Google Drive account of the plug-in linked into the test, with the stand-in Drive behind it.

#pragma once

#include <cstdint>
#include <string>

#include "connectors/googledrive/gdrive_storage.h"
#include "core/accounts/account_manager.h"
#include "core/storage/registry.h"
#include "host/file.h"
#include "host/protected.h"
#include "host/tables.h"
#include "standin/services/google/google.h"
#include "standin/services/services.h"
#include "tests/support/host_test.h"

namespace cirrolink {

class GDriveTest : public HostTest {
 protected:
  GDriveTest() {
    host().web().UseSandbox(
        [this](const standin::http::Request& request) { return services_.Handle(request); });
  }

  // Starts the plug-in and signs the user in through it.
  void StartSignedIn() {
    Start();
    const auto id = host().accounts().Add(kGoogleDriveKey);
    ASSERT_TRUE(id.has_value());
    account_id_ = *id;
    services_.ClearLog();
  }

  GDriveStorageImpl& drive() {
    return dynamic_cast<GDriveStorageImpl&>(*FindStorage(kGoogleDriveKey));
  }
  AuthInfoPtr auth() { return GetAccountManager().GetAccount(kGoogleDriveKey, account_id_); }
  standin::ItemTree& tree() { return google_.tree(); }

  static AssetURI UriOf(const standin::Item& item) {
    return AssetURI({.id = item.id,
                     .parent_id = item.parent ? item.parent->id : "",
                     .name = item.name,
                     .is_folder = item.is_folder()});
  }

  // The version tag of the item as Drive describes it now.
  std::string CurrentTag(const standin::Item& item) {
    AssetMetadataPtr metadata;
    EXPECT_EQ(drive().GetMetadata(auth(), UriOf(item), metadata, false), StorageResult::Success);
    return metadata ? metadata->GetVersionTag() : "";
  }

  // Content that no stretch of it repeats at a short distance.
  static std::string Bytes(std::int64_t size) {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::uint32_t state = 7;
    for (char& byte : bytes) {
      state = state * 1103515245 + 12345;
      byte = static_cast<char>(state >> 16);
    }
    return bytes;
  }

  // A local file that removes itself.
  static host::TempFile LocalFile(std::string_view bytes) {
    host::TempFile file = host::TempFile::Create(host::VelmSupport().GetDefaultFileSystem());
    file.Write(bytes);
    file.Seek(0);
    return file;
  }

  StorageResult Upload(const AssetURI& uri, std::string_view bytes, AssetMetadataPtr& metadata,
                       const UploadOptions& options = {}) {
    StorageResult result = StorageResult::Failure;
    EXPECT_EQ(host::Attempt([&] {
                const host::TempFile file = LocalFile(bytes);
                result = drive().Upload(auth(), uri, file, metadata, options);
              }),
              0);
    return result;
  }

  // The requests to Drive whose URL holds `part`.
  std::vector<standin::LoggedRequest> Sent(const std::string& method,
                                           const std::string& part = {}) const {
    return services_.Log(standin::Requests(method, part));
  }

  standin::Services services_{scratch() / "contents"};
  standin::google::Google& google_ = services_.Get<standin::google::Google>();
  std::string account_id_;
};

}  // namespace cirrolink
