// Whole documents between an account and local files, as the host's file commands move them.

#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "standin/host/documents/local_target.h"
#include "standin/host/documents/remote_account.h"

namespace standin {

// "ACCOUNT:/a/b.pdf": the id that the host's store keeps the account under, and a location.
struct AccountLocation {
  // Nothing unless there is an id without "/", a ":" and then a "/".
  static std::optional<AccountLocation> Parse(std::string_view text);

  std::string account_id;
  std::string location;  // "/" for the root.
};

// The stored account of that id. Throws std::runtime_error when there is none, or when its
// connector is not registered.
RemoteAccount FindAccount(Host& host, const std::string& id);

// Writes the document into the target, as LocalTarget says: a regular file is written whole or not
// at all, and one that was there stays as it was when this fails.
[[nodiscard]] velmora::ErrorCode DownloadDocument(const RemoteAccount& account,
                                                  std::string_view location, LocalTarget target);

struct SaveOutcome {
  // Of whatever failed first.
  velmora::ErrorCode error = velmora::kNoError;
  // The location that the save went to, when someone else saved meanwhile: a conflicted copy.
  std::optional<std::string> saved_as;
};

// Creates the document or replaces its content.
[[nodiscard]] SaveOutcome UploadDocument(const RemoteAccount& account,
                                         const std::filesystem::path& local,
                                         std::string_view location);

struct EditOutcome : SaveOutcome {
  // The error is of whatever failed first: the open, the copy, the writing back or the save.
  bool edited = false;   // The edit said that it succeeded.
  bool changed = false;  // And the copy differs from the document, so that it was saved.
  // The scratch copy, when it holds what the account does not. Nothing once the save is done.
  std::optional<std::filesystem::path> kept;
};

// Opens the document, lets `edit` change a scratch copy of it in a new folder under `scratch`,
// writes the copy back and saves. The copy keeps the document's name. An edit that fails saves
// nothing, and keeps the copy like a save that fails; one that leaves the copy as it was saves
// nothing either.
EditOutcome EditDocument(const RemoteAccount& account, std::string_view location,
                         const std::filesystem::path& scratch,
                         const std::function<bool(const std::filesystem::path&)>& edit);

}  // namespace standin
