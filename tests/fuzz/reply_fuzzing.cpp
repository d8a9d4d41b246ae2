/*
 * Runs reply parsers on fuzzer input and aborts when one makes a result of a body that it saw
 * break off, or reports success for a JSON object cut short. InstallReplyHost() must come first,
 * as it fills the host tables with in-memory streams, files and error frames that the parsers work
 * on. Each input is then split into a status and a body by ReadReplyText() and given to
 * CheckParsers(), which each fuzzer defines for its own parsers. The checks run a parser several
 * times through Parse(), with a fresh stream and file each time.
 */
#include "tests/fuzz/reply_fuzzing.h"

#include <charconv>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/json/json_value.h"
#include "host/protected.h"
#include "host/stream.h"
#include "host/tables.h"

namespace cirrolink::fuzz {
namespace {

// Works in every build, unlike assert(), which NDEBUG removes; the abort is what the fuzzer
// reports as a finding.
void Require(bool condition) {
  if (!condition) std::abort();
}

// The innermost frame's restore routine last.
std::vector<void (*)()> restores;
// Set by RaiseError and read back by GetErrorCode; it is not reset between parses.
velmora::ErrorCode last_error = velmora::kNoError;

// Both tables must outlive every parse, as the host layer is given pointers to them and not
// copies.
velmora::CoreTable core_table;
velmora::VelmSupportTable support_table;

// What a HostStream handle points to: a copy of the caller's routines and the state to pass them.
struct ProcStream {
  velmora::HostStreamProcs procs;
  void* state;
};

ProcStream& StreamOf(velmora::HostStream stream) { return *reinterpret_cast<ProcStream*>(stream); }

// A file of the host's, in memory.
struct MemoryFile {
  std::string bytes;
  // Must not be past the end of `bytes` when the file is read or written.
  std::size_t position = 0;
};

MemoryFile& FileOf(velmora::HostFile file) {
  Require(file != nullptr);
  return *reinterpret_cast<MemoryFile*>(file);
}

// What a destination file holds before the parse.
constexpr std::string_view kEarlierContent = "what an earlier download left";

// What a parse routine made of a reply, whether it read the body to its end, or to its break, and
// what it left in the destination file.
struct Outcome {
  // Stays empty both when the parser returns nothing and when a host error ends it before it
  // returns.
  std::optional<http::Status> made;
  bool read_to_end = false;
  std::string file;
};

// The body reaches its end, or else raises a read error at `breaks_at`.
Outcome Parse(const ParseStatus& parse, http::Status status, std::string_view body,
              std::optional<std::size_t> breaks_at) {
  Outcome outcome;
  MemoryFile file = {std::string(kEarlierContent)};
  const std::size_t end = breaks_at.value_or(body.size());
  host::Attempt([&] {
    const host::Stream stream =
        host::OpenProcStream([&, position = std::size_t{0}](std::span<char> buffer) mutable {
          // Reached only when the parser asks for more after the last byte, so a parser that stops
          // early leaves read_to_end false. With a body of 10 bytes, a break at 5 and a buffer of
          // 4, the reads give 4 bytes, then 1, then the error.
          if (position == end) {
            outcome.read_to_end = true;
            if (breaks_at) host::RaiseHostError(velmora::kFileErrorIo);
          }
          const std::size_t count = std::min(buffer.size(), end - position);
          body.copy(buffer.data(), count, position);
          position += count;
          return count;
        });
    outcome.made = parse({.status = status,
                          .body = stream.get(),
                          .destination_file = reinterpret_cast<velmora::HostFile>(&file)});
  });
  // Taken after a failed parse as well, so the outcome shows what was written before the error.
  outcome.file = std::move(file.bytes);
  return outcome;
}

// Just past the "}" that closes the object at the start of `text`, found by counting brackets
// outside strings, apart from the parser; 0 when it is not closed.
std::size_t EndOfRootObject(std::string_view text) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        // Skips the escaped character, so that the quote in \" does not end the string.
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      // Braces and brackets share one depth, which is enough for text already known to be complete
      // JSON. In {"a":[1]} the depth goes 1, 2, 1, 0 and the result is 9.
      ++depth;
    } else if ((c == '}' || c == ']') && --depth == 0) {
      return i + 1;
    }
  }
  return 0;
}

}  // namespace

// The table entries are plain function pointers, so the lambdas capture nothing and keep their
// state in the globals above.
void InstallReplyHost() {
  core_table.RaiseError = [](velmora::ErrorCode code) {
    last_error = code;
    // With no frame pushed, the error would have nowhere to go.
    Require(!restores.empty());
    restores.back()();
    std::abort();  // A restore routine throws.
  };
  core_table.PushExceptionFrame = [](void*, void (*restore)()) { restores.push_back(restore); };
  core_table.PopExceptionFrame = [] {
    Require(!restores.empty());
    restores.pop_back();
  };
  core_table.GetErrorCode = [] { return last_error; };

  support_table.OpenProcStream = [](const velmora::HostStreamProcs* procs, void* state) {
    // The handle owns the ProcStream from here until CloseStream takes it back.
    return reinterpret_cast<velmora::HostStream>(
        std::make_unique<ProcStream>(ProcStream{*procs, state}).release());
  };
  support_table.ReadStream = [](char* buffer, std::int32_t item_size, std::int32_t item_count,
                                velmora::HostStream stream) {
    // With items of one byte, the count of items is also the count of bytes that the read routine
    // expects and returns.
    Require(item_size == 1 && item_count >= 0);
    const ProcStream& proc = StreamOf(stream);
    return proc.procs.read(buffer, static_cast<std::uint32_t>(item_count), proc.state);
  };
  support_table.CloseStream = [](velmora::HostStream stream) {
    const std::unique_ptr<ProcStream> proc(&StreamOf(stream));
    // The state is destroyed first; the ProcStream itself is freed when `proc` goes out of scope.
    if (proc->procs.destroy) proc->procs.destroy(proc->state);
  };

  support_table.ReadFile = [](velmora::HostFile handle, char* buffer, std::int32_t count) {
    MemoryFile& file = FileOf(handle);
    Require(count >= 0 && file.position <= file.bytes.size());
    // Gives fewer bytes than asked near the end of the file, and 0 at the end.
    const std::size_t read =
        file.bytes.copy(buffer, static_cast<std::size_t>(count), file.position);
    file.position += read;
    return static_cast<std::int32_t>(read);
  };
  support_table.WriteFile = [](velmora::HostFile handle, const char* bytes, std::int32_t count) {
    MemoryFile& file = FileOf(handle);
    Require(count >= 0 && file.position <= file.bytes.size());
    // Overwrites what is there and grows the file when the write runs past its end: "xyz" written
    // at 2 in "abcd" gives "abxyz".
    file.bytes.replace(file.position, static_cast<std::size_t>(count), bytes,
                       static_cast<std::size_t>(count));
    file.position += static_cast<std::size_t>(count);
    return count;
  };
  support_table.FlushFile = [](velmora::HostFile handle) { FileOf(handle); };
  support_table.SetFilePosition64 = [](velmora::HostFile handle, std::int64_t position) {
    Require(position >= 0);
    FileOf(handle).position = static_cast<std::size_t>(position);
  };
  support_table.GetFilePosition64 = [](velmora::HostFile handle) {
    return static_cast<std::int64_t>(FileOf(handle).position);
  };
  support_table.SetFileEnd64 = [](velmora::HostFile handle, std::int64_t size) {
    Require(size >= 0);
    // Leaves the position alone, so after a cut below it the position must be set again before the
    // next read or write.
    FileOf(handle).bytes.resize(static_cast<std::size_t>(size));
  };
  support_table.GetFileSize64 = [](velmora::HostFile handle) {
    return static_cast<std::int64_t>(FileOf(handle).bytes.size());
  };

  host::imported_tables.core = {&core_table, 1};
  host::imported_tables.support = {&support_table, 1};
}

// Takes a first line that is wholly a number as the status: "404" and then "{}" gives status 404
// and body "{}". Otherwise the entire input is the body, with the default status. The body is a
// view into `data`, so it is valid only as long as the input is.
ReplyText ReadReplyText(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t line_end = input.find('\n');
  if (line_end == std::string_view::npos) return {.body = input};

  http::Status status = 0;
  const char* const end = input.data() + line_end;
  const auto [stop, error] = std::from_chars(input.data(), end, status);
  // A number followed by anything else on the line, even a space, does not count as a status.
  if (error != std::errc() || stop != end) return {.body = input};
  return {.status = status, .body = input.substr(line_end + 1)};
}

void CheckParse(const ParseStatus& parse, const ReplyText& reply) {
  const auto [status, body] = reply;
  // The result is not looked at: this run only has to end without a crash.
  Parse(parse, status, body, std::nullopt);

  // A parse that met the break makes nothing, whatever the status.
  for (const std::size_t cut : {body.size(), body.size() / 2}) {
    const Outcome outcome = Parse(parse, status, body, cut);
    // Here read_to_end means that the break was met; a parser that stopped before it may have a
    // result.
    Require(!outcome.read_to_end || !outcome.made);
  }

  // The host saw the end of the body, but the object in it is cut short.
  if (!http::IsSuccess(status)) return;
  const std::optional<JSONValue> whole = ParseCompleteJson(body);
  // Only an object is sure to be incomplete when cut: the number 12 cut to 1 is still complete
  // JSON.
  if (!whole || whole->type() != JsonType::kObject) return;
  const std::size_t end = EndOfRootObject(body);
  // The cuts are taken before the closing brace, not before any blanks that follow it, so each one
  // loses the brace. For {"a":1} they are at 1, 3 and 6.
  for (const std::size_t cut : {std::size_t{1}, end / 2, end - 1}) {
    // Should `end` be 0, end - 1 wraps round to a huge value, and every cut is skipped here.
    if (cut == 0 || cut >= end) continue;
    const Outcome outcome = Parse(parse, status, body.substr(0, cut), std::nullopt);
    Require(!outcome.read_to_end || !outcome.made || !http::IsSuccess(*outcome.made));
  }
}

void CheckDownloadParse(const ParseStatus& parse, const ReplyText& reply) {
  const auto [status, body] = reply;
  const Outcome whole = Parse(parse, status, body, std::nullopt);
  // The file must equal the body exactly, so a body shorter than the earlier content also requires
  // that the rest of that content is gone.
  Require(whole.made != http::kOk || whole.file == body);

  // A download has no closing brace to miss, so only a read error can show that it was cut off.
  for (const std::size_t cut : {body.size(), body.size() / 2}) {
    const Outcome outcome = Parse(parse, status, body, cut);
    Require(!outcome.read_to_end || !outcome.made);
  }
}

}  // namespace cirrolink::fuzz

// libFuzzer calls this once before the first input, so the tables are filled before any parser
// uses them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cirrolink::fuzz::InstallReplyHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cirrolink::fuzz::CheckParsers(cirrolink::fuzz::ReadReplyText(data, size));
  return 0;
}
