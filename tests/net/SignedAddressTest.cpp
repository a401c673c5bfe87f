// The signed-address scheme itself, checked against values computed independently of this code.
#include <gtest/gtest.h>

#include "SignedAddress.h"
#include "engine/net/Md5.h"

namespace {

// Pins the digest, the minute stamp and the signed path to fixed values, without a server or a
// fixture. The stamp is tested in both directions, from milliseconds to twelve digits and back to
// whole minutes since 1970. The signature test then takes a signed path apart again into stamp,
// signature and path.
TEST(Md5Test, KnownDigestsAsLowerCaseHex) {
  EXPECT_EQ(engine::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(engine::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(engine::Md5Hex("\xe7\x8c\xab"), "b655de688e0a05b8f364a89b4ab0bddc");  // UTF-8 bytes of a CJK word
}

TEST(SignedAddressTest, ServerTimeBecomesAUtc8MinuteStamp) {
  EXPECT_EQ(pawbeat::cdn::MinuteStamp(1797503400000), "202612171830");  // 2026-12-17 10:30 UTC
  EXPECT_EQ(pawbeat::cdn::MinuteStamp(1797503459999), "202612171830");  // seconds are dropped
  EXPECT_EQ(pawbeat::cdn::MinuteStamp(1797523200000), "202612180000");  // 16:00 UTC is midnight in UTC+8
  // One millisecond before 1970 lies in minute -1, so the UTC+8 stamp reads 07:59; cutting toward
  // zero would give 08:00.
  EXPECT_EQ(pawbeat::cdn::MinuteStamp(-1), "197001010759");             // before 1970 rounds down, not toward zero
  // The eight hours are taken off again: 18:30 in UTC+8 gives minute 29958390, which is 10:30 UTC.
  EXPECT_EQ(pawbeat::cdn::StampMinute("202612171830"), 1797503400000 / 60000);
  EXPECT_EQ(pawbeat::cdn::StampMinute("202402290000"), 1709136000000 / 60000);  // a leap day
  // In order: eleven digits, thirteen digits, month 13, 30 February, a letter, hour 24, minute 60,
  // and 29 February in a year that is no leap year.
  for (const char* bad : {"20261217183", "2026121718300", "202613011200", "202602301200", "20261217a830",
                          "202612172400", "202612171860", "202302290000"}) {
    EXPECT_FALSE(pawbeat::cdn::StampMinute(bad).has_value()) << bad;
  }
}

TEST(SignedAddressTest, SignatureIsMd5OfKeyStampAndPath) {
  // Python: hashlib.md5(b"abcdefghijklmnopqrstuvwxyzabcdef202612171830/vorlip/mp3/12.mp3").hexdigest()
  EXPECT_EQ(pawbeat::cdn::SignatureFor("abcdefghijklmnopqrstuvwxyzabcdef", "202612171830", "/vorlip/mp3/12.mp3"),
            "85ca5b286ce990d008c7f6e74d41fc8c");
  auto parsed = pawbeat::cdn::ParseSignedPath("/202612171830/85ca5b286ce990d008c7f6e74d41fc8c/vorlip/mp3/12.mp3");
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->stamp, "202612171830");
  EXPECT_EQ(parsed->signature, "85ca5b286ce990d008c7f6e74d41fc8c");
  EXPECT_EQ(parsed->path, "/vorlip/mp3/12.mp3");
  // The same digest in capitals is refused, and so is one of six digits below: the signature must
  // be lower-case hex of full length.
  EXPECT_FALSE(pawbeat::cdn::ParseSignedPath("/202612171830/85CA5B286CE990D008C7F6E74D41FC8C/vorlip/mp3/12.mp3"));
  EXPECT_FALSE(pawbeat::cdn::ParseSignedPath("/202612171830/85ca5b/vorlip/mp3/12.mp3"));
}

}  // namespace
