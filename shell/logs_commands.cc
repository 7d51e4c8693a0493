// The commands of log collection: the support archive ("logs collect", for the
// current profile or, with --no-profile, without one) and the extension-logs
// reader alone ("logs fetch").
#include <optional>
#include <utility>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/functional/callback.h"
#include "base/values.h"
#include "chrome/browser/profiles/profile.h"
#include "shell/browser_session.h"
#include "shell/command_areas.h"
#include "shell/command_parser.h"
#include "shell/shell_output.h"
#include "shell/wait_for_answer.h"
#include "zelk/extension_logs_reader.h"
#include "zelk/support_archive.h"

namespace zelk::shell {
namespace {

// The handler looks the flag up by the same constant the registration declares it with, so the two
// spellings cannot drift apart.
constexpr char kNoProfileFlag[] = "--no-profile";

// A null profile is the request for an archive without any profile's snapshot. WaitForAnswer hands
// the bound function a callback and returns what that callback is run with, or nothing when it got
// no answer.
void LogsCollect(BrowserSession& session, const Command& command) {
  Profile* profile =
      command.args.GetFlag(kNoProfileFlag) ? nullptr : session.profile();
  std::optional<base::FilePath> archive =
      WaitForAnswer<base::FilePath>(base::BindOnce(
          [](Profile* profile, base::OnceCallback<void(base::FilePath)> done) {
            // The callback bound here receives the path by const reference, while `done` takes it
            // by value. The two callback types do not convert into each other, so this inner
            // function passes the path on.
            collect_logs_request(
                profile, base::BindOnce(
                             [](base::OnceCallback<void(base::FilePath)> done,
                                const base::FilePath& path) {
                               std::move(done).Run(path);
                             },
                             std::move(done)));
          },
          profile));
  // No answer and no archive are different outcomes: the first is an error, the second a normal
  // result with an empty "path".
  if (!archive) {
    session.output().PrintError(command.name,
                                "the log collection did not answer");
    return;
  }
  base::Value::Dict fields;
  // Empty when no archive could be written.
  fields.Set("path", archive->value());
  fields.Set("with_profile", profile != nullptr);
  session.output().PrintResult(command.name, std::move(fields));
}

void LogsFetch(BrowserSession& session, const Command& command) {
  // The outer optional tells whether the reader answered at all, the inner one whether it had a
  // snapshot. An answer without a snapshot is thus a set outer optional holding an empty inner
  // one, and prints "found" false with a null "payload".
  std::optional<std::optional<base::Value>> payload =
      WaitForAnswer<std::optional<base::Value>>(base::BindOnce(
          [](Profile* profile,
             base::OnceCallback<void(std::optional<base::Value>)> done) {
            ExtensionLogsFetcher::Begin(profile, std::move(done));
          },
          session.profile()));
  if (!payload) {
    session.output().PrintError(command.name,
                                "the extension-logs reader did not answer");
    return;
  }
  base::Value::Dict fields;
  // A snapshot that is itself a JSON null prints the same "payload" as a missing one; only "found"
  // tells them apart.
  fields.Set("found", payload->has_value());
  // The first dereference opens the answer, the second the snapshot. base::Value cannot be copied,
  // so it is moved out, and a default-constructed one stands for null.
  fields.Set("payload",
             payload->has_value() ? std::move(**payload) : base::Value());
  session.output().PrintResult(command.name, std::move(fields));
}

}  // namespace

void RegisterLogsCommands(CommandTable& table) {
  table.Add({
      .name = "logs collect",
      .args = {FlagArg(kNoProfileFlag)},
      .help = "collects the product log folder, the built-in extension's log "
              "snapshot (of the current profile; none with --no-profile) and "
              "the installation log into a zip archive in the user data "
              "directory; prints its \"path\", empty when none was written",
      .handler = &LogsCollect,
  });
  table.Add({
      .name = "logs fetch",
      .args = {},
      .help = "reads the built-in extension's log snapshot of the current "
              "profile (the extension-logs reader alone, at most 30 s); "
              "prints the \"payload\", null when none came",
      .handler = &LogsFetch,
  });
}

}  // namespace zelk::shell
