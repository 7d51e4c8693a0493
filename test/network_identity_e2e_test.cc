// Runs the built zelk_browser as a real process, as a user would, on the
// browser's network identity: chains made here and written as PEM files,
// verified with "cert verify" against test roots given on the command line,
// and the user agent that "ua" reports under the switches that shape it.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/base64.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/process/launch.h"
#include "base/process/process.h"
#include "base/strings/string_split.h"
#include "base/time/time.h"
#include "base/values.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "test/support/zelk_browser_run.h"
#include "net/test/cert_builder.h"
#include "zelk/buildflags/product_settings.h"

namespace {

using zelk::test::ShellRun;

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

// The leaves made in these tests are valid for this name. Cases that verify the same chains for
// other.example.test expect COMMON_NAME_INVALID.
constexpr char kHost[] = "www.example.test";


// Wraps the base64 text at 64 characters a line. 100 bytes of DER give 136 characters, so lines of
// 64, 64 and 8; substr cuts the last one short by itself. The label is not checked against the
// content, which lets the tests wrap arbitrary bytes as a "PRIVATE KEY".
std::string ToPem(const std::string& der, const char* label) {
  const std::string base64 = base::Base64Encode(der);
  std::string pem = std::string("-----BEGIN ") + label + "-----\n";
  for (size_t i = 0; i < base64.size(); i += 64) {
    pem += base64.substr(i, 64) + "\n";
  }
  return pem + "-----END " + label + "-----\n";
}

// A result without a status list gives an empty vector, the same as an empty list. An entry of the
// wrong type becomes a placeholder instead of being dropped, so it still makes a comparison with
// the expected names fail.
std::vector<std::string> StatusNames(const base::Value::Dict& result) {
  std::vector<std::string> names;
  if (const base::Value::List* list = result.FindList("status")) {
    for (const base::Value& name : *list) {
      names.push_back(name.is_string() ? name.GetString() : "<not a string>");
    }
  }
  return names;
}

// Gives each test a temporary directory for its PEM files, scripts and run output. RunShell writes
// the script, adds the standard arguments and passes on to Launch, which starts the browser. The
// user data directory is named but not created, and BadTestRootsAreRefusedBeforeTheBrowserStarts
// depends on that.
class NetworkIdentityE2ETest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    user_data_dir_ = temp_dir_.GetPath().Append("user data");
  }

  // Returns the path so that a case table can write its file and name it in one expression. Names
  // must differ within a test, as a second write replaces the first file.
  base::FilePath WriteFile(const std::string& name, const std::string& text) {
    const base::FilePath path = temp_dir_.GetPath().Append(name);
    EXPECT_TRUE(base::WriteFile(path, text));
    return path;
  }

  // The leaf followed by the certificates a server would send with it.
  base::FilePath WriteChain(const std::string& name,
                            std::vector<net::CertBuilder*> certs) {
    // Blocks are written in the order given, so callers put the leaf first and the intermediate
    // after it. The root stays out of the chain files and reaches the browser through --test-root.
    std::string pem;
    for (net::CertBuilder* cert : certs) {
      pem += ToPem(cert->GetDER(), "CERTIFICATE");
    }
    return WriteFile(name, pem);
  }

  // Runs the browser with --json on `script`, after `switches`.
  ShellRun RunShell(const std::string& script,
                    std::vector<std::string> switches = {}) {
    // Only reads the counter; Launch uses the same value for the output directory and then
    // advances it, so session0.txt belongs to run0.
    const base::FilePath script_path =
        WriteFile("session" + std::to_string(runs_) + ".txt", script);
    std::vector<std::string> args = {
        "--json", "--user-data-dir=" + user_data_dir_.value(),
        "--script=" + script_path.value()};
    // Switches are added to the standard arguments, never put in their place. A test that needs a
    // bare command line calls Launch itself.
    args.insert(args.end(), switches.begin(), switches.end());
    return Launch(args);
  }

  // Runs the browser with `args` alone; with --json every line of its
  // output must be a JSON object.
  ShellRun Launch(const std::vector<std::string>& args) {
    return zelk::test::RunZelkBrowser(
        ZELK_BROWSER_PATH, args,
        temp_dir_.GetPath().Append("run" + std::to_string(runs_++)));
  }

  base::ScopedTempDir temp_dir_;
  base::FilePath user_data_dir_;
  int runs_ = 0;
};

// Three-year leaves under a root of the maker's organisation, under another
// known root and under an unknown one, each through an intermediate as a
// server sends it; the test roots count as known roots.
TEST_F(NetworkIdentityE2ETest, VerifiesChainsAgainstTheTestRootsAsKnownRoots) {
  // Taken once, so that all the leaves are dated from the same moment.
  const base::Time now = base::Time::Now();
  const auto make_chain = [&](const std::string& organization, int days) {
    net::CertBuilder::Chain chain =
        net::CertBuilder::CreateSimpleChain(organization);
    // Starts a day in the past so that the leaf is already valid when the browser checks it. The
    // day counts towards the total: a leaf of 90 days ends 89 days from now.
    chain.leaf->SetValidity(now - base::Days(1),
                            now - base::Days(1) + base::Days(days));
    return chain;
  };
  net::CertBuilder::Chain zelk = make_chain("Zelkware Ltd.", 3 * 365);
  net::CertBuilder::Chain other = make_chain("Other Roots Ltd.", 3 * 365);
  net::CertBuilder::Chain other_short = make_chain("Other Roots Ltd.", 90);
  // Other letter case: not the maker's organisation.
  net::CertBuilder::Chain lookalike = make_chain("ZELKWARE LTD.", 3 * 365);
  // Bears the maker's organisation too, but its root is not among the switches below. Its case
  // shows that the name alone earns no trust.
  net::CertBuilder::Chain unknown = make_chain("Zelkware Ltd.", 3 * 365);
  // The short leaf shares the other root, so its chain is signed by it.
  net::CertBuilder other_short_leaf(other.intermediate.get());
  // This leaf is built directly and not by make_chain, so it needs its own subject and host name.
  // Without the name it would fail for kHost before its validity could matter.
  other_short_leaf.SetSubject({{"CN", kHost}});
  other_short_leaf.SetSubjectAltNames({std::string("DNS:") + kHost});
  // From one day ago to 89 days ahead, 90 days in all, against 1095 for the long leaves.
  other_short_leaf.SetValidity(now - base::Days(1), now + base::Days(89));

  // Three roots are given and that of `unknown` is left out, which is why its case ends in
  // AUTHORITY_INVALID and not as a known root.
  const std::vector<std::string> switches = {
      "--test-root=" + WriteChain("zelk_root.pem", {zelk.root.get()}).value(),
      "--test-root=" + WriteChain("other_root.pem", {other.root.get()}).value(),
      "--test-root=" +
          WriteChain("lookalike_root.pem", {lookalike.root.get()}).value(),
  };
  // The position of a case is also the number of its result, and the second case is used again by
  // the run without test roots. Building the table writes the chain files, so it has to come
  // before the run.
  const struct {
    const char* name;
    std::string host;
    base::FilePath file;
    // Compared in this order, as ElementsAreArray heeds it. An empty list means the chain was
    // accepted.
    std::vector<std::string> status;
    // A single code even when several flags are set: the last case has two flags and keeps -200,
    // the name error, rather than -213.
    int net_error;
    const char* net_error_name;
    bool known_root;
  } kCases[] = {
      {"maker's root: exempt",
       kHost,
       WriteChain("zelk.pem", {zelk.leaf.get(), zelk.intermediate.get()}),
       {},
       0,
       "OK",
       true},
      {"other root: too long",
       kHost,
       WriteChain("other.pem", {other.leaf.get(), other.intermediate.get()}),
       {"VALIDITY_TOO_LONG"},
       -213,
       "ERR_CERT_VALIDITY_TOO_LONG",
       true},
      {"other root: 90 days",
       kHost,
       WriteChain("other_short.pem",
                  {&other_short_leaf, other.intermediate.get()}),
       {},
       0,
       "OK",
       true},
      {"organisation in other case: too long",
       kHost,
       WriteChain("lookalike.pem",
                  {lookalike.leaf.get(), lookalike.intermediate.get()}),
       {"VALIDITY_TOO_LONG"},
       -213,
       "ERR_CERT_VALIDITY_TOO_LONG",
       true},
      {"unknown root",
       kHost,
       WriteChain("unknown.pem",
                  {unknown.leaf.get(), unknown.intermediate.get()}),
       {"AUTHORITY_INVALID"},
       -202,
       "ERR_CERT_AUTHORITY_INVALID",
       false},
      {"wrong host",
       "other.example.test",
       WriteChain("zelk_wrong_host.pem",
                  {zelk.leaf.get(), zelk.intermediate.get()}),
       {"COMMON_NAME_INVALID"},
       -200,
       "ERR_CERT_COMMON_NAME_INVALID",
       true},
      // Already failing on its name, the long leaf under the other root gains
      // the flag and keeps its first error.
      {"other root, wrong host",
       "other.example.test",
       WriteChain("other_wrong_host.pem",
                  {other.leaf.get(), other.intermediate.get()}),
       {"COMMON_NAME_INVALID", "VALIDITY_TOO_LONG"},
       -200,
       "ERR_CERT_COMMON_NAME_INVALID",
       true},
  };
  // One command per case, in table order, so that result i in the loop below belongs to kCases[i].
  std::string script;
  for (const auto& c : kCases) {
    script += "cert verify " + c.host + " " + c.file.value() + "\n";
  }
  const ShellRun run = RunShell(script + "quit\n", switches);
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;

  for (size_t i = 0; i < std::size(kCases); ++i) {
    const auto& c = kCases[i];
    SCOPED_TRACE(c.name);
    const base::Value::Dict* result = run.Result("cert verify", i);
    ASSERT_TRUE(result);
    // True for rejected chains as well: it says that the command could be carried out, while the
    // verdict is in the status and the net error.
    EXPECT_EQ(result->FindBool("ok"), true) << *result;
    EXPECT_EQ(*result->FindString("host"), c.host);
    EXPECT_EQ(*result->FindString("file"), c.file.value());
    EXPECT_THAT(StatusNames(*result), ElementsAreArray(c.status));
    EXPECT_EQ(result->FindInt("net_error"), c.net_error);
    EXPECT_EQ(*result->FindString("net_error_name"), c.net_error_name);
    EXPECT_EQ(result->FindBool("is_issued_by_known_root"), c.known_root);
  }

  // Without the test roots the same chain leads nowhere the browser knows, so
  // it is not flagged for its validity. The built-in store's own root, the
  // maker's, verified as its own leaf, is a known root and keeps its long
  // validity.
  const base::FilePath product_root =
      WriteFile("product_root.pem",
                ToPem(std::string(std::begin(zelk::kZelkRootCertificateDer),
                                  std::end(zelk::kZelkRootCertificateDer)),
                      "CERTIFICATE"));
  // kCases[1] is the three-year leaf under the other root, flagged VALIDITY_TOO_LONG in the run
  // above. Nothing but the test roots is missing here, so any change in its result comes from
  // them.
  const ShellRun bare =
      RunShell("cert verify " + std::string(kHost) + " " +
               kCases[1].file.value() + "\ncert verify " + std::string(kHost) +
               " " + product_root.value() + "\nquit\n");
  ASSERT_EQ(bare.exit_code, 0) << bare.out << bare.err;
  const base::Value::Dict* unknown_now = bare.Result("cert verify", 0);
  ASSERT_TRUE(unknown_now);
  // An exact match, so it also proves that VALIDITY_TOO_LONG is absent.
  EXPECT_THAT(StatusNames(*unknown_now),
              ElementsAreArray({"AUTHORITY_INVALID"}));
  EXPECT_EQ(unknown_now->FindBool("is_issued_by_known_root"), false);
  const base::Value::Dict* built_in = bare.Result("cert verify", 1);
  ASSERT_TRUE(built_in);
  EXPECT_EQ(built_in->FindBool("is_issued_by_known_root"), true) << *built_in;
  // Rules out just these two flags instead of asking for an empty status, because the root is
  // verified for kHost and this test makes no claim about its name.
  EXPECT_THAT(StatusNames(*built_in), Not(Contains("VALIDITY_TOO_LONG")));
  EXPECT_THAT(StatusNames(*built_in), Not(Contains("AUTHORITY_INVALID")));
}

// A chain file that cannot be verified gets a clear error, and the session
// goes on.
TEST_F(NetworkIdentityE2ETest, BadChainFilesGetClearErrors) {
  net::CertBuilder::Chain chain =
      net::CertBuilder::CreateSimpleChain("Zelkware Ltd.");
  const std::string leaf_pem = ToPem(chain.leaf->GetDER(), "CERTIFICATE");
  // Nobody writes to it: reading it would wait for ever.
  const base::FilePath fifo = temp_dir_.GetPath().Append("pipe.pem");
  ASSERT_EQ(mkfifo(fifo.value().c_str(), 0600), 0);
  std::string damaged = leaf_pem;
  // An asterisk is not in the base64 alphabet, and the middle of the text lies inside the encoded
  // body, so the BEGIN and END lines stay whole.
  damaged[damaged.size() / 2] = '*';

  // Most files fail for one reason only. The large one starts with a good certificate and gets
  // 1048576 newlines after it, which puts it over 1 MiB. The damaged block is followed by a good
  // one, and the file is still refused: a later certificate does not make up for it.
  const struct {
    const char* name;
    // Kept as text because it is needed twice, in the command and in the check that the error
    // names the file.
    std::string file;
    const char* error_part;
  } kCases[] = {
      {"missing file", temp_dir_.GetPath().Append("missing.pem").value(),
       "No such file or directory"},
      {"a directory", temp_dir_.GetPath().value(), "is a directory"},
      {"a pipe", fifo.value(), "is not a regular file"},
      {"too large",
       WriteFile("large.pem", leaf_pem + std::string(1 << 20, '\n')).value(),
       "is larger than 1 MiB"},
      {"a key, not a certificate",
       WriteFile("key.pem", ToPem(std::string(121, '\x5a'), "PRIVATE KEY"))
           .value(),
       "holds no certificate"},
      {"DER, not PEM", WriteFile("leaf.der", chain.leaf->GetDER()).value(),
       "holds no certificate"},
      {"a damaged certificate block",
       WriteFile("damaged.pem", damaged + leaf_pem).value(),
       "holds no certificate"},
      {"empty file", WriteFile("empty.pem", "").value(),
       "holds no certificate"},
  };
  std::string script;
  for (const auto& c : kCases) {
    script += "cert verify " + std::string(kHost) + " " + c.file + "\n";
  }
  // Two more commands follow the eight cases: this one without a file is result 8, and the good
  // leaf after it is result 9.
  script += "cert verify " + std::string(kHost) + "\n";
  script += "cert verify " + std::string(kHost) + " " +
            WriteFile("leaf.pem", leaf_pem).value() + "\nquit\n";
  const ShellRun run = RunShell(script);
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;

  for (size_t i = 0; i < std::size(kCases); ++i) {
    const auto& c = kCases[i];
    SCOPED_TRACE(c.name);
    const base::Value::Dict* result = run.Result("cert verify", i);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->FindBool("ok"), false);
    ASSERT_TRUE(result->FindString("error"));
    EXPECT_THAT(*result->FindString("error"), HasSubstr(c.error_part));
    EXPECT_THAT(*result->FindString("error"), HasSubstr(c.file));
    // A verification always reports a code, even 0 for success. Its absence shows that the file
    // was refused before any verifying took place.
    EXPECT_FALSE(result->Find("net_error"));
  }
  const base::Value::Dict* usage = run.Result("cert verify", std::size(kCases));
  ASSERT_TRUE(usage);
  EXPECT_THAT(*usage->FindString("error"),
              HasSubstr("usage: cert verify HOST PEM_FILE"));
  // The good file after them is still verified (its root is unknown here).
  const base::Value::Dict* after =
      run.Result("cert verify", std::size(kCases) + 1);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->FindBool("ok"), true);
  // The command succeeds and the verdict is the unknown authority, since this run has no
  // --test-root.
  EXPECT_EQ(after->FindInt("net_error"), -202);
}

// A test root that cannot be used stops the start altogether; it is not skipped in favour of the
// good ones.
TEST_F(NetworkIdentityE2ETest, BadTestRootsAreRefusedBeforeTheBrowserStarts) {
  net::CertBuilder::Chain chain =
      net::CertBuilder::CreateSimpleChain("Zelkware Ltd.");
  const std::string good =
      "--test-root=" + WriteChain("root.pem", {chain.root.get()}).value();
  // The good root comes first in one case and last in another, so neither order lets the bad one
  // through. A file with two certificates is refused as well, although the first of them is the
  // root. The switch without a value and the one with an empty value get the same message.
  const struct {
    std::vector<std::string> switches;
    const char* error_part;
  } kCases[] = {
      {{good,
        "--test-root=" + temp_dir_.GetPath().Append("missing.pem").value()},
       "No such file or directory"},
      {{"--test-root=" +
            WriteFile("key.pem", ToPem("key", "PRIVATE KEY")).value(),
        good},
       "holds no certificate"},
      {{"--test-root=" +
        WriteChain("two.pem", {chain.root.get(), chain.intermediate.get()})
            .value()},
       "holds 2 certificates"},
      {{"--test-root="}, "--test-root needs a file"},
      {{"--test-root"}, "--test-root needs a file"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.error_part);
    const ShellRun run = RunShell("quit\n", c.switches);
    EXPECT_EQ(run.exit_code, 2);
    // The only line is the refusal itself, so neither a start event nor an answer to "quit" was
    // printed.
    ASSERT_EQ(run.lines.size(), 1u) << run.out;
    // The error is reported under the program's name, as no session command had run yet.
    EXPECT_EQ(*run.lines[0].FindString("command"), "zelk_browser");
    EXPECT_EQ(run.lines[0].FindBool("ok"), false);
    EXPECT_THAT(*run.lines[0].FindString("error"), HasSubstr(c.error_part));
    // All the cases share this path and nothing in the test creates it, so finding it absent each
    // time shows that the browser stopped before setting up its profile.
    EXPECT_FALSE(base::PathExists(user_data_dir_));
  }
}

// The user agent as the browser hands it out, under each switch that shapes
// it.
TEST_F(NetworkIdentityE2ETest, UserAgentCarriesTheProductToken) {
  // The leading space is part of the constant, so that it can be joined straight onto the Chrome
  // version in the expected strings.
  constexpr char kToken[] = " ZelkBrowser/1.1.0.50";
  const struct {
    const char* name;
    std::vector<std::string> switches;
    // A fragment to look for when has_token is set, otherwise the whole user agent.
    std::string expected_part;
    bool has_token;
  } kCases[] = {
      {"defaults: the reduced version",
       {},
       std::string("(Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 "
                   "(KHTML, like Gecko) Chrome/148.0.0.0") +
           kToken + " Safari/537.36",
       true},
      {"full version",
       {"--disable-features=ReduceUserAgentMinorVersion"},
       std::string("Chrome/148.0.7778.0") + kToken + " Safari/537.36",
       true},
      {"headless",
       {"--headless"},
       std::string(" HeadlessChrome/148.0.0.0") + kToken + " Safari/537.36",
       true},
      {"given user agent",
       {"--user-agent=Custom Agent/2.0"},
       "Custom Agent/2.0",
       false},
      {"invalid given user agent ignored",
       {"--user-agent=Bad\nAgent"},
       std::string("Chrome/148.0.0.0") + kToken,
       true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The switches are the only difference between the runs. The value with a line break in it is
    // dropped, and the browser falls back to its default user agent.
    const ShellRun run = RunShell("ua\nquit\n", c.switches);
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    const base::Value::Dict* result = run.Result("ua");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->FindBool("ok"), true);
    ASSERT_TRUE(result->FindString("user_agent"));
    const std::string& user_agent = *result->FindString("user_agent");
    if (c.has_token) {
      EXPECT_THAT(user_agent, HasSubstr(c.expected_part));
      EXPECT_THAT(user_agent, EndsWith(" Safari/537.36"));
    } else {
      // Compared as a whole, so a token appended to a user agent given by the user would fail
      // here.
      EXPECT_EQ(user_agent, c.expected_part);
    }
  }
}

TEST_F(NetworkIdentityE2ETest, HelpListsTheCommandsAndTheSwitch) {
  // Goes through Launch because RunShell would add --json and a script. The help is plain text, so
  // the checks read the raw output instead of parsed results.
  const ShellRun run = Launch({"--help"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_THAT(run.out, HasSubstr("--test-root=PEM_FILE"));
  // The line break and two spaces tie the match to the start of an entry in the command list, so a
  // mention of the command elsewhere in the help does not count.
  EXPECT_THAT(run.out, HasSubstr("\n  cert verify HOST PEM_FILE "));
  EXPECT_THAT(run.out, HasSubstr("\n  ua "));
}

}  // namespace
