#include "standin/host/documents/local_target.h"

#include <utility>

#include "standin/host/files/unique_id.h"
#include "standin/host/os.h"

namespace standin {
namespace {

namespace fs = std::filesystem;

// Named so that one that a killed process left behind tells the user what it is.
fs::path PartFileBeside(const fs::path& file) {
  fs::path part = file;
  part += ".velmora-host-get-" + NewUniqueName() + ".part";
  return part;
}

// As many links as Linux follows in one path before it gives up.
constexpr int kMostLinks = 40;

// Whether the path leads through a link of a process's open files, as /dev/stdout leads to
// /proc/self/fd/1: what it names is whatever that process has open, to be written as it stands.
bool NamesAnOpenFile(fs::path path) {
  for (int links = 0; links < kMostLinks; ++links) {
    std::error_code unknown;
    const fs::path folder =
        fs::canonical(path.has_parent_path() ? path.parent_path() : ".", unknown);
    if (unknown) return false;
    if (folder.filename() == "fd" && folder.parent_path().parent_path() == "/proc") return true;
    path = folder / path.filename();
    if (!fs::is_symlink(fs::symlink_status(path, unknown))) return false;
    path = folder / fs::read_symlink(path, unknown);
    if (unknown) return false;
  }
  return false;
}

}  // namespace

LocalTarget::LocalTarget(fs::path write_to, std::optional<fs::path> replaces, bool owner_only)
    : write_to_(std::move(write_to)), replaces_(std::move(replaces)), owner_only_(owner_only) {}

LocalTarget::LocalTarget(LocalTarget&& other) noexcept
    : write_to_(std::move(other.write_to_)),
      replaces_(std::exchange(other.replaces_, {})),
      owner_only_(other.owner_only_),
      started_(other.started_) {}

LocalTarget::~LocalTarget() {
  std::error_code ignored;
  if (replaces_ && started_) fs::remove(write_to_, ignored);
}

std::optional<LocalTarget> LocalTarget::Open(const fs::path& named, std::error_code& error) {
  const fs::file_status status = fs::status(named, error);
  const bool missing = status.type() == fs::file_type::not_found;
  if (error && !missing) return std::nullopt;
  error.clear();

  if (missing) {
    // As `cp` does, a link to nothing is not written through.
    std::error_code unknown;
    if (fs::is_symlink(fs::symlink_status(named, unknown))) {
      error = std::make_error_code(std::errc::no_such_file_or_directory);
      return std::nullopt;
    }
    error = os::CheckWritable(named.has_parent_path() ? named.parent_path() : ".");
    if (error) return std::nullopt;
    return LocalTarget(PartFileBeside(named), named, false);
  }
  if (fs::is_directory(status)) {
    error = std::make_error_code(std::errc::is_a_directory);
    return std::nullopt;
  }
  if (!fs::is_regular_file(status) || NamesAnOpenFile(named)) {
    error = os::CheckWritable(named);
    if (error) return std::nullopt;
    return LocalTarget(named, std::nullopt, false);
  }
  const fs::path file = fs::canonical(named, error);
  if (!error) error = os::CheckWritable(file);
  if (error) return std::nullopt;
  return LocalTarget(PartFileBeside(file), file, true);
}

std::error_code LocalTarget::Start() {
  if (!replaces_ || started_) return {};
  const std::error_code error = os::CreateNewFile(write_to_, owner_only_);
  started_ = !error;
  return error;
}

std::error_code LocalTarget::Commit() {
  if (!replaces_) return {};
  std::error_code error;
  // Read again now: what the user has done to the file meanwhile holds.
  const fs::file_status now = fs::status(*replaces_, error);
  if (fs::is_regular_file(now)) {
    os::CopyOwner(*replaces_, write_to_);
    fs::permissions(write_to_, now.permissions(), error);
    if (error) return error;
  }
  fs::rename(write_to_, *replaces_, error);
  if (!error) replaces_.reset();
  return error;
}

}  // namespace standin
