#pragma once

#include <utility>

namespace cirrolink::host {

// A host handle that may be null, and that someone else owns. Base of the views in this folder.
template <class HostHandle>
class View {
 public:
  using Handle = HostHandle;

  View() = default;
  View(Handle handle) : handle_(handle) {}

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 protected:
  Handle handle_ = nullptr;
};

// A view that owns its handle, and hands itself to `Dispose` when it is done with it. An owner can
// be passed wherever its view is asked for.
template <class ViewType, void (*Dispose)(ViewType) noexcept>
class Owner : public ViewType {
 public:
  Owner() = default;
  explicit Owner(ViewType adopted) : ViewType(adopted) {}
  Owner(Owner&& other) noexcept : ViewType(other.Take()) {}
  Owner& operator=(Owner&& other) noexcept {
    const Owner old(std::exchange(view(), other.Take()));
    return *this;
  }
  ~Owner() {
    if (*this) Dispose(*this);
  }

  // Gives the handle up to whoever disposes of it from now on.
  [[nodiscard]] typename ViewType::Handle Release() { return Take().get(); }

 private:
  ViewType& view() { return *this; }
  ViewType Take() { return std::exchange(view(), ViewType()); }
};

}  // namespace cirrolink::host
