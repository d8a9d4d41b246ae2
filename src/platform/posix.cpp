#include <dlfcn.h>
#include <link.h>
#include <openssl/evp.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <array>
#include <ctime>
#include <memory>
#include <new>
#include <stdexcept>

#include "platform/platform.h"
#include "velmora/elf_resources.h"

namespace cirrolink::platform {

std::optional<std::string> ModuleFileName(velmora::ModuleHandle module) {
  link_map* map = nullptr;
  if (!module || dlinfo(module, RTLD_DI_LINKMAP, static_cast<void*>(&map)) != 0)
    return std::nullopt;
  return map->l_name;
}

std::optional<std::string_view> FindModuleResource(velmora::ModuleHandle module, const char* type,
                                                   const char* name) {
  return velmora::FindElfResource(module, type, name);
}

std::optional<std::tm> ToLocalTime(std::int64_t time) {
  const std::time_t seconds = time;
  std::tm parts;
  return localtime_r(&seconds, &parts) ? std::optional(parts) : std::nullopt;
}

std::optional<std::tm> ToUtcTime(std::int64_t time) {
  const std::time_t seconds = time;
  std::tm parts;
  return gmtime_r(&seconds, &parts) ? std::optional(parts) : std::nullopt;
}

NativeWindow FocusedWindow() { return nullptr; }

void SetFocusedWindow(NativeWindow) {}

NativeWindow FindTopLevelWindow(const char*) { return nullptr; }

void* WindowProperty(NativeWindow, const char*) { return nullptr; }

bool SetWindowProperty(NativeWindow, const char*, void*) { return false; }

std::optional<WindowRect> WindowBounds(NativeWindow) { return std::nullopt; }

bool MoveWindowTo(NativeWindow, const WindowRect&) { return false; }

bool AtomExists(const char*) { return false; }

std::uint32_t TickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const auto milliseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000 +
                            static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
  return static_cast<std::uint32_t>(milliseconds);
}

std::optional<std::string> FormatCurrency(std::uint32_t locale_id, std::string_view number) {
  UErrorCode status = U_ZERO_ERROR;
  std::array<char, ULOC_FULLNAME_CAPACITY> locale{};
  if (locale_id == 0) {
    uloc_getName(nullptr, locale.data(), locale.size(), &status);
  } else {
    uloc_getLocaleForLCID(locale_id, locale.data(), locale.size(), &status);
  }
  if (U_FAILURE(status)) return std::nullopt;

  const std::unique_ptr<UNumberFormat, decltype(&unum_close)> format(
      unum_open(UNUM_CURRENCY, nullptr, 0, locale.data(), nullptr, &status), &unum_close);
  if (U_FAILURE(status) || number.empty()) return std::nullopt;

  std::array<UChar, 256> formatted{};
  const int32_t length =
      unum_formatDecimal(format.get(), number.data(), static_cast<int32_t>(number.size()),
                         formatted.data(), formatted.size(), nullptr, &status);
  if (U_FAILURE(status) || length <= 0 || length >= static_cast<int32_t>(formatted.size())) {
    return std::nullopt;
  }

  std::string utf8(static_cast<std::size_t>(length) * 3, '\0');
  int32_t written = 0;
  u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &written, formatted.data(), length,
              &status);
  if (U_FAILURE(status)) return std::nullopt;
  utf8.resize(static_cast<std::size_t>(written));
  return utf8;
}

struct Digest::State {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context{EVP_MD_CTX_new(),
                                                                  &EVP_MD_CTX_free};
};

Digest::Digest(DigestAlgorithm algorithm) : state_(std::make_unique<State>()) {
  if (!state_->context) throw std::bad_alloc();
  const EVP_MD* type = algorithm == DigestAlgorithm::Sha1 ? EVP_sha1() : EVP_md5();
  if (EVP_DigestInit_ex(state_->context.get(), type, nullptr) != 1) {
    throw std::runtime_error("the digest cannot be started");
  }
}

Digest::~Digest() = default;
Digest::Digest(Digest&& other) noexcept = default;
Digest& Digest::operator=(Digest&& other) noexcept = default;

void Digest::Update(std::string_view bytes) {
  if (!state_) throw std::logic_error("the digest is finished");
  if (EVP_DigestUpdate(state_->context.get(), bytes.data(), bytes.size()) != 1) {
    throw std::runtime_error("the digest cannot take more bytes");
  }
}

std::string Digest::Finish() {
  if (!state_) throw std::logic_error("the digest is finished");
  std::string digest(static_cast<std::size_t>(EVP_MD_CTX_get_size(state_->context.get())), '\0');
  unsigned int length = 0;
  const int done = EVP_DigestFinal_ex(state_->context.get(),
                                      reinterpret_cast<unsigned char*>(digest.data()), &length);
  state_.reset();
  if (done != 1) throw std::runtime_error("the digest cannot be finished");
  digest.resize(length);
  return digest;
}

}  // namespace cirrolink::platform
