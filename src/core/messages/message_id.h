#pragma once

#include <cstdint>

namespace cirrolink {

// The messages that the plug-in shows, each with its placeholders. The number is the message's
// place in the table of dictionary keys; resources/strings/ has the texts.
enum class MessageId : std::uint16_t {
  kAccountLabelPersonal = 19,
  kAccountLabelBusiness = 20,
  kAccountLabelMyDrive = 21,
  kAccountLabelDrive = 22,
  kNoInternet = 23,
  kAddAccountFailed = 24,
  kRemoveAccountFailed = 25,
  kSsoAddAccountFailed = 26,
  kOkButton = 27,
  kDownloadingFile = 28,  // "%{ OrmaluSkyvane }%"
  kSavingFile = 29,       // "%{ OrmaluSkyvane }%", "$PROGRESS$"
  kConflictedCopy = 30,
  kConflictedCopyOfUser = 31,  // "%{name}%"
  kOutdatedVersion = 32,       // "%{PRODUCT}%"
  kAccessDenied = 33,
  kCheckOutPrompt = 34,  // "%cFileName%", "%cServerName%"
  kCheckOutAndOpenButton = 35,
  kOpenButton = 36,
  kCheckOutFailedOpenLocalCopy = 37,
  kCheckedOutByAnother = 38,  // "%cFileName%"
  kUrlUnreachable = 39,
  kCheckOutFailed = 43,
  kReadOnlyOpenLocalCopy = 44,
  kAccountNameExists = 45,  // "%s"
  kCheckOutToSavePrompt = 46,
  kCheckOutAndSaveButton = 47,
  kCheckInPrompt = 48,
  kCheckInCancelled = 49,
  kDiscardCheckOutPrompt = 50,
  kConfirmDiscardCheckOut = 51,
  kDiscardCheckOutFailed = 52,
  kNetworkDisconnected = 53,
  kInvalidSaveLocation = 54,
  kPropertiesTitle = 55,
  kPropertiesColumnName = 57,
  kPropertiesColumnValue = 58,
  kRequired = 61,
  kJanuary = 68,
  kFebruary = 69,
  kMarch = 70,
  kApril = 71,
  kMay = 72,
  kJune = 73,
  kJuly = 74,
  kAugust = 75,
  kSeptember = 76,
  kOctober = 77,
  kNovember = 78,
  kDecember = 79,
  kMonth = 80,
  kDay = 81,
  kYear = 82,
  kHours = 83,
  kMinutes = 84,
  kAddUserButton = 85,
  kClearUsersButton = 86,
  kUserDisplayName = 87,
  kUserTitle = 88,
  kUserDepartment = 89,
  kUserEmail = 90,
  kUserAccountName = 91,
  kUserType = 92,
  kUserSearchLimitReached = 94,
  kUrl = 96,
  kDescription = 97,
  kChoices = 98,
  kAddCustomChoice = 99,
};

}  // namespace cirrolink
