/*
 * Walks two tables of cases that need no server or account: web statuses with the result each
 * becomes, and file names with whether the Box storage accepts them. Each check prints its input
 * when it fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "connectors/box/box_status.h"
#include "connectors/box/box_storage.h"

namespace cirrolink {
namespace {

TEST(BoxRules, MapsStatuses) {
  // Of the 2xx statuses listed only 200 is a Success; 201 is a Failure. 599 still counts as a
  // server error, while 600 and -1 lie outside the ranges and fall to Failure.
  const std::pair<http::Status, StorageResult> kCases[] = {
      {200, StorageResult::Success},         {201, StorageResult::Failure},
      {304, StorageResult::NotModified},     {400, StorageResult::BadRequest},
      {401, StorageResult::Unauthorized},    {403, StorageResult::Forbidden},
      {404, StorageResult::NotFound},        {410, StorageResult::EndpointGone},
      {2000, StorageResult::EndpointGone},   {1500, StorageResult::NoConnection},
      {1800, StorageResult::HostStatus1800}, {500, StorageResult::ServerError},
      {599, StorageResult::ServerError},     {600, StorageResult::Failure},
      {-1, StorageResult::Failure},
  };
  for (const auto& [status, result] : kCases) EXPECT_EQ(MapBoxStatus(status), result) << status;
}

TEST(BoxRules, KnowsWhichNamesBoxTakes) {
  const std::string kSmile = "\xF0\x9F\x98\x80";  // Two units of UTF-16, one character.
  std::string smiles;
  // 200 smiles make 800 bytes and 400 UTF-16 units but 200 characters, so the name passes only
  // while the limit of 255 counts characters.
  for (int i = 0; i < 200; ++i) smiles += kSmile;
  const std::pair<std::string, bool> kCases[] = {
      {"", false},
      {".", false},
      {"..", false},
      {"a:b.pdf", false},
      {"a\"b", false},
      {"a|b", false},
      {"a..b...pdf", true},
      {" a.pdf", false},
      {"a.pdf ", false},
      {"a  b.pdf", true},
      {"a\tb.pdf", false},
      {"# 100% <ok>? no", false},
      {"# 100%", true},
      {std::string(255, 'x'), true},
      {std::string(256, 'x'), false},
      {smiles, true},
  };
  BoxStorageImpl box;
  for (const auto& [name, valid] : kCases) EXPECT_EQ(box.IsFileNameValid(name), valid) << name;
  // No account is passed: the status alone decides.
  EXPECT_FALSE(box.IsEndpointGone(nullptr, 404));
  EXPECT_TRUE(box.IsEndpointGone(nullptr, 410));
}

}  // namespace
}  // namespace cirrolink
