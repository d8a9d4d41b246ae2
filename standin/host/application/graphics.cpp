/*
 * Serves the module's cursor and icon calls. Cursor handles are made on first use and kept by id,
 * and setting one adds its id to the history that GetCursor reads back. An icon is built from
 * streams, which are read whole and then closed.
 */
#include "standin/host/application/graphics.h"

#include <span>

namespace standin {

using velmora::Bool16;
using velmora::HostIconBundleEntry;
using View = velmora::VelmViewTable;

Cursor::Cursor(Runtime& runtime) : ids_(runtime.misuses, "cursor") {
  runtime.Bind<&View::GetCursor>(Raises{}, [this] { return Load(current()); });
  runtime.Bind<&View::LoadCursor>(Raises{}, [this](std::int32_t id) { return Load(id); });
  runtime.Bind<&View::SetCursor>(
      Raises{}, [this](velmora::HostCursor cursor) { history.push_back(ids_.Get(cursor)); });
}

velmora::HostCursor Cursor::Load(std::int32_t id) {
  velmora::HostCursor& cursor = loaded_[id];
  // The same id gets the same handle each time; a null entry means that the id is new.
  if (!cursor) cursor = ids_.Add(id);
  return cursor;
}

Icons::Icons(Runtime& runtime, Streams& streams) : Handles(runtime.misuses, "icon") {
  const auto close_streams = [&streams](Bool16, const HostIconBundleEntry* entries,
                                        std::uint32_t count) {
    for (const auto& entry : std::span(entries, count)) streams.Close(entry.image);
  };
  runtime.Bind<&View::CreateIconBundle>(
      Answers{nullptr},
      [this, &runtime, &streams, close_streams](
          Bool16 is_bundle, const HostIconBundleEntry* entries, std::uint32_t count) {
        Icon icon = {is_bundle != 0};
        const velmora::ErrorCode error = runtime.frames.Attempt([&] {
          for (const auto& entry : std::span(entries, count)) {
            icon.images[entry.state] = streams.ReadAll(entry.image);
          }
        });
        // Outside the attempt, so that the streams are closed even when reading one of them raised
        // an error.
        close_streams(is_bundle, entries, count);
        return error ? nullptr : Add(std::move(icon));
      },
      close_streams);
  runtime.Bind<&View::DestroyIcon>(NeverFails{}, [this](velmora::HostIcon icon) { Release(icon); });
}

}  // namespace standin
