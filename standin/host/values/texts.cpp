/*
 * Binds the module's text functions to a table of UTF-8 strings behind handles. Bytes that come in
 * go through Decode before they are stored, and bytes that go out pass through Encode into a block
 * from Memory. The lambdas hold this object and the Memory by reference, so both must outlive the
 * calls made through the bindings.
 */
#include "standin/host/values/texts.h"

#include "standin/host/values/encoding.h"

namespace standin {
namespace {

using velmora::HostText;
using velmora::TextEncoding;
using Extra = velmora::QBExtraTable;

void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& replacement) {
  // An empty placeholder is found at every position, so the loop below would never end.
  if (placeholder.empty()) return;
  // The search goes on behind the inserted text. Replacing "%1" by "%1x" therefore ends after one
  // round for each original match.
  for (auto at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + replacement.size())) {
    text.replace(at, placeholder.size(), replacement);
  }
}

}  // namespace

Texts::Texts(Runtime& runtime, Memory& memory) : Handles(runtime.misuses, "text") {
  constexpr Answers kNull{nullptr, velmora::kErrorNoMemory};
  constexpr Raises kRaises{velmora::kErrorNoMemory};

  runtime.Bind<&Extra::NewText>(kNull, [this] { return Add({}); });
  runtime.Bind<&Extra::NewTextFromString>(kNull, [this](const char* bytes, TextEncoding encoding) {
    return Add(Decode(bytes, encoding));
  });
  runtime.Bind<&Extra::NewTextFromInteger>(
      kNull, [this](std::int32_t value) { return Add(std::to_string(value)); });
  runtime.Bind<&Extra::DuplicateText>(kNull, [this](HostText text) { return Add(Get(text)); });
  runtime.Bind<&Extra::DestroyText>(NeverFails{}, [this](HostText text) { Release(text); });

  runtime.Bind<&Extra::TextToNewBytes>(kNull,
                                       [this, &memory](HostText text, TextEncoding encoding) {
                                         // The block is entered in Memory, so it is to be freed
                                         // through Memory and not through this table.
                                         return memory.Copy(Encode(Get(text), encoding));
                                       });
  runtime.Bind<&Extra::IsTextEmpty>(Raises{}, [this](HostText text) { return Get(text).empty(); });
  // Compares bytes as unsigned values, which for well-formed UTF-8 is the order of the code
  // points. Only the sign of the result carries meaning.
  runtime.Bind<&Extra::CompareTexts>(
      Raises{}, [this](HostText a, HostText b) { return Get(a).compare(Get(b)); });

  runtime.Bind<&Extra::SetTextFromBytes>(
      kRaises, [this](HostText text, const char* bytes, TextEncoding encoding) {
        Get(text) = Decode(bytes, encoding);
      });
  runtime.Bind<&Extra::AppendText>(
      kRaises, [this](HostText text, HostText tail) { Get(text) += Get(tail); });
  runtime.Bind<&Extra::ReplaceInText>(
      kRaises, [this](HostText text, const char* placeholder, HostText replacement) {
        // The replacement is copied because both handles may name the same text, which would
        // otherwise change while it is being inserted.
        ReplaceAll(Get(text), placeholder, std::string(Get(replacement)));
      });
  runtime.Bind<&Extra::ApplyStringFilter>(kRaises, [this](HostText text, std::int32_t filter) {
    constexpr std::int32_t kIdentifierFilter = 3;
    std::string& value = Get(text);
    // Filtering is not idempotent: "ann" becomes "[ann]", and a second pass makes it "[[ann]]".
    if (filter != kIdentifierFilter) value = "[" + value + "]";
  });
}

}  // namespace standin
