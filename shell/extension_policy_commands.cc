// The commands of the extension installation policy: "extension install"
// installs a stand-in packed extension through the management policy,
// "extension load-unpacked" is the extensions page's load-unpacked action,
// "extensions page-info" is the profile information the extensions page
// receives and "extensions list" what the profile's registry holds.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/memory/scoped_refptr.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/values.h"
#include "chrome/browser/extensions/api/developer_private/developer_private_api.h"
#include "chrome/browser/extensions/crx_installer.h"
#include "chrome/browser/extensions/load_error_reporter.h"
#include "chrome/browser/extensions/unpacked_installer.h"
#include "chrome/browser/profiles/profile.h"
#include "components/crx_file/id_util.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/common/extension.h"
#include "shell/browser_session.h"
#include "shell/command_areas.h"
#include "shell/command_parser.h"
#include "shell/shell_output.h"
#include "shell/wait_for_answer.h"

namespace zelk::shell {
namespace {

// Installs, loads and lists extensions in the session's profile through the browser's own
// installers and registry. Both installing commands follow one pattern: create an installer, set
// its callback, start it, and wait until the callback has copied its outcome into the answer. A
// missing answer, a refusal and a success are then told apart and printed with the fields gathered
// so far. The two page commands only read: one the profile record, the other the enabled
// extensions with the load errors shown. This prefix is checked by the validator and cut off by
// the install handler, which share the constant.
constexpr char kNamePrefix[] = "name=";

// The words of a WordsArg joined again, as the line gave them but for runs of
// spaces.
std::string JoinWords(const std::vector<std::string>& words) {
  return base::JoinString(words, " ");
}

// Returns an empty string to accept. The identifier is checked here because ExtensionInstall uses
// it as it stands, both as a folder name and as the extension's id.
std::string CheckInstallArgs(const CommandArgs& args) {
  if (!crx_file::id_util::IdIsValid(args.GetText("id"))) {
    return "not an extension identifier (32 letters from a to p): " +
           args.GetText("id");
  }
  // The name is optional, so an empty list passes. Only the first word carries the prefix:
  // "name=My Tool" arrives as "name=My" and "Tool".
  const std::vector<std::string>& name = args.GetList("name");
  if (!name.empty() && !base::StartsWith(name.front(), kNamePrefix)) {
    return "expected name=TEXT after the identifier";
  }
  return std::string();
}

// "invalid" is a location the platform itself defines, while "unknown" stands for a value this
// switch does not list.
const char* LocationName(extensions::mojom::ManifestLocation location) {
  switch (location) {
    case extensions::mojom::ManifestLocation::kInvalidLocation:
      return "invalid";
    case extensions::mojom::ManifestLocation::kInternal:
      return "internal";
    case extensions::mojom::ManifestLocation::kUnpacked:
      return "unpacked";
    case extensions::mojom::ManifestLocation::kComponent:
      return "component";
    case extensions::mojom::ManifestLocation::kCommandLine:
      return "command_line";
  }
  return "unknown";
}

// Shared by the load and list commands, so an extension has the same four keys in both outputs.
base::Value::Dict ExtensionFields(const extensions::Extension& extension) {
  base::Value::Dict fields;
  fields.Set("id", extension.id());
  fields.Set("name", extension.name());
  fields.Set("version", extension.VersionString());
  fields.Set("location", LocationName(extension.location()));
  return fields;
}

void ExtensionInstall(BrowserSession& session, const Command& command) {
  const std::string& id = command.args.GetText("id");
  std::string name = JoinWords(command.args.GetList("name"));
  // sizeof counts the closing null, so the prefix length is 6 - 1 = 5 and "name=My Tool" becomes
  // "My Tool". Without a name, one is made from the identifier.
  name =
      name.empty() ? "Extension " + id : name.substr(sizeof(kNamePrefix) - 1);
  // Filled before the first step that can fail, so errors as well carry the id and the name.
  base::Value::Dict fields;
  fields.Set("id", id);
  fields.Set("name", name);

  // What a packed extension's unpacking gives the installer: its manifest,
  // under the profile's extensions folder.
  base::Value::Dict manifest;
  // The name, version and manifest version are the keys a manifest cannot do without. The version
  // is constant, so installing the same identifier again offers the same version.
  manifest.Set("name", name);
  manifest.Set("version", "1.0");
  manifest.Set("manifest_version", 3);
  std::string error;
  // The internal location marks this as a packed install, as opposed to kUnpacked. The identifier
  // is passed in explicitly because the manifest has no key from which one could be derived. The
  // path is only named here; this handler writes no files to it.
  scoped_refptr<const extensions::Extension> extension =
      extensions::Extension::Create(
          session.profile()->GetPath().Append("Extensions").Append(id),
          extensions::mojom::ManifestLocation::kInternal, manifest,
          extensions::Extension::NO_FLAGS, id, &error);
  // Create explains a failure in `error`, and nothing has been handed to an installer yet.
  if (!extension) {
    session.output().PrintError(command.name, error, std::move(fields));
    return;
  }

  scoped_refptr<extensions::CrxInstaller> installer =
      extensions::CrxInstaller::Create(session.profile());
  // The two optionals mean different things. An empty outer one says the installer did not answer,
  // an empty inner one says it succeeded, and a filled inner one holds the text of its error.
  std::optional<std::optional<std::u16string>> answer =
      WaitForAnswer<std::optional<std::u16string>>(base::BindOnce(
          [](scoped_refptr<extensions::CrxInstaller> installer,
             scoped_refptr<const extensions::Extension> extension,
             base::OnceCallback<void(std::optional<std::u16string>)> done) {
            // Set before the install starts, since a result that came earlier would have no
            // callback to go to and the wait would end without an answer.
            installer->set_installer_callback(base::BindOnce(
                [](base::OnceCallback<void(std::optional<std::u16string>)> done,
                   const std::optional<extensions::CrxInstallError>& error) {
                  // The message is copied out because the error is only lent to this callback,
                  // while the answer is read after the wait.
                  std::move(done).Run(
                      error ? std::optional<std::u16string>(error->message())
                            : std::nullopt);
                },
                std::move(done)));
            installer->InstallUnpackedExtension(std::move(extension));
          },
          installer, extension));
  // The order matters: `*answer` may be looked at only once the outer optional is known to be
  // filled.
  if (!answer) {
    session.output().PrintError(command.name, "no answer from the installer",
                                std::move(fields));
  } else if (*answer) {
    // The first star opens the wait's answer and the second the error text, which is converted
    // from UTF-16 for the output.
    session.output().PrintError(command.name, base::UTF16ToUTF8(**answer),
                                std::move(fields));
  } else {
    fields.Set("installed", true);
    session.output().PrintResult(command.name, std::move(fields));
  }
}

// What the load's completion callback was told.
struct LoadAnswer {
  // Holds copied fields, not the extension pointer, which belongs to the callback's caller. Empty
  // means the load failed, and `error` then says why.
  std::optional<base::Value::Dict> extension;
  std::string path;
  std::string error;
};

void ExtensionLoadUnpacked(BrowserSession& session, const Command& command) {
  // A path with a space in it was split into words on the command line, so "/tmp/my" and "ext" are
  // joined into "/tmp/my ext".
  const base::FilePath path(JoinWords(command.args.GetList("path")));
  scoped_refptr<extensions::UnpackedInstaller> installer =
      extensions::UnpackedInstaller::Create(session.profile());
  std::optional<LoadAnswer> answer = WaitForAnswer<LoadAnswer>(base::BindOnce(
      [](scoped_refptr<extensions::UnpackedInstaller> installer,
         const base::FilePath& path,
         base::OnceCallback<void(LoadAnswer)> done) {
        installer->set_completion_callback(base::BindOnce(
            [](base::OnceCallback<void(LoadAnswer)> done,
               const extensions::Extension* extension,
               const base::FilePath& extension_path, const std::string& error) {
              LoadAnswer answer;
              // The extension is null when the load failed, so its fields are read only behind
              // this test; the path and the error are copied in both cases.
              if (extension) {
                answer.extension = ExtensionFields(*extension);
              }
              answer.path = extension_path.value();
              answer.error = error;
              std::move(done).Run(std::move(answer));
            },
            std::move(done)));
        // The page shows the error itself, as the platform's page does.
        installer->set_be_noisy_on_failure(false);
        // Comes last, so that the callback and the quiet setting are in place before the load can
        // report anything.
        installer->Load(path);
      },
      installer, path));
  base::Value::Dict fields;
  // Prefers the path the installer reported, which may differ from the one typed; without an
  // answer the typed one is shown.
  fields.Set("path", answer ? answer->path : path.value());
  if (!answer) {
    session.output().PrintError(command.name, "no answer from the installer",
                                std::move(fields));
  } else if (!answer->extension) {
    // A missing extension is what marks a failed load, not a non-empty error text.
    session.output().PrintError(command.name, answer->error, std::move(fields));
  } else {
    // The record is moved out of the answer, which is not used again afterwards.
    fields.Set("extension", std::move(*answer->extension));
    session.output().PrintResult(command.name, std::move(fields));
  }
}

void ExtensionsPageInfo(BrowserSession& session, const Command& command) {
  const extensions::api::developer_private::ProfileInfo info =
      extensions::DeveloperProfileInfoBuilder(session.profile());
  // A list of pairs keeps the record's order, which a dictionary would not.
  base::Value::List ordered;
  // Each field becomes a list of two, so the output reads [[name, value], [name, value]]. A
  // dictionary would sort the names by key.
  for (const auto& [name, value] : info.Fields()) {
    base::Value::List pair;
    pair.Append(name);
    pair.Append(value);
    ordered.Append(std::move(pair));
  }
  base::Value::Dict fields;
  fields.Set("profile_info", std::move(ordered));
  session.output().PrintResult(command.name, std::move(fields));
}

// Lists the enabled set alone, so an extension that is installed but disabled does not appear
// here.
void ExtensionsList(BrowserSession& session, const Command& command) {
  base::Value::Dict fields;
  base::Value::List enabled;
  // A profile without a registry gives an empty "enabled" list, not an error.
  if (extensions::ExtensionRegistry* registry =
          extensions::ExtensionRegistry::Get(session.profile())) {
    for (const auto& extension : registry->enabled_extensions()) {
      enabled.Append(ExtensionFields(*extension));
    }
  }
  fields.Set("enabled", std::move(enabled));
  // Limited to errors of this profile by the function below, which is defined outside the unnamed
  // namespace so that other code can call it too.
  fields.Set("load_errors", zelk::shell::LoadErrorsShown(session.profile()));
  session.output().PrintResult(command.name, std::move(fields));
}

}  // namespace

// The reporter is one object for the whole process, so its errors are narrowed down to the given
// profile. They keep the order in which the reporter holds them.
base::Value::List LoadErrorsShown(Profile* profile) {
  base::Value::List errors;
  const extensions::LoadErrorReporter* reporter =
      extensions::LoadErrorReporter::GetInstance();
  // With no reporter the result is the same empty list as with no errors, so callers need no
  // separate case.
  if (!reporter) {
    return errors;
  }
  for (const auto& shown : reporter->shown_errors()) {
    // Compares the objects' identity, not their paths. An off-the-record profile is a context of
    // its own, so its errors are not listed under the regular profile.
    if (shown.browser_context != profile) {
      continue;
    }
    base::Value::Dict error;
    error.Set("path", shown.extension_path.value());
    error.Set("error", shown.error);
    errors.Append(std::move(error));
  }
  return errors;
}

// Only "extension install" has a validator. A wrong folder given to "extension load-unpacked" is
// found by the installer and comes back as the load's error.
void RegisterExtensionPolicyCommands(CommandTable& table) {
  table.Add({
      .name = "extension install",
      .args = {WordArg("id", "ID"), Optional(WordsArg("name", "name=TEXT"))},
      .validate = &CheckInstallArgs,
      .help_usage = "extension install ID [name=TEXT]",
      .help = "installs a packed extension with the identifier (and display "
              "name) through the management policy",
      .handler = &ExtensionInstall,
  });
  table.Add({
      .name = "extension load-unpacked",
      .args = {WordsArg("path", "PATH")},
      .help = "the extensions page's load-unpacked action on the folder PATH",
      .handler = &ExtensionLoadUnpacked,
  });
  table.Add({
      .name = "extensions page-info",
      .help = "the profile information the extensions page receives, in its "
              "order",
      .handler = &ExtensionsPageInfo,
  });
  table.Add({
      .name = "extensions list",
      .help = "the current profile's enabled extensions and the load errors "
              "shown",
      .handler = &ExtensionsList,
  });
}

}  // namespace zelk::shell
