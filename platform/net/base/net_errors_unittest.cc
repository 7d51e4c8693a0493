/*
 * Checks a sample of codes for the number behind the constant and for the name with and without
 * its prefix. The numbers stand as literals in the table, so a changed value in the error list
 * fails here.
 */
#include "net/base/net_errors.h"

#include "gtest/gtest.h"

namespace net {
namespace {

TEST(NetErrorsTest, CodesAndNames) {
  struct {
    int code;
    int value;
    const char* name;
  } kCases[] = {
      {OK, 0, "net::OK"},
      {ERR_FAILED, -2, "net::ERR_FAILED"},
      {ERR_ABORTED, -3, "net::ERR_ABORTED"},
      {ERR_BLOCKED_BY_CLIENT, -20, "net::ERR_BLOCKED_BY_CLIENT"},
      {ERR_BLOCKED_BY_ADMINISTRATOR, -22, "net::ERR_BLOCKED_BY_ADMINISTRATOR"},
      {ERR_CONNECTION_REFUSED, -102, "net::ERR_CONNECTION_REFUSED"},
      {ERR_NAME_NOT_RESOLVED, -105, "net::ERR_NAME_NOT_RESOLVED"},
      {ERR_INTERNET_DISCONNECTED, -106, "net::ERR_INTERNET_DISCONNECTED"},
      {ERR_CERT_VALIDITY_TOO_LONG, -213, "net::ERR_CERT_VALIDITY_TOO_LONG"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.code, c.value) << c.name;
    EXPECT_EQ(ErrorToString(c.code), c.name);
    EXPECT_EQ("net::" + ErrorToShortString(c.code), c.name);
  }
  EXPECT_EQ(ErrorToShortString(-9999), "<unknown>");
  // The prefix is added even to an unlisted code; only the part after it turns into the
  // placeholder.
  EXPECT_EQ(ErrorToString(1), "net::<unknown>");
}

}  // namespace
}  // namespace net
