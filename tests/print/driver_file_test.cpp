/*
 * Checks the fixed byte layout of a printer driver record and the decoding of printer status
 * bytes. One test encodes a record, compares single offsets and decodes it again; another decodes
 * a record filled with 0xFF.
 */
#include <gtest/gtest.h>

#include "print/driver_file.h"
#include "print/status_bits.h"

namespace {

using namespace pc::literals;

TEST(DriverFile, ZeilomatsRecordHasTheFixedLayout) {
  print::DriverFile driver;
  driver.headerText = print::standardDriverHeader();
  driver.compatibilityLines[0] = "Canon BJ 200"_cp;
  driver.compatibilityLines[9] = pc::Text(45, 'x');  // cut to 40
  driver.switchedOffStatus = 0x30;
  driver.onlineStatus = 0x90;
  driver.offlineStatus = 0x08;
  driver.paperOutStatus = 0x28;
  const print::DriverFileBytes bytes = print::encodeDriverFile(driver);

  EXPECT_EQ(bytes[0], 32);
  EXPECT_EQ(pc::Text(bytes.begin() + 1, bytes.begin() + 33), "DruckerTreiber für Spulwerk V1.1"_cp.view());
  for (int i = 33; i < 101; ++i) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(bytes[101], 12);
  EXPECT_EQ(pc::Text(bytes.begin() + 102, bytes.begin() + 114), "Canon BJ 200");
  EXPECT_EQ(bytes[101 + 41], 0);
  // Every line takes 41 bytes, a length and 40 characters: the tenth starts at 101 + 9 * 41 = 470
  // and ends at 510, right before the four status bytes.
  EXPECT_EQ(bytes[101 + 9 * 41], 40);
  EXPECT_EQ(bytes[510], 'x');
  EXPECT_EQ(bytes[511], 0x30);
  EXPECT_EQ(bytes[512], 0x90);
  EXPECT_EQ(bytes[513], 0x08);
  EXPECT_EQ(bytes[514], 0x28);

  const print::DriverFile back = print::decodeDriverFile(bytes);
  EXPECT_EQ(back.headerText, driver.headerText);
  EXPECT_EQ(back.compatibilityLines[0], "Canon BJ 200");
  EXPECT_EQ(back.compatibilityLines[9], pc::Text(40, 'x'));
  EXPECT_EQ(back.switchedOffStatus, 0x30);
  EXPECT_EQ(back.paperOutStatus, 0x28);
}

TEST(DriverFile, AnyHeaderAndOverlongLengthBytesAreRead) {
  print::DriverFileBytes bytes;
  // Every length byte now says 255, more than its field holds, so decoding must cut to 100 and 40
  // characters.
  bytes.fill(0xFF);
  const print::DriverFile driver = print::decodeDriverFile(bytes);
  EXPECT_EQ(driver.headerText.size(), 100u);
  EXPECT_EQ(driver.compatibilityLines[4].size(), 40u);
  EXPECT_EQ(driver.switchedOffStatus, 0xFF);
  EXPECT_EQ(driver.onlineStatus, 0xFF);
}

TEST(StatusBits, ShownFlags) {
  // 0x30 sets bits 4 and 5, on-line and paper out. Busy is inverted: it is true here because bit 7
  // is clear, and false for 0xC9, which sets it.
  const print::StatusBits off = print::statusBits(0x30);
  EXPECT_FALSE(off.timeOut);
  EXPECT_FALSE(off.transmitError);
  EXPECT_TRUE(off.onLine);
  EXPECT_TRUE(off.paperOut);
  EXPECT_FALSE(off.acknowledge);
  EXPECT_TRUE(off.busy);
  const print::StatusBits all = print::statusBits(0xC9);
  EXPECT_TRUE(all.timeOut);
  EXPECT_TRUE(all.transmitError);
  EXPECT_TRUE(all.acknowledge);
  EXPECT_FALSE(all.busy);
}

}  // namespace
