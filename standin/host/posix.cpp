/*
 * Carries out the host's system calls on POSIX: loading modules, checking and creating files, and
 * reading and writing without a buffer. File passes its calls through Checked, which turns errno
 * into a HostError, while CheckWritable and CreateNewFile return the system's code. Windows do not
 * exist here, so MakeWindow only gives out a handle.
 */
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "standin/host/os.h"
#include "standin/host/runtime/handles.h"
#include "standin/host/runtime/misuse.h"
#include "velmora/elf_resources.h"

namespace standin::os {
namespace {

// Wrap the system call itself, since errno must be read before another call changes it.
// `otherwise` serves the codes not listed: EIO from pread becomes kFileErrorIo in ReadAt, but
// ENOSPC means a full disk for any caller.
template <class Result>
Result Checked(Result result, velmora::ErrorCode otherwise) {
  if (result >= 0) return result;
  switch (errno) {
    case ENOENT:
    case ENOTDIR:
      throw HostError{velmora::kFileErrorNotFound};
    case EACCES:
    case EPERM:
      throw HostError{velmora::kFileErrorAccessDenied};
    case ENOSPC:
    case EDQUOT:
      throw HostError{velmora::kFileErrorDiskFull};
    default:
      throw HostError{otherwise};
  }
}

// Write or create gives O_RDWR, so one handle can also read. Without O_EXCL and O_TRUNC,
// kOpenCreate opens an existing file with its content intact.
int OpenFlags(velmora::OpenMode mode) {
  return O_CLOEXEC | (mode & (velmora::kOpenWrite | velmora::kOpenCreate) ? O_RDWR : O_RDONLY) |
         (mode & velmora::kOpenCreate ? O_CREAT : 0);
}

}  // namespace

void CloseModule::operator()(velmora::ModuleHandle module) const { dlclose(module); }

// RTLD_NOW makes a missing function fail here, with a reason, and not at its first call.
// RTLD_LOCAL keeps the module's symbols from those loaded later.
Module OpenModule(const std::filesystem::path& file) {
  // A bare name would be looked for among the system's libraries.
  Module module(dlopen(std::filesystem::absolute(file).c_str(), RTLD_NOW | RTLD_LOCAL));
  if (!module) throw std::runtime_error(dlerror());
  return module;
}

Module OpenOwnProgram() { return Module(dlopen(nullptr, RTLD_NOW)); }

std::filesystem::path OwnProgramFile() { return std::filesystem::read_symlink("/proc/self/exe"); }

void* FindSymbol(velmora::ModuleHandle module, const char* name) { return dlsym(module, name); }

std::optional<std::string_view> FindResource(velmora::ModuleHandle module, const char* type,
                                             const char* name) {
  return velmora::FindElfResource(module, type, name);
}

std::error_code CheckWritable(const std::filesystem::path& path) {
  // As the effective user, whom the system asks when the file is opened.
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return {};
  return {errno, std::generic_category()};
}

std::error_code CreateNewFile(const std::filesystem::path& path, bool owner_only) {
  // O_EXCL makes the check for a taken name and the creation one step. The umask still narrows
  // 0666: with 022 the file gets 0644.
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                        owner_only ? S_IRUSR | S_IWUSR : 0666);
  if (file < 0) return {errno, std::generic_category()};
  close(file);
  return {};
}

void CopyOwner(const std::filesystem::path& from, const std::filesystem::path& to) {
  struct stat owner;
  if (stat(from.c_str(), &owner) != 0) return;
  // Only a superuser may give a file away; anyone may give it one of their own groups.
  if (chown(to.c_str(), owner.st_uid, owner.st_gid) != 0) {
    // An owner of -1 leaves the owner unchanged, so only the group is tried. Failure is accepted.
    [[maybe_unused]] const int kept = chown(to.c_str(), static_cast<uid_t>(-1), owner.st_gid);
  }
}

void* MakeWindow(const char*, const WindowBox&) { return NewHandle<void*>(); }

void DestroyWindow(void*) {}

void SetWindowProperty(void*, const char*, void*) {}

// The permissions matter only when the file is created. If opening fails, the constructor throws
// and the destructor does not run, so no invalid descriptor is closed.
File::File(const std::filesystem::path& path, velmora::OpenMode mode)
    : handle_(Checked(open(path.c_str(), OpenFlags(mode), S_IRUSR | S_IWUSR),
                      velmora::kFileErrorGeneral)) {}

File::~File() { close(static_cast<int>(handle_)); }

// May return less than the buffer holds before the end of the file.
std::size_t File::ReadAt(std::int64_t position, std::span<char> buffer) const {
  return Checked(pread(static_cast<int>(handle_), buffer.data(), buffer.size(), position),
                 velmora::kFileErrorIo);
}

void File::WriteAt(std::int64_t position, std::string_view bytes) const {
  // pwrite may take only a part. Of 10 bytes for position 100, if it takes 6, the other 4 go to
  // 106. After an error, the parts already written stay.
  while (!bytes.empty()) {
    const ssize_t count =
        Checked(pwrite(static_cast<int>(handle_), bytes.data(), bytes.size(), position),
                velmora::kFileErrorWrite);
    bytes.remove_prefix(count);
    position += count;
  }
}

std::int64_t File::Size() const {
  struct stat status;
  Checked(fstat(static_cast<int>(handle_), &status), velmora::kFileErrorIo);
  return status.st_size;
}

void File::Resize(std::int64_t size) const {
  Checked(ftruncate(static_cast<int>(handle_), size), velmora::kFileErrorWrite);
}

}  // namespace standin::os
