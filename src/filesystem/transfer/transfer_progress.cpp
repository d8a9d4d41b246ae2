/*
 * Shows one transfer in the host's progress monitor. The constructor opens the monitor when asked
 * to, and Routine gives the connector a callback that turns its counts into a percentage. Without
 * a working monitor there is no callback.
 */
#include "filesystem/transfer/transfer_progress.h"

#include <algorithm>

#include "core/messages/messages.h"
#include "host/protected.h"

namespace cirrolink {
namespace {

constexpr std::string_view kServicePlaceholder = "%{ OrmaluSkyvane }%";
constexpr std::string_view kPercentPlaceholder = "$PROGRESS$";

}  // namespace

TransferProgress::TransferProgress(Direction direction, const TPStorageBase& connector, bool show)
    : direction_(direction), connector_(connector) {
  if (show && monitor_.emplace()) ShowText(std::nullopt);
}

ProgressProc TransferProgress::Routine() {
  if (!monitor_ || !*monitor_) return {};
  // Holds a bare pointer to this object, which must therefore neither move nor end before the
  // transfer does.
  return [this](std::uint64_t done, std::uint64_t total) { OnProgress(done, total); };
}

void TransferProgress::OnProgress(std::uint64_t done, std::uint64_t total) {
  // No share can be reckoned without a total, so the display stays as it is.
  if (total == 0) return;
  // Capped, so 250 of 200 shows 100; the cast below rounds down, so 199 of 200 shows 99.
  const double share = static_cast<double>(std::min(done, total)) / static_cast<double>(total);
  const auto percent = static_cast<std::int32_t>(share * 100);
  monitor_->SetPercent(percent);
  if (direction_ == Direction::kUpload) ShowText(percent);
}

// Only the text of an upload has a percentage. Until there is one, its sign is left out too.
void TransferProgress::ShowText(std::optional<std::int32_t> percent) {
  // An error in making the text must not break off the transfer that reports here.
  host::Attempt([&] {
    const std::string service = connector_.constants().GetDisplayName();
    const std::string number = percent ? std::to_string(*percent) : "";
    const MessageId message =
        direction_ == Direction::kUpload ? MessageId::kSavingFile : MessageId::kDownloadingFile;
    monitor_->SetText(LoadLocalizedString(message, {{kServicePlaceholder, service},
                                                    {kPercentPlaceholder, number},
                                                    {"%", percent ? "%" : ""}}));
  });
}

}  // namespace cirrolink
