/*
 * Translates between the host's path handles and TPPathData: each operation unwraps its handles,
 * leaves the work to the path functions or the connector, and wraps the result for the host. Text
 * travels inside as an optional, which becomes null or an error code only at the end. Display text
 * is the one answer here that may need the service.
 */
#include "filesystem/path_operations.h"

#include "filesystem/path_metadata.h"
#include "filesystem/storage_path.h"
#include "host/memory.h"
#include "host/tables.h"
#include "host/text.h"

namespace cirrolink {

using velmora::ErrorCode;
using velmora::HostPath;
using velmora::HostText;

namespace {

template <class Handle>
Handle DatumAs(const void* datum) {
  return static_cast<Handle>(const_cast<void*>(datum));
}

std::string TextDatum(const void* datum) {
  return host::TextView(DatumAs<HostText>(datum)).ToUtf8();
}

// The text kinds read `first` as a whole path and ignore `second`. The child kinds read `first` as
// the folder's path handle and `second` as the name below it, so a null `second` rules out only
// them.
TPStoragePathname MakePathOfKind(velmora::Atom kind, const void* first, const void* second) {
  const auto is = [&](const char* name) { return kind == host::AtomOf(name); };
  const auto child = [&](std::string_view name) {
    return MakeChildPathData(*PathHandle::Get(DatumAs<HostPath>(first)), name);
  };

  if (!first) return nullptr;
  if (is(velmora::kPathKindText)) return ParseStoragePath(static_cast<const char*>(first));
  if (is(velmora::kPathKindHostText)) return ParseStoragePath(TextDatum(first));
  if (!second) return nullptr;
  if (is(velmora::kPathKindChild)) return child(static_cast<const char*>(second));
  if (is(velmora::kPathKindChildText)) return child(TextDatum(second));
  return nullptr;
}

std::optional<std::string> DisplayTextOf(HostPath handle) {
  if (!handle) return std::nullopt;
  TPPathData& path = *PathHandle::Get(handle);
  TPStorageBase* connector = path.connector();
  if (!connector) return std::nullopt;

  // Kept in the path, so later calls cost no request; a save that points the path at another item
  // resets it. A root passes null instead of fetching metadata, and a failed fetch passes null
  // too.
  if (!path.displayText) {
    const bool is_root = connector->IsRootUri(path.auth(), path.uri);
    path.displayText =
        connector->GetWebUrl(is_root ? nullptr : GetAssetMetadataForPath(path).metadata);
  }
  return path.displayText;
}

// The string is released to the host, which then owns it. No text gives null, while an empty text
// gives an empty string.
char* ToHostString(const std::optional<std::string>& text) {
  return text ? host::HostStrDup(*text).release() : nullptr;
}

// On failure the host's text keeps its old content.
ErrorCode Fill(host::TextView text, const std::optional<std::string>& value) {
  if (!text || !value) return velmora::kErrorUnspecified;
  text.Assign(*value);
  return velmora::kNoError;
}

}  // namespace

HostPath CreatePathName(velmora::Atom kind, const void* first, const void* second) {
  return ToHostPath(MakePathOfKind(kind, first, second));
}

HostPath CopyPathName(HostPath path) { return ToHostPath(PathHandle::Get(path)); }

bool IsSameFile(void*, HostPath a, HostPath b) {
  return PathDataEquals(*PathHandle::Get(a), *PathHandle::Get(b));
}

char* PathToText(HostPath path, HostPath) {
  return ToHostString(JoinStoragePath(*PathHandle::Get(path)));
}

ErrorCode PathToHostText(HostPath path, HostPath, HostText text) {
  return Fill(text, JoinStoragePath(*PathHandle::Get(path)));
}

HostPath PathFromText(const char* text, HostPath) {
  // Null text gives a null path without reaching the parser.
  return text ? ToHostPath(ParseStoragePath(text)) : nullptr;
}

HostPath PathFromHostText(HostText text, HostPath) {
  return ToHostPath(ParseStoragePath(host::TextView(text).ToUtf8()));
}

ErrorCode GetDisplayPathText(HostPath path, HostText text) {
  return Fill(text, DisplayTextOf(path));
}

char* PathToDisplayText(HostPath path) { return ToHostString(DisplayTextOf(path)); }

}  // namespace cirrolink
