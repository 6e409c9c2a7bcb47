// config.ini parsing: keys only after '?' or '&', case-insensitive, decoded, 45-character values,
// and what a missing file leaves alone. URL decoding itself: builtins_codecs_test.cpp.
#include <gtest/gtest.h>

#include "host/config.h"
#include "test_support.h"

namespace yorv {
namespace {

// A key matches only as a whole word and without regard to case, and only after '?' or '&', so
// UIDX and XUID miss UID. An empty value still counts as found, and a 60-character value is cut to
// kConfigValueMax without taking the following &B=2.
TEST(QueryValue, KeyRules) {
  std::string v;
  EXPECT_FALSE(QueryValue("UID=bob&PWD=x", "UID", v)) << "a key needs '?' or '&' before it";
  ASSERT_TRUE(QueryValue("UID=bob&PWD=x", "PWD", v));
  EXPECT_EQ(v, "x");
  ASSERT_TRUE(QueryValue("?uid=Bob&A=1", "UID", v));
  EXPECT_EQ(v, "Bob");
  EXPECT_FALSE(QueryValue("?UIDX=1", "UID", v));
  EXPECT_FALSE(QueryValue("?XUID=1", "UID", v));
  ASSERT_TRUE(QueryValue("?A=", "A", v));
  EXPECT_EQ(v, "");
  ASSERT_TRUE(QueryValue("?A=" + std::string(60, 'z') + "&B=2", "A", v));
  EXPECT_EQ(v, std::string(kConfigValueMax, 'z'));
}

class ReadConfigTest : public test::ContextTest {};

// Shows keys landing in slots (UID 1, PWD 2, J 20), with %40 and '+' decoded, and what the network
// fields keep. BP gains a trailing '/', UP keeps only its first character, and PI is cut like any
// other value.
TEST_F(ReadConfigTest, FillsSlotsNetworkAndLogSwitch) {
  ReadConfig(*c, "  ?UID=ann&PWD=p%40ss&IP=10.0.0.1&Port=8080&BP=/sync&UP=yes&PI=" + std::string(80, 'q') +
                     "&LOG=1&J=last+one  ",
             false, true);
  EXPECT_EQ(c->config.slots[1], "ann");
  EXPECT_EQ(c->config.slots[2], "p@ss");
  EXPECT_EQ(c->config.slots[20], "last one");
  EXPECT_EQ(c->net.server, "10.0.0.1");
  EXPECT_EQ(c->net.port, 8080);
  EXPECT_EQ(c->net.basePath, "/sync/");
  EXPECT_EQ(c->net.up, 'y');
  EXPECT_EQ(c->net.pi.size(), kConfigValueMax); // cut at the value limit before the 71 of PI
  EXPECT_TRUE(c->log.httpScriptLog);
  EXPECT_EQ(c->config.text.front(), '?') << "the text is kept trimmed";
}

// Without a leading '?' the first key cannot match, so only PWD is read, and with no IP the
// network stays unconfigured.
TEST_F(ReadConfigTest, LeadingKeyWithoutQuestionMarkIsIgnored) {
  ReadConfig(*c, "UID=bob&PWD=secret", false, false);
  EXPECT_EQ(c->config.slots[1], "");
  EXPECT_EQ(c->config.slots[2], "secret");
  EXPECT_FALSE(c->net.configured);
}

// A slot whose key is absent from the text keeps its old value, and a base path absent from the
// text becomes "/".
TEST_F(ReadConfigTest, AbsentKeysKeepTheirSlotsAndLogNeedsLeadingOne) {
  c->config.slots[11] = "kept";
  ReadConfig(*c, "?LOG=01", false, true);
  EXPECT_EQ(c->config.slots[11], "kept");
  EXPECT_FALSE(c->log.httpScriptLog);
  EXPECT_EQ(c->net.basePath, "/");
}

// A text of over 100000 characters is stored cut to kConfigUsable. Slot 11 holds exactly
// kConfigValueMax percent signs, so the run of '%' is neither dropped nor decoded.
TEST_F(ReadConfigTest, HugeAndHostileTextsAreBounded) {
  std::string text = "?A=" + std::string(100000, '%') + "&&&?=&B";
  ReadConfig(*c, text, true, true);
  EXPECT_EQ(c->config.text.size(), kConfigUsable);
  EXPECT_EQ(c->config.slots[11], std::string(kConfigValueMax, '%'));
}

} // namespace
} // namespace yorv
