#include "standin/host/documents/local_copies.h"

#include <system_error>

#include "standin/host/files/unique_id.h"
#include "standin/host/os.h"

namespace standin {
namespace {

namespace fs = std::filesystem;

using velmora::ErrorCode;
using velmora::kNoError;

// The name that the scratch copy takes from the location, safe as one local name.
fs::path ScratchName(std::string_view location) {
  const std::string_view name = location.substr(location.rfind('/') + 1);
  const bool is_plain = !name.empty() && name != "." && name != ".." &&
                        name.find_first_of("\\:") == std::string_view::npos;
  return os::PathFromUtf8(is_plain ? name : "document");
}

void RemoveScratch(const fs::path& copy) {
  std::error_code ignored;
  fs::remove_all(copy.parent_path(), ignored);
}

// Someone else's save meanwhile sends this one to a conflicted copy beside the document.
SaveOutcome Save(const Document& document, const fs::path& copy, std::string_view location) {
  SaveOutcome outcome;
  const auto name = document.path().Name();
  outcome.error = document.ReplaceFrom(copy);
  if (!outcome.error) outcome.error = document.Save();
  const auto saved_name = document.path().Name();
  if (!outcome.error && name && saved_name && *saved_name != *name) {
    outcome.saved_as = std::string(location.substr(0, location.rfind('/') + 1)) + *saved_name;
  }
  return outcome;
}

}  // namespace

std::optional<AccountLocation> AccountLocation::Parse(std::string_view text) {
  const std::size_t colon = text.find(':');
  const bool has_id = colon != 0 && colon != std::string_view::npos &&
                      text.substr(0, colon).find('/') == std::string_view::npos;
  if (!has_id || text.substr(colon + 1, 1) != "/") {
    return std::nullopt;
  }
  return AccountLocation{std::string(text.substr(0, colon)), std::string(text.substr(colon + 1))};
}

RemoteAccount FindAccount(Host& host, const std::string& id) {
  const std::optional<StoredAccount> stored = host.accounts().Find(id);
  if (!stored) throw std::runtime_error("there is no account \"" + id + "\"");
  return RemoteAccount(host, stored->connector_key, id);
}

ErrorCode DownloadDocument(const RemoteAccount& account, std::string_view location,
                           LocalTarget target) {
  auto document = account.Open(location, velmora::kOpenRead);
  if (!document) return document.error();
  ErrorCode error = target.Start() ? velmora::kFileErrorWrite : document->CopyTo(target.path());
  const ErrorCode closed = document->Close();
  if (!error) error = closed;
  if (!error && target.Commit()) error = velmora::kFileErrorWrite;
  return error;
}

SaveOutcome UploadDocument(const RemoteAccount& account, const fs::path& local,
                           std::string_view location) {
  if (!fs::is_regular_file(local)) return {velmora::kFileErrorNotFound};
  auto document = account.OpenOrCreate(location);
  if (!document) return {document.error()};
  SaveOutcome outcome = Save(*document, local, location);
  const ErrorCode closed = document->Close();
  if (!outcome.error) outcome.error = closed;
  return outcome;
}

EditOutcome EditDocument(const RemoteAccount& account, std::string_view location,
                         const fs::path& scratch,
                         const std::function<bool(const fs::path&)>& edit) {
  EditOutcome outcome;
  auto document = account.Open(location);
  if (!document) {
    outcome.error = document.error();
    return outcome;
  }

  const fs::path copy = scratch / ("velmora-edit-" + NewUniqueName()) / ScratchName(location);
  std::error_code made;
  fs::create_directories(copy.parent_path(), made);
  // The folder may be shared by every user of the machine; the document is for its owner alone.
  if (!made) fs::permissions(copy.parent_path(), fs::perms::owner_all, made);
  outcome.error = made ? velmora::kFileErrorWrite : document->CopyTo(copy);
  if (outcome.error) {
    RemoveScratch(copy);
  } else {
    outcome.edited = edit(copy);
    outcome.kept = copy;
    if (outcome.edited) {
      const auto same = document->Holds(copy);
      outcome.error = same.error();
      outcome.changed = same && !*same;
    }
    if (outcome.changed) {
      SaveOutcome saved = Save(*document, copy, location);
      outcome.error = saved.error;
      outcome.saved_as = std::move(saved.saved_as);
    }
    if (outcome.edited && !outcome.error) {
      RemoveScratch(copy);
      outcome.kept.reset();
    }
  }
  const ErrorCode closed = document->Close();
  if (!outcome.error) outcome.error = closed;
  return outcome;
}

}  // namespace standin
