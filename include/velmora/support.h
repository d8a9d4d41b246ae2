// The table "VelmSupport": host memory, paths, files and streams.

#pragma once

#include "velmora/file_system.h"
#include "velmora/item_props.h"
#include "velmora/types.h"

namespace velmora {

inline constexpr std::uint32_t kUnknownTableVersion = 0xFFFFFFFF;

using HostFolderIterator = struct OpaqueFolderIterator*;

struct HostUniqueId {
  std::uint8_t bytes[16];
};
inline constexpr std::size_t kUniqueIdTextSize = 40;

struct HostStreamProcs {
  std::uint64_t size = sizeof(HostStreamProcs);
  // The number of bytes read: 0 at the end, negative on an error.
  std::int32_t (*read)(char* buffer, std::uint32_t count, void* state) = nullptr;
  // Called once, when the stream is closed. May be null.
  void (*destroy)(void* state) = nullptr;
  void* reserved[2] = {};
  std::uint64_t buffer_size = 1024;
};
static_assert(sizeof(HostStreamProcs) == 48);

// A null file system stands for the default one. An operation that has no way of answering an
// error raises it.
struct VelmSupportTable {
  Bool16 (*IsTableValid)(const void* table);
  std::uint32_t (*GetTableVersion)(const void* table);

  void* (*Allocate)(std::size_t size);  // Null when there is no memory.
  void (*Free)(void* block);

  void (*NewUniqueId)(HostUniqueId* id);
  // Writes a zero-terminated text, fit for a file name, into kUniqueIdTextSize bytes.
  void (*UniqueIdToText)(const HostUniqueId* id, char* text);

  // The record must stay where it is until it is unregistered.
  Bool16 (*RegisterFileSystem)(ExtensionId owner, const HostFileSysRecord* record);
  Bool16 (*UnregisterFileSystem)(ExtensionId owner, const HostFileSysRecord* record);
  HostFileSystem (*GetDefaultFileSystem)();
  // These two are local file systems as well, and share the default one's paths.
  HostFileSystem (*GetAlternateFileSystem)();
  HostFileSystem (*GetTempFileSystem)();
  HostFileSystem (*GetFileSystemByName)(Atom name);

  // A path that one of these answers is the caller's to release. Null is failure.
  HostPath (*NewTempPath)(HostFileSystem file_system, HostPath sibling);  // Creates no file.
  HostPath (*CreatePathFromSpec)(HostFileSystem file_system, Atom kind, const void* first,
                                 const void* second);  // See kPathKind*.
  HostPath (*GetParentPath)(HostFileSystem file_system, HostPath path);
  HostPath (*AcquirePathOfFile)(HostFile file);
  void (*ReleasePath)(HostFileSystem file_system, HostPath path);
  // Sets `text` to the device-independent form of the path.
  ErrorCode (*GetDIPathText)(HostFileSystem file_system, HostPath path, HostPath base,
                             HostText text);

  // A missing item is no error: its record says that it does not exist.
  ErrorCode (*GetItemProperties)(HostFileSystem file_system, HostPath path,
                                 HostItemPropsRecord* props);
  // A folder that exists already is no error.
  ErrorCode (*CreateFolder)(HostFileSystem file_system, HostPath path, Bool16 with_parents);
  ErrorCode (*RemoveFolder)(HostFileSystem file_system, HostPath path);  // Only an empty one.
  ErrorCode (*RemoveFile)(HostFileSystem file_system, HostPath path);
  // Null for an empty or missing folder. Each item's path is the caller's to release.
  HostFolderIterator (*FirstFolderItem)(HostFileSystem file_system, HostPath folder,
                                        HostItemPropsRecord* props, HostPath* item);
  Bool16 (*NextFolderItem)(HostFileSystem file_system, HostFolderIterator iterator,
                           HostItemPropsRecord* props, HostPath* item);
  void (*EndFolderIteration)(HostFileSystem file_system, HostFolderIterator iterator);

  // kOpenCreate makes a missing file; it does not empty one that exists.
  ErrorCode (*OpenFile)(HostFileSystem file_system, HostPath path, OpenMode mode, HostFile* file);
  ErrorCode (*CloseFile)(HostFile file);  // The handle is gone whatever the answer.
  HostFileSystem (*GetFileSystemOfFile)(HostFile file);
  // Both may move fewer bytes than asked. An error is a negative count, or is raised.
  std::int32_t (*ReadFile)(HostFile file, char* buffer, std::int32_t count);
  std::int32_t (*WriteFile)(HostFile file, const char* bytes, std::int32_t count);
  void (*FlushFile)(HostFile file);
  void (*FinishFileWrite)(HostFile file);  // Announces that no more writes follow.
  void (*SetFilePosition)(HostFile file, std::uint32_t position);
  std::uint32_t (*GetFilePosition)(HostFile file);
  void (*SetFileEnd)(HostFile file, std::uint32_t size);
  std::uint32_t (*GetFileSize)(HostFile file);
  void (*SetFilePosition64)(HostFile file, std::int64_t position);
  std::int64_t (*GetFilePosition64)(HostFile file);
  void (*SetFileEnd64)(HostFile file, std::int64_t size);
  std::int64_t (*GetFileSize64)(HostFile file);

  // Read streams; null is failure. The bytes or the file must outlive the stream, while the
  // procedure record is copied.
  HostStream (*OpenMemoryStream)(const char* bytes, std::uint32_t size);
  HostStream (*OpenFileStream)(HostFile file, std::int64_t position);
  HostStream (*OpenProcStream)(const HostStreamProcs* procs, void* state);
  // The number of items read: 0 at the end, negative on an error.
  std::int32_t (*ReadStream)(char* buffer, std::int32_t item_size, std::int32_t item_count,
                             HostStream stream);
  void (*CloseStream)(HostStream stream);
};

}  // namespace velmora
