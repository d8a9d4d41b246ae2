/*
 * Implements a storage connector on top of a DiskService held in the same process, so that
 * scenarios can run without a network. DiskStorage answers the connector calls: those that touch
 * items pass through Admit, then read or change the service's item tree. Results travel back as
 * DiskMetadata, a snapshot of one item which can also hold a page of its children and fetch
 * further ones through the storage. Settings on the service steer failures and odd answers, and
 * are read at the time of the call. Storage and metadata refer to the service without owning it,
 * so it must outlive them.
 */
#include "tests/scenarios/disk_connector.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "core/accounts/account.h"
#include "core/accounts/account_manager.h"
#include "core/storage/registry.h"
#include "host/protected.h"
#include "host/tables.h"
#include "plugin/handshake.h"

namespace cirrolink::scenarios {
namespace {

// Starts the text that stands for a next page: folder "f1" at offset 20 gives "disk:page/f1/20".
// GetMetadata only tests whether that text is empty; the offset itself is taken from next_.
constexpr char kPagePrefix[] = "disk:page/";

// What the service says of an item at one moment.
struct Entry {
  std::string id;
  // Empty for an item without a parent, which GetParentUri answers with nothing.
  std::string parent_id;
  std::string name;
  bool is_folder = false;
  bool read_only = false;
  std::int64_t size = 0;
  int version = 0;
};

// Copies the values out, so later changes to the item do not show in entries already made.
Entry EntryOf(const standin::Item& item, const DiskService& service) {
  // Lets the service state a wrong size for files: 10 bytes with an excess of 5 are reported as
  // 15. Folders are left alone.
  const std::int64_t excess = item.is_folder() ? 0 : service.stated_size_excess;
  return {item.id,        item.parent ? item.parent->id : "",
          item.name,      item.is_folder(),
          item.read_only, item.size() + excess,
          item.version};
}

// An item's version tag moves with every change of the item.
std::string TagOf(int version) { return "v" + std::to_string(version); }

// One page of a folder's children, and where the next one starts.
struct Page {
  std::vector<Entry> children;
  // Empty on the last page.
  std::optional<std::size_t> next;
};

// Declared ahead because the metadata keeps a pointer to the storage; the methods that call it are
// defined after the class is complete.
class DiskStorage;

// A snapshot of an item, or of none, and for a listed folder the children fetched so far. It
// reaches the service only through the storage, which must outlive it.
class DiskMetadata final : public AssetMetadata {
 public:
  DiskMetadata(const DiskStorage& storage, std::optional<Entry> item)
      : storage_(&storage), item_(std::move(item)) {}

  // The copy takes along the children and the place of the next page, so both can page on
  // independently.
  AssetMetadataPtr Clone() const override { return std::make_shared<DiskMetadata>(*this); }

  velmora::HostItemPropsRecord GetItemProps() const override {
    velmora::HostItemPropsRecord props;
    // Without an item the record goes back as constructed.
    if (!item_) return props;
    props.exists = true;
    props.is_folder = item_->is_folder;
    props.read_only = item_->read_only;
    // The size is split into two halves of 32 bits: 5 GiB gives 0x40000000 here and 1 in the high
    // half.
    props.file_size_low = static_cast<std::uint32_t>(item_->size);
    props.file_size_high = static_cast<std::uint32_t>(item_->size >> 32);
    // All bits set, whatever children are held.
    props.child_count = ~std::uint32_t{0};
    return props;
  }

  AssetURI GetUri() const override {
    if (!item_) return AssetURI({});
    return AssetURI({.id = item_->id,
                     .parent_id = item_->parent_id,
                     .name = item_->name,
                     .is_folder = item_->is_folder});
  }

  std::optional<AssetURI> GetParentUri() const override {
    if (!item_ || item_->parent_id.empty()) return std::nullopt;
    return AssetURI({.id = item_->parent_id, .is_folder = true});
  }

  std::string GetVersionTag() const override;
  std::string GetItemName() const override { return item_ ? item_->name : ""; }
  std::string GetMimeType() const override {
    // Goes by the name's ending alone, and case counts.
    return GetItemName().ends_with(".pdf") ? "application/pdf" : "application/octet-stream";
  }
  std::string GetPath() const override { return item_ ? "/" + item_->name : ""; }

  ChildResult GetChild(std::uint32_t index, const AuthInfoPtr& auth, bool fetch_next) override;
  std::string GetNextPageUrl() const override {
    return next_ ? kPagePrefix + folder_id_ + "/" + std::to_string(*next_) : "";
  }

  // The first page of the folder's children.
  StorageResult List(const AuthInfoPtr& auth);
  // The next page, in place of the one held.
  StorageResult TurnPage(const AuthInfoPtr& auth);

 private:
  StorageResult Fetch(const AuthInfoPtr& auth, std::size_t offset, bool append);

  const DiskStorage* storage_;
  std::optional<Entry> item_;
  // Set by List, and needed by each later fetch.
  std::string folder_id_;
  // GetChild's index counts from the start of this vector. Fetching on appends to it, while
  // TurnPage replaces it, after which index 0 is the first child of the new page.
  std::vector<Entry> children_;
  std::optional<std::size_t> next_;
};

// The sign-in addresses are empty, as accounts get their tokens straight from the service. Whether
// sign-in counts as OAuth is asked of the service at each call.
class DiskConstants final : public TPStorageConstants {
 public:
  explicit DiskConstants(const DiskService& service) : service_(service) {}

  std::string GetConnectorKey() const override { return kDiskKey; }
  std::string GetDisplayName() const override { return "Disk"; }
  std::string GetConnectorName() const override { return "Connector.Disk"; }
  std::vector<std::string> GetServiceHosts() const override { return {}; }
  bool UsesOAuthSignIn() const override { return service_.claims_oauth(); }
  std::string GetAuthorizeUrl() const override { return {}; }
  std::string GetTokenUrl() const override { return {}; }
  std::string GetRedirectUri() const override { return {}; }
  std::string GetClientId() const override { return {}; }
  host::Cabinet GetSignInParams(host::CabinetView, bool) const override { return {}; }

 private:
  const DiskService& service_;
};

class DiskStorage final : public TPStorageBase {
 public:
  explicit DiskStorage(DiskService& service)
      : TPStorageBase(std::make_unique<DiskConstants>(service)), service_(service) {}

  StorageResult CreateAccount(const AuthInfoPtr&, const AccountRequest&,
                              std::unique_ptr<StorageAccount>& account) override {
    // Protected makes a failure answer of any error raised inside, as in the other calls below.
    return host::Protected(StorageResult::Failure, [&] {
      // No token has been issued yet, so only a missing connection matters here and other refusals
      // are passed over.
      if (service_.Admit({}) == DiskRefusal::kNoConnection) return StorageResult::NoConnection;
      const DiskTokens tokens = service_.SignIn();
      const AuthInfoPtr auth =
          CreateAuthInfo({tokens.access_token, tokens.refresh_token, tokens.lifetime.count()});
      if (!auth) return StorageResult::Failure;
      const DiskUser& user = service_.user();
      account = StorageAccount::Create(auth, {user.id, user.name, user.name});
      return StorageResult::Success;
    });
  }

  StorageResult RefreshAccessToken(std::string& access_token, host::CabinetView tokens) override {
    return host::Protected(StorageResult::Failure, [&] {
      // A null view and a missing refresh token end alike, as a bad request.
      const auto refresh_token = tokens ? tokens.GetText(kRefreshTokenKey) : std::nullopt;
      if (!refresh_token) return StorageResult::BadRequest;
      if (service_.Admit({}) == DiskRefusal::kNoConnection) return StorageResult::NoConnection;
      const auto fresh = service_.Refresh(*refresh_token);
      if (!fresh) return StorageResult::BadRequest;
      // Both outputs are written only after the service has granted the refresh; until then the
      // caller's token and expiry stay as they were.
      PutTokenExpiry(tokens, fresh->lifetime.count());
      access_token = fresh->access_token;
      return StorageResult::Success;
    });
  }

  StorageResult RevokeAccess(const AuthInfoPtr& auth) override {
    // Asks for the token without a refresh, which would only fetch a new one in order to revoke
    // it.
    if (auth) service_.Revoke(auth->GetAccessToken(false).value);
    return StorageResult::Success;
  }

  bool IsEndpointGone(const AuthInfoPtr&, std::int32_t) override { return false; }

  std::optional<AssetURI> GetRootUri(const AuthInfoPtr&) override {
    return AssetURI({.id = service_.tree().root().id, .is_folder = true});
  }

  std::string GetWebUrl(const AssetMetadataPtr& metadata) const override {
    return metadata ? "https://disk.test/items/" + metadata->GetUri().GetId() : "";
  }
  std::string GetHomeUrl(const AuthInfoPtr&) const override { return "https://disk.test/"; }

  // The metadata argument works both ways. A listing with a further page is turned to that page in
  // place; otherwise the item is fetched anew and replaces what the caller passed.
  StorageResult GetMetadata(const AuthInfoPtr& auth, const AssetURI& uri,
                            AssetMetadataPtr& metadata, bool want_listing) override {
    return host::Protected(StorageResult::Failure, [&] {
      auto* listing = dynamic_cast<DiskMetadata*>(metadata.get());
      // All three conditions are needed: without a next page, a held listing is fetched again from
      // its start.
      if (want_listing && listing && !listing->GetNextPageUrl().empty()) {
        return listing->TurnPage(auth);
      }

      if (const StorageResult admitted = Admit(auth); admitted != StorageResult::Success) {
        return admitted;
      }
      const standin::Item* item = Find(uri);
      if (!item) return StorageResult::NotFound;
      auto fetched = std::make_shared<DiskMetadata>(*this, EntryOf(*item, service_));
      if (want_listing && item->is_folder()) {
        if (const StorageResult listed = fetched->List(auth); listed != StorageResult::Success) {
          return listed;
        }
      }
      // Assigned last, so a refusal, a missing item or a failed listing leaves the caller's
      // metadata untouched.
      metadata = std::move(fetched);
      return StorageResult::Success;
    });
  }

  AssetMetadataPtr CloneMetadata(const AssetMetadata& metadata) const override {
    return metadata.Clone();
  }

  StorageResult Download(const AuthInfoPtr& auth, const AssetURI& uri, host::TempFile& file,
                         const AssetMetadataPtr&, const DownloadOptions& options) override {
    return host::Protected(StorageResult::Failure, [&] {
      if (const StorageResult admitted = Admit(auth); admitted != StorageResult::Success) {
        return admitted;
      }
      // Runs before the item is looked up, so a hook that removes or changes the item affects this
      // very download.
      if (service_.before_download) service_.before_download();
      const standin::Item* item = service_.tree().ById(uri.GetId());
      if (!item) return StorageResult::NotFound;
      if (item->is_folder()) return StorageResult::BadRequest;

      // A file passed in by the caller is reused; one is created only when there is none.
      if (!file) file = host::TempFile::Create(host::VelmSupport().GetDefaultFileSystem());
      if (!file) return StorageResult::Failure;
      const std::string bytes = item->content->Read();
      // Drops the old content first, as a shorter download would otherwise leave the old end
      // behind.
      file.Clear();
      file.Write(bytes);
      service_.CountDownload(std::ssize(bytes));
      if (options.progress) options.progress(bytes.size(), bytes.size());
      if (service_.after_download) service_.after_download();
      // The answer is the service's to choose, so a download can report a failure even though the
      // file has been written and counted.
      return static_cast<StorageResult>(service_.download_answer);
    });
  }

  // An address with an id replaces that item. One without an id names a file under its parent,
  // which is created, or replaced if it exists and the options allow it. Every check comes before
  // the tree is changed, so a refused upload changes nothing there.
  StorageResult Upload(const AuthInfoPtr& auth, const AssetURI& uri, host::FileView file,
                       AssetMetadataPtr& metadata, const UploadOptions& options) override {
    return host::Protected(StorageResult::Failure, [&] {
      if (const StorageResult admitted = Admit(auth); admitted != StorageResult::Success) {
        return admitted;
      }
      std::string bytes;
      host::ForEachBlock(file, [&](std::string_view block) { bytes.append(block); });

      standin::ItemTree& tree = service_.tree();
      standin::Item* item = nullptr;
      standin::Item* parent = nullptr;
      if (!uri.GetId().empty()) {
        item = tree.ById(uri.GetId());
        if (!item) return StorageResult::NotFound;
      } else {
        parent = tree.ById(uri.GetParentId());
        if (!parent || !parent->is_folder()) return StorageResult::NotFound;
        if (!IsFileNameValid(uri.GetName())) return StorageResult::BadRequest;
        item = tree.Child(*parent, uri.GetName());
        // Someone else has made an item of that name meanwhile.
        if (item && (options.create_new || !options.force)) {
          return StorageResult::PreconditionFailed;
        }
      }

      if (item) {
        if (item->is_folder()) return StorageResult::BadRequest;
        // Guards against overwriting a change by someone else: expecting "v3" when the item is at
        // version 4 is refused. Force skips the comparison, but not the read-only check below.
        if (!options.force && options.expected_version &&
            *options.expected_version != TagOf(item->version)) {
          return StorageResult::PreconditionFailed;
        }
        if (item->read_only) return StorageResult::Forbidden;
        // Passes the item as well, since its present content is about to be replaced.
        if (!tree.HasRoomFor(std::ssize(bytes), item)) return StorageResult::InsufficientStorage;
        tree.Replace(*item, service_.contents().Create(bytes));
      } else {
        // The parent is set here: an upload by id has either found its item or returned already.
        if (parent->read_only) return StorageResult::Forbidden;
        if (!tree.HasRoomFor(std::ssize(bytes))) return StorageResult::InsufficientStorage;
        item = &tree.AddFile(*parent, uri.GetName(), service_.contents().Create(bytes));
      }
      service_.CountUpload(std::ssize(bytes));
      if (options.progress) options.progress(bytes.size(), bytes.size());
      // The service can be set to accept an upload and say nothing of the result; the caller then
      // gets success with its metadata unchanged.
      if (!service_.upload_tells_nothing) {
        metadata = std::make_shared<DiskMetadata>(*this, EntryOf(*item, service_));
      }
      return StorageResult::Success;
    });
  }

  StorageResult CreateFolder(const AuthInfoPtr& auth, const AssetURI& parent, std::string_view name,
                             AssetMetadataPtr& metadata) override {
    return host::Protected(StorageResult::Failure, [&] {
      if (const StorageResult admitted = Admit(auth); admitted != StorageResult::Success) {
        return admitted;
      }
      standin::ItemTree& tree = service_.tree();
      standin::Item* folder = tree.ById(parent.GetId());
      if (!folder || !folder->is_folder()) return StorageResult::NotFound;
      // A name already taken is a bad request here, whereas Upload answers it with a failed
      // precondition.
      if (!IsFileNameValid(name) || tree.Child(*folder, name)) return StorageResult::BadRequest;
      metadata = std::make_shared<DiskMetadata>(
          *this, EntryOf(tree.AddFolder(*folder, std::string(name)), service_));
      return StorageResult::Success;
    });
  }

  StorageResult DeleteItem(const AuthInfoPtr& auth, const AssetURI& uri) override {
    return host::Protected(StorageResult::Failure, [&] {
      if (const StorageResult admitted = Admit(auth); admitted != StorageResult::Success) {
        return admitted;
      }
      standin::Item* item = service_.tree().ById(uri.GetId());
      // The root is answered as not found, so it cannot be deleted.
      if (!item || item == &service_.tree().root()) return StorageResult::NotFound;
      service_.tree().Remove(*item);
      return StorageResult::Success;
    });
  }

  // Lets a call go ahead, or says why not. A refused token signs the account out, as a 401 does.
  StorageResult Admit(const AuthInfoPtr& auth) const {
    if (!auth) return StorageResult::Unauthorized;
    const TokenResult token = auth->GetAccessToken(/*allow_refresh=*/true);
    // Starts as unauthorized to cover a token that could not be had for that reason. Other token
    // failures, such as a lost connection, return early and so do not notify the listeners.
    DiskRefusal refusal = DiskRefusal::kUnauthorized;
    if (token.result == StorageResult::Success) {
      refusal = service_.Admit(token.value);
    } else if (token.result != StorageResult::Unauthorized) {
      return token.result;
    }
    switch (refusal) {
      case DiskRefusal::kNone:
        return StorageResult::Success;
      case DiskRefusal::kNoConnection:
        return StorageResult::NoConnection;
      case DiskRefusal::kUnauthorized:
        break;
    }
    // Reached only for an unauthorized account, whether the token or the service said so.
    NotifyListeners(kDiskKey, GetAccountManager().AccountKeyForAuthInfo(auth));
    return StorageResult::Unauthorized;
  }

  // A page of a folder's children from `offset` on.
  StorageResult FetchPage(const AuthInfoPtr& auth, const std::string& folder_id, std::size_t offset,
                          Page& page) const {
    if (const StorageResult admitted = Admit(auth); admitted != StorageResult::Success) {
      return admitted;
    }
    const standin::Item* folder = service_.tree().ById(folder_id);
    if (!folder || !folder->is_folder()) return StorageResult::NotFound;
    // Pages are counted from 1 over all the service's listings: with failing_page at 3, the
    // request after two served pages fails. Counting the failed one too lets a retry through.
    if (service_.failing_page == service_.pages_served() + 1) {
      service_.CountPage();
      return StorageResult::ServerError;
    }
    // With 25 children and pages of 10, offset 10 ends at 20 and links to 20; offset 20 ends at 25
    // and has no next page. An offset past the end gives an empty last page.
    const std::size_t end = std::min(folder->children.size(), offset + service_.page_size());
    for (std::size_t i = offset; i < end; ++i)
      page.children.push_back(EntryOf(*folder->children[i], service_));
    // When links repeat, the page points back to its own offset, which Fetch turns into a failure.
    if (end < folder->children.size()) page.next = service_.repeats_page_links ? offset : end;
    service_.CountPage();
    return StorageResult::Success;
  }

  const DiskService& service() const { return service_; }

 private:
  // By id, or for an item yet to be created, by its parent and name.
  const standin::Item* Find(const AssetURI& uri) const {
    standin::ItemTree& tree = service_.tree();
    if (!uri.GetId().empty()) return tree.ById(uri.GetId());
    const standin::Item* parent = tree.ById(uri.GetParentId());
    return parent && uri.HasName() ? tree.Child(*parent, uri.GetName()) : nullptr;
  }

  DiskService& service_;
};

std::string DiskMetadata::GetVersionTag() const {
  // An empty tag stands both for no item and for a service that hides its tags.
  if (!item_ || storage_->service().hides_version_tags) return "";
  return TagOf(item_->version);
}

ChildResult DiskMetadata::GetChild(std::uint32_t index, const AuthInfoPtr& auth, bool fetch_next) {
  // Fetches until the index is covered: with pages of 10, index 25 needs the pages at 10 and 20
  // after the first.
  while (index >= children_.size()) {
    // Success without a child means that the list has ended, or that the caller did not allow a
    // fetch.
    if (!next_ || !fetch_next) return {StorageResult::Success};
    if (const StorageResult result = Fetch(auth, *next_, /*append=*/true);
        result != StorageResult::Success) {
      return {result};
    }
  }
  auto child = std::make_shared<DiskMetadata>(*storage_, children_[index]);
  // The child gets the listing's creation time, not the time of this call, as its data is as old
  // as the listing.
  child->MarkAsListed(creation_time());
  return {StorageResult::Success, std::move(child)};
}

StorageResult DiskMetadata::List(const AuthInfoPtr& auth) {
  // Needs an item; GetMetadata calls this only on a folder that it has just found.
  folder_id_ = item_->id;
  return Fetch(auth, 0, /*append=*/false);
}

StorageResult DiskMetadata::TurnPage(const AuthInfoPtr& auth) {
  return Fetch(auth, next_.value_or(0), /*append=*/false);
}

StorageResult DiskMetadata::Fetch(const AuthInfoPtr& auth, std::size_t offset, bool append) {
  // Filled apart from the members, so a failed fetch leaves the children and the next offset as
  // they were and can be tried again.
  Page page;
  const StorageResult result = storage_->FetchPage(auth, folder_id_, offset, page);
  if (result != StorageResult::Success) return result;
  // A page that links to itself would be listed for ever.
  if (page.next == offset) return StorageResult::Failure;
  if (!append) children_.clear();
  children_.insert(children_.end(), page.children.begin(), page.children.end());
  next_ = page.next;
  return StorageResult::Success;
}

}  // namespace

std::unique_ptr<TPStorageBase> MakeDiskConnector(DiskService& service) {
  return std::make_unique<DiskStorage>(service);
}

// The order counts: the plug-in is loaded first, then the connector is added, and only then does
// the host initialise it. The service must outlive the connector, which keeps a reference to it.
void StartWithDiskConnector(standin::Host& host, DiskService& service) {
  host.Load(Greet);
  // Attempt gives an error code, and any code other than zero becomes an exception that stops the
  // scenario.
  if (host::Attempt([&] { AddStorage(MakeDiskConnector(service)); })) {
    throw std::runtime_error("the disk connector could not be added");
  }
  host.Initialise();
}

}  // namespace cirrolink::scenarios
