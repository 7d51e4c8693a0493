// The commands of the browser's network identity: how its certificate
// verifier judges a chain, and the user agent it names itself with.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/memory/scoped_refptr.h"
#include "base/no_destructor.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/stringprintf.h"
#include "base/values.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/common/content_client.h"
#include "net/base/net_errors.h"
#include "net/cert/cert_status_flags.h"
#include "net/cert/cert_verify_proc.h"
#include "net/cert/cert_verify_proc_builtin.h"
#include "net/cert/cert_verify_result.h"
#include "net/cert/internal/trust_store_chrome.h"
#include "net/cert/x509_certificate.h"
#include "net/test/cert_test_util.h"
#include "shell/browser_session.h"
#include "shell/command_areas.h"
#include "shell/command_parser.h"
#include "shell/shell_output.h"

namespace zelk::shell {
namespace {

constexpr char kTestRootSwitch[] = "test-root";

// The chain reader's own limit, told before it refuses silently.
constexpr off_t kMaxCertificateFileSize = 1 << 20;

constexpr struct {
  net::CertStatus bit;
  const char* name;
} kStatusNames[] = {
    {net::CERT_STATUS_COMMON_NAME_INVALID, "COMMON_NAME_INVALID"},
    {net::CERT_STATUS_DATE_INVALID, "DATE_INVALID"},
    {net::CERT_STATUS_AUTHORITY_INVALID, "AUTHORITY_INVALID"},
    {net::CERT_STATUS_REVOKED, "REVOKED"},
    {net::CERT_STATUS_INVALID, "INVALID"},
    {net::CERT_STATUS_NAME_CONSTRAINT_VIOLATION, "NAME_CONSTRAINT_VIOLATION"},
    {net::CERT_STATUS_VALIDITY_TOO_LONG, "VALIDITY_TOO_LONG"},
};

// The roots of --test-root, read once at start: the process's, like the
// command line they come from.
net::CertificateList& TestRoots() {
  static base::NoDestructor<net::CertificateList> roots;
  return *roots;
}

// The certificates of the PEM file at `path`, the first as the leaf and the
// rest as its intermediates; null with `error` saying why. The chain reader
// gives one answer for every failure, so what can be told apart is told
// first.
scoped_refptr<net::X509Certificate> ReadCertificates(const base::FilePath& path,
                                                     std::string* error) {
  const std::string reading =
      "cannot read the certificate file " + path.value();
  struct stat info;
  if (stat(path.value().c_str(), &info) != 0) {
    *error = reading + ": " + strerror(errno);
    return nullptr;
  }
  if (S_ISDIR(info.st_mode)) {
    *error = reading + ": it is a directory";
    return nullptr;
  }
  // A pipe or a device could keep the session waiting for ever.
  if (!S_ISREG(info.st_mode)) {
    *error = reading + ": it is not a regular file";
    return nullptr;
  }
  if (info.st_size > kMaxCertificateFileSize) {
    *error = reading + ": it is larger than 1 MiB";
    return nullptr;
  }
  const int fd = open(path.value().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    *error = reading + ": " + strerror(errno);
    return nullptr;
  }
  close(fd);
  scoped_refptr<net::X509Certificate> certificates =
      net::CreateCertificateChainFromFile(
          path.DirName(), path.BaseName().value(),
          net::X509Certificate::FORMAT_PEM_CERT_SEQUENCE);
  if (!certificates) {
    *error = "the file " + path.value() +
             " holds no certificate (expected PEM \"CERTIFICATE\" blocks, "
             "leaf first)";
  }
  return certificates;
}

base::Value::List StatusNames(net::CertStatus status) {
  base::Value::List names;
  for (const auto& entry : kStatusNames) {
    if (status & entry.bit) {
      names.Append(entry.name);
      status &= ~entry.bit;
    }
  }
  // A bit this list does not know yet is still shown, not dropped.
  for (int i = 0; i < 32; ++i) {
    const net::CertStatus bit = net::CertStatus{1} << i;
    if (status & bit) {
      names.Append(base::StringPrintf("0x%x", bit));
    }
  }
  return names;
}

void CertVerify(BrowserSession& session, const Command& command) {
  const std::string& host = command.args.GetText("host");
  const base::FilePath file(command.args.GetText("file"));
  base::Value::Dict fields;
  fields.Set("host", host);
  fields.Set("file", file.value());

  std::string error;
  scoped_refptr<net::X509Certificate> chain = ReadCertificates(file, &error);
  if (!chain) {
    session.output().PrintError(command.name, error, std::move(fields));
    return;
  }

  // The test roots join the built-in store's, so they count as known roots
  // too and the rules for known roots apply to their chains.
  net::CertificateList known_roots = net::TrustStoreChrome().anchors();
  known_roots.insert(known_roots.end(), TestRoots().begin(), TestRoots().end());
  scoped_refptr<net::CertVerifyProc> verifier =
      net::CreateCertVerifyProcBuiltin(
          net::TrustStoreChrome::CreateTrustStoreForTesting(
              std::move(known_roots)),
          {});
  net::CertVerifyResult result;
  const int rv = verifier->Verify(chain.get(), host, &result);

  fields.Set("cert_status", static_cast<int>(result.cert_status));
  fields.Set("status", StatusNames(result.cert_status));
  fields.Set("net_error", rv);
  fields.Set("net_error_name", net::ErrorToShortString(rv));
  fields.Set("is_issued_by_known_root", result.is_issued_by_known_root);
  session.output().PrintResult(command.name, std::move(fields));
}

void UserAgent(BrowserSession& session, const Command& command) {
  content::ContentBrowserClient* client =
      content::GetContentClient() ? content::GetContentClient()->browser()
                                  : nullptr;
  if (!client) {
    session.output().PrintError(command.name,
                                "the browser has no content client");
    return;
  }
  base::Value::Dict fields;
  fields.Set("user_agent", client->GetUserAgent());
  session.output().PrintResult(command.name, std::move(fields));
}

}  // namespace

std::string LoadTestRoots(const base::CommandLine& command_line) {
  TestRoots().clear();
  // The switch may be given more than once, and the command line keeps only
  // the last value of a switch: each argument is read on its own.
  const base::CommandLine::StringVector& argv = command_line.argv();
  for (size_t i = 1; i < argv.size(); ++i) {
    if (argv[i] == "--") {
      break;
    }
    const base::CommandLine one(
        base::CommandLine::StringVector{std::string(), argv[i]});
    if (!one.HasSwitch(kTestRootSwitch)) {
      continue;
    }
    const base::FilePath path = one.GetSwitchValuePath(kTestRootSwitch);
    if (path.empty()) {
      TestRoots().clear();
      return "--test-root needs a file (--test-root=PEM_FILE)";
    }
    std::string error;
    scoped_refptr<net::X509Certificate> root = ReadCertificates(path, &error);
    if (!root) {
      TestRoots().clear();
      return "bad --test-root: " + error;
    }
    if (!root->intermediate_buffers().empty()) {
      TestRoots().clear();
      return "bad --test-root: the file " + path.value() + " holds " +
             base::NumberToString(root->intermediate_buffers().size() + 1) +
             " certificates (a test root is one)";
    }
    TestRoots().push_back(std::move(root));
  }
  return std::string();
}

void RegisterCertificateCommands(CommandTable& table) {
  table.Add({
      .name = "cert verify",
      .args = {WordArg("host", "HOST"), WordArg("file", "PEM_FILE")},
      .help = "verifies the chain in PEM_FILE (leaf first) for HOST against "
              "the built-in root store and the --test-root roots",
      .handler = &CertVerify,
  });
  table.Add({
      .name = "ua",
      .help = "the browser's default user agent",
      .handler = &UserAgent,
  });
}

}  // namespace zelk::shell
