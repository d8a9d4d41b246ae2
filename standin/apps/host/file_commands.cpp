#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "standin/apps/host/commands.h"
#include "standin/host/accounts/account_file.h"
#include "standin/host/documents/local_copies.h"

extern char** environ;

namespace standin {
namespace {

namespace fs = std::filesystem;

AccountLocation ParseLocation(const std::string& text) {
  const auto location = AccountLocation::Parse(text);
  if (!location) throw std::runtime_error("\"" + text + "\" is not ACCOUNT:/PATH");
  return *location;
}

void Check(Program& program, velmora::ErrorCode error, const std::string& what) {
  if (error) throw std::runtime_error(what + ": " + program.Explain(error));
}

RemotePath Resolve(Program& program, const AccountLocation& location) {
  const RemoteAccount account = FindAccount(program.host(), location.account_id);
  auto path = account.Resolve(location.location);
  Check(program, path.error(), "cannot find " + location.location);
  return *path;
}

void List(Program& program, const std::string& target) {
  const auto names = Resolve(program, ParseLocation(target)).ListNames();
  Check(program, names.error(), "cannot list " + target);
  for (const std::string& name : *names) std::cout << name << '\n';
}

// Asked once opening has failed, since the module answers a folder as a bad argument.
bool IsFolder(const RemoteAccount& account, std::string_view location) {
  const auto path = account.Resolve(location);
  const auto properties = path ? path->Properties() : HostError{path.error()};
  return properties && properties->is_folder;
}

// The first character of the name that the connector refuses in any name, if one is.
std::optional<char> RefusedCharacter(const RemoteAccount& account, std::string_view name) {
  for (const char character : name) {
    const bool is_plain = std::isalnum(static_cast<unsigned char>(character)) ||
                          static_cast<unsigned char>(character) >= 0x80;
    if (!is_plain && !account.IsFileNameValid(std::string("a") + character + "a")) {
      return character;
    }
  }
  return std::nullopt;
}

// "ACCOUNT:/a/b.pdf" as "ACCOUNT:/a".
std::string FolderOf(const AccountLocation& location) {
  const std::string folder = location.location.substr(0, location.location.rfind('/'));
  return location.account_id + ":" + (folder.empty() ? "/" : folder);
}

// What is said of a SharePoint check-out that the command took and has not given back, or
// nothing.
std::string CheckOutNote(Program& program, const std::string& target) {
  std::string held;
  switch (program.requests().check_out()) {
    case RequestWatch::CheckOut::kNone:
      return {};
    case RequestWatch::CheckOut::kHeld:
      held = " stays checked out to you";
      break;
    case RequestWatch::CheckOut::kPerhapsHeld:
      held = " may still be checked out to you";
      break;
  }
  return target + held + " (velmora-host menu " + target +
         " SPCheckIn checks it in, SPDiscardCheckOut gives it up)";
}

// A failure's line, with what became of the check-out.
std::string WithCheckOut(Program& program, const std::string& target, std::string said) {
  const std::string note = CheckOutNote(program, target);
  return note.empty() ? said : said + "; " + note;
}

// What is said of a save that failed: one whose content went out whole and got no reply may have
// been stored even so, one that a service took was, and otherwise an interrupted one was not.
std::string SaveFailure(Program& program, const AccountLocation& location,
                        const std::string& target, velmora::ErrorCode error) {
  // Another velmora-host of the profile may have unlinked it while this one held the document.
  const auto stored = ReadAccountFile(program.host().accounts().file());
  const bool unlinked = stored && std::ranges::none_of(*stored, [&](const StoredAccount& account) {
                          return account.id == location.account_id;
                        });
  std::string said = unlinked ? "the account was unlinked meanwhile" : program.Explain(error);
  switch (program.requests().stored()) {
    case RequestWatch::Stored::kPerhaps:
      said += "; it may have been stored even so: see velmora-host ls " + FolderOf(location);
      break;
    case RequestWatch::Stored::kYes:
      said += "; its content was stored even so: see velmora-host ls " + FolderOf(location);
      break;
    case RequestWatch::Stored::kNothing:
      if (program.interrupted()) said += ", so nothing was saved";
      break;
  }
  return WithCheckOut(program, target, said);
}

// After a command that did its work: a check-out that it keeps, since the check-in was declined
// or interrupted, is told.
void TellCheckOut(Program& program, const std::string& target) {
  const std::string note = CheckOutNote(program, target);
  if (note.empty()) return;
  if (program.interrupted()) throw std::runtime_error("interrupted after the save: " + note);
  std::cerr << note << '\n';
}

void Get(Program& program, const std::string& source, const std::string& local) {
  const AccountLocation location = ParseLocation(source);
  const RemoteAccount account = FindAccount(program.host(), location.account_id);
  std::error_code refused;
  std::optional<LocalTarget> target = LocalTarget::Open(local, refused);
  if (!target) throw std::runtime_error("cannot write " + local + ": " + refused.message());
  const velmora::ErrorCode error = DownloadDocument(account, location.location, std::move(*target));
  if (error == velmora::kErrorBadArgument && IsFolder(account, location.location)) {
    throw std::runtime_error("cannot get " + source + ": it is a folder");
  }
  if (error && program.interrupted()) {
    throw std::runtime_error("cannot get " + source + ": interrupted, so nothing was written to " +
                             local);
  }
  Check(program, error, "cannot get " + source + " into " + local);
}

void TellWhereItWent(const AccountLocation& location, const std::optional<std::string>& saved_as,
                     const char* what) {
  if (saved_as) {
    std::cout << "someone else saved meanwhile, so the " << what << " went to "
              << location.account_id << ':' << *saved_as << '\n';
  }
}

void Put(Program& program, const std::string& local, const std::string& target) {
  const AccountLocation location = ParseLocation(target);
  // Said here, since the module would report a missing local file as a missing document.
  std::error_code error;
  if (fs::is_directory(local, error)) {
    throw std::runtime_error("cannot put " + local + ": it is a folder");
  }
  if (!fs::exists(local, error)) {
    throw std::runtime_error("cannot put " + local + ": there is no such file");
  }
  // A pipe or a device has no size to upload by, and can be read only once.
  if (!fs::is_regular_file(local, error)) {
    throw std::runtime_error("cannot put " + local +
                             ": it is not a file, and put needs one (copy what it gives into a "
                             "file first)");
  }
  const RemoteAccount account = FindAccount(program.host(), location.account_id);
  const SaveOutcome put = UploadDocument(account, local, location.location);
  if (put.error == velmora::kErrorBadArgument) {
    if (IsFolder(account, location.location)) {
      throw std::runtime_error("cannot put " + target + ": it is a folder");
    }
    const std::string_view name =
        std::string_view(location.location).substr(location.location.rfind('/') + 1);
    if (const auto refused = RefusedCharacter(account, name)) {
      throw std::runtime_error("cannot put " + target + ": a name may not hold \"" +
                               std::string(1, *refused) + "\" here");
    }
  }
  if (put.error) {
    throw std::runtime_error("cannot put " + target + ": " +
                             SaveFailure(program, location, target, put.error));
  }
  TellWhereItWent(location, put.saved_as, "put");
  TellCheckOut(program, target);
}

enum class Run { kSucceeded, kFailed, kNotStarted };

// The program that a shell would run for the name: a name without "/" is looked for in each folder
// of PATH in turn, an empty one standing for the current folder.
std::optional<std::string> FindProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "/usr/bin:/bin";
  while (true) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + '/' + name;
    std::error_code ignored;
    if (access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate, ignored)) {
      return candidate;
    }
    if (colon == std::string_view::npos) return std::nullopt;
    folders.remove_prefix(colon + 1);
  }
}

// Runs the command with `file` as its last argument. The signals that would stop velmora-host are
// its own while it runs. The program is found first, which can take a while where PATH names a
// slow folder, so that a Ctrl-C meanwhile keeps it from starting.
Run RunCommand(Interruption& interruption, std::vector<std::string> command, const fs::path& file) {
  const std::optional<std::string> program = FindProgram(command.front());
  if (!program) return Run::kNotStarted;
  command.push_back(file.string());
  std::vector<char*> argv;
  for (std::string& argument : command) argv.push_back(argument.data());
  argv.push_back(nullptr);

  // It starts with none of them blocked, as velmora-host blocks them all.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t child = 0;
  if (!interruption.HandOver()) {
    posix_spawnattr_destroy(&attributes);
    return Run::kNotStarted;
  }
  const int spawned =
      posix_spawn(&child, program->c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  interruption.HandedTo(spawned == 0 ? child : 0);
  if (spawned != 0) return Run::kNotStarted;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      status = -1;
      break;
    }
  }
  interruption.HandedTo(0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Run::kSucceeded : Run::kFailed;
}

void Edit(Program& program, const std::string& target, const std::vector<std::string>& command) {
  const AccountLocation location = ParseLocation(target);
  const RemoteAccount account = FindAccount(program.host(), location.account_id);
  Run run = Run::kNotStarted;
  const EditOutcome outcome = EditDocument(
      account, location.location, fs::temp_directory_path(), [&](const fs::path& copy) {
        // Interrupted meanwhile, it leaves the document unedited.
        if (program.interrupted()) return false;
        run = RunCommand(program.interruption(), command, copy);
        return run == Run::kSucceeded;
      });
  const std::string kept =
      outcome.kept ? "; the edited copy is kept at " + outcome.kept->string() : "";
  const auto fail = [&](const std::string& said) {
    throw std::runtime_error(WithCheckOut(program, target, said));
  };
  std::error_code missing;
  if (run != Run::kNotStarted && outcome.kept && !fs::exists(*outcome.kept, missing)) {
    fs::remove_all(outcome.kept->parent_path(), missing);
    fail(command.front() + " removed the copy, so nothing was saved");
  }
  if (!outcome.edited && run == Run::kNotStarted && outcome.kept) {
    std::error_code ignored;
    fs::remove_all(outcome.kept->parent_path(), ignored);  // Nothing changed it.
    if (program.interrupted())
      fail("cannot edit " + target + ": interrupted, so nothing was saved");
    fail("cannot run " + command.front() + ", so nothing was saved");
  }
  if (!outcome.edited && outcome.kept)
    fail(command.front() + " failed, so nothing was saved" + kept);
  // Only a document that was opened and edited can fail to be saved.
  if (outcome.error && outcome.edited) {
    throw std::runtime_error("cannot save " + target + ": " +
                             SaveFailure(program, location, target, outcome.error) + kept);
  }
  if (outcome.error == velmora::kErrorBadArgument && IsFolder(account, location.location)) {
    fail("cannot edit " + target + ": it is a folder");
  }
  if (outcome.error && program.interrupted()) {
    fail("cannot open " + target + ": interrupted, so nothing was saved" + kept);
  }
  if (outcome.error) fail("cannot open " + target + ": " + program.Explain(outcome.error) + kept);
  if (!outcome.changed) {
    std::cout << command.front() << " changed nothing, so nothing was saved\n";
  }
  TellWhereItWent(location, outcome.saved_as, "edit");
  TellCheckOut(program, target);
}

void Unlink(Host& host, const std::string& id) {
  const auto stored = host.accounts().Find(id);
  if (!stored) throw std::runtime_error("there is no account \"" + id + "\"");
  if (!host.accounts().Unlink(stored->connector_key, id)) {
    throw std::runtime_error("the account \"" + id + "\" was not unlinked");
  }
}

// An argument names an item when it has a ":/" and no "=" before that.
bool IsLocation(const std::string& argument) {
  const std::size_t colon = argument.find(":/");
  return colon != std::string::npos && argument.find('=') > colon;
}

// As on a command line, where "text:" makes a host text and "int64:" a 64-bit integer.
Value ParseValue(const std::string& text) {
  constexpr std::string_view kText = "text:";
  constexpr std::string_view kInt64 = "int64:";
  if (text.starts_with(kText)) return Text{text.substr(kText.size())};
  if (text.starts_with(kInt64)) {
    try {
      std::size_t used = 0;
      const std::int64_t number = std::stoll(text.substr(kInt64.size()), &used);
      if (used == text.size() - kInt64.size()) return number;
    } catch (const std::logic_error&) {
    }
    throw std::runtime_error("\"" + text + "\" is not a 64-bit integer");
  }
  return Value::Parse(text);
}

// A local copy that an operation hands out is the caller's until it is given back, so it waits
// outside the temporary folder, which a start sweeps.
fs::path HandedOutFolder(const Host& host) { return host.profile() / "copies"; }

// The path that a "path:" value gives back: only one of a copy that was handed out, so that no
// other file of the user's is taken for a copy and removed.
Pointer GivenBack(Host& host, const std::string& text) {
  std::error_code unknown;
  const fs::path copy = fs::weakly_canonical(text, unknown);
  if (unknown || copy.parent_path() != fs::weakly_canonical(HandedOutFolder(host), unknown) ||
      !fs::is_regular_file(copy, unknown)) {
    throw std::runtime_error(text +
                             " is not a local copy that acquireLocalCopyFromPathName "
                             "handed out");
  }
  return {"QBPathName", host.paths().Add(copy)};
}

fs::path HandOut(Host& host, const fs::path& copy) {
  const fs::path handed_out = HandedOutFolder(host) / copy.filename();
  std::error_code error;
  fs::create_directories(handed_out.parent_path(), error);
  if (!error) fs::rename(copy, handed_out, error);
  if (error) {
    std::error_code ignored;
    fs::remove(copy, ignored);
    throw std::runtime_error("cannot keep the local copy in " + handed_out.parent_path().string() +
                             ": " + error.message());
  }
  return handed_out;
}

// Prints the parameters. A local copy that the operation hands out is handed on by its path, which
// the program lets go of. A path that was given back, by key, is the module's to let go of.
void PrintParameters(Host& host, const Cabinet& parameters,
                     const std::map<std::string, std::string, std::less<>>& given_back) {
  for (const auto& [key, value] : parameters.entries()) {
    const auto* pointer = value.As<Pointer>();
    const auto given = given_back.find(key);
    if (given != given_back.end()) {
      std::cout << key << "=path:" << given->second << '\n';
    } else if (pointer && pointer->type_name == "QBPathName") {
      const fs::path local = host.paths().Release(static_cast<velmora::HostPath>(pointer->address));
      std::cout << key << '=' << HandOut(host, local).string() << '\n';
    } else {
      std::cout << key << '=' << value.ToString() << '\n';
    }
  }
}

void Perform(Program& program, const std::string& operation,
             const std::vector<std::string>& arguments) {
  Host& host = program.host();
  std::optional<RemotePath> path;
  Cabinet parameters;
  std::map<std::string, std::string, std::less<>> given_back;
  for (const std::string& argument : arguments) {
    if (!path && parameters.entries().empty() && IsLocation(argument)) {
      path = Resolve(program, ParseLocation(argument));
      continue;
    }
    const std::size_t equals = argument.find('=');
    if (equals == 0 || equals == std::string::npos) {
      throw std::runtime_error("\"" + argument + "\" is not KEY=VALUE");
    }
    const std::string key = argument.substr(0, equals);
    const std::string value = argument.substr(equals + 1);
    constexpr std::string_view kPath = "path:";
    if (value.starts_with(kPath)) {
      given_back.insert_or_assign(key, value.substr(kPath.size()));
      parameters.Put(key, GivenBack(host, value.substr(kPath.size())));
    } else {
      given_back.erase(key);
      parameters.Put(key, ParseValue(value));
    }
  }

  const RemoteFileSystem file_system(host);
  const velmora::ErrorCode error =
      path ? path->Perform(operation, parameters) : file_system.Perform(operation, parameters);
  PrintParameters(host, parameters, given_back);
  Check(program, error, operation + " failed");
}

constexpr char kOperationNames[] =
    "NAME is one of the operations that the module performs, with the parameters that it takes:\n"
    "  Of a document, given as ACCOUNT:/PATH:\n"
    "    acquireLocalCopyFromPathName [showDownloadProgress=false]   prints the path of a local\n"
    "        copy, which stays until releaseLocalCopyOfPathName takes it back\n"
    "    opGetConnectorAccountID, opGetSourceConnector\n"
    "    opGetSSOLinkUrl sourceConnector=text:CONNECTOR\n"
    "    c2paIndependentUploadOnce, c2paDeferWriteBackOnce   for the document's next save\n"
    "    getDocumentMimeType connectorKey=sharepoint filePath=URL [userEmail=USER]\n"
    "        URL is the document's address in its library\n"
    "    replaceConnectorCache, which takes an open file, and ensureTempFileisDifferent, which\n"
    "        takes two open documents: op cannot give either\n"
    "  Of no document:\n"
    "    releaseLocalCopyOfPathName localFileQBPathName=path:FILE\n"
    "        FILE is a path that acquireLocalCopyFromPathName printed\n"
    "    PurgeConnectorCache connectorKey=CONNECTOR accountId=ACCOUNT [respectFTPDF=true]\n"
    "        [expiresInHrs=int64:HOURS]\n"
    "    isFilenameValid filename=text:NAME sourceConnector=text:CONNECTOR\n"
    "  Of shared reviews in a SharePoint account, with connectorKey=sharepoint and addresses in\n"
    "  its site, such as https://example.sharepoint.com/sites/Team/Shared%20Documents/Plans:\n"
    "    resolveSharedReviewAccount, getSharedReviewGraphToken, checkSharedReviewLocation,\n"
    "        deleteSharedReviewItem: filePath=URL\n"
    "    ensureSharedReviewFolder filePath=FOLDER reviewFolderName=NAME\n"
    "    createSharedReviewLibrary filePath=SITE reviewLibraryName=NAME\n"
    "    putSharedReviewFile filePath=FOLDER/NAME sourceFilePath=FILE\n"
    "    moveSharedReviewItem filePath=URL [destParentPath=FOLDER] [newName=NAME]";

struct FileArguments {
  std::string first;
  std::string second;
  std::vector<std::string> rest;
};

}  // namespace

void AddFileCommands(CLI::App& app, Program& program) {
  const auto ls = std::make_shared<FileArguments>();
  app.add_subcommand("ls", "List a folder: one name a line, a folder's with \"/\" at its end")
      ->callback([&program, ls] { List(program, ls->first); })
      ->add_option("FOLDER", ls->first, "ACCOUNT:/PATH, the account as \"accounts\" lists it")
      ->required();

  const auto get = std::make_shared<FileArguments>();
  CLI::App* get_command = app.add_subcommand("get", "Copy a document into a local file");
  get_command->add_option("DOCUMENT", get->first, "ACCOUNT:/PATH")->required();
  get_command->add_option("FILE", get->second, "The local file")->required();
  get_command->callback([&program, get] { Get(program, get->first, get->second); });

  const auto put = std::make_shared<FileArguments>();
  CLI::App* put_command = app.add_subcommand("put", "Create or replace a document from a file");
  put_command->add_option("FILE", put->first, "The local file")->required();
  put_command->add_option("DOCUMENT", put->second, "ACCOUNT:/PATH")->required();
  put_command->callback([&program, put] { Put(program, put->first, put->second); });

  const auto edit = std::make_shared<FileArguments>();
  CLI::App* edit_command = app.add_subcommand(
      "edit", "Run COMMAND on a scratch copy of a document, then save the copy back");
  edit_command->add_option("DOCUMENT", edit->first, "ACCOUNT:/PATH")->required();
  edit_command->add_option("COMMAND", edit->rest, "After \"--\": the command and its arguments")
      ->required();
  edit_command->callback([&program, edit] { Edit(program, edit->first, edit->rest); });

  const auto unlink = std::make_shared<FileArguments>();
  app.add_subcommand("unlink", "Remove an account, and what is cached of it")
      ->callback([&program, unlink] { Unlink(program.host(), unlink->first); })
      ->add_option("ACCOUNT", unlink->first, "The account's id")
      ->required();

  const auto op = std::make_shared<FileArguments>();
  CLI::App* op_command =
      app.add_subcommand("op", "Perform a named item operation, and print its outputs");
  op_command->add_option("NAME", op->first, "The operation")->required();
  op_command->add_option("ARGUMENTS", op->rest,
                         "[ACCOUNT:/PATH] [KEY=VALUE]..., a VALUE such as 42, true, name, "
                         "text:name, int64:42 or path:FILE");
  op_command->footer(kOperationNames);
  op_command->callback([&program, op] { Perform(program, op->first, op->rest); });
}

}  // namespace standin
