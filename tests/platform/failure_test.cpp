#include <gtest/gtest.h>

#include "platform/failure.h"

namespace dez4 {
namespace {

TEST(Failure, carriesNumberAndDescription) {
  EXPECT_EQ(Failure::fromNumber(6).description, QStringLiteral("Overflow"));
  EXPECT_EQ(Failure::fromNumber(9).description, QStringLiteral("Subscript out of range"));
  EXPECT_EQ(Failure::fromNumber(53).description, QStringLiteral("File not found"));
  EXPECT_EQ(Failure::fromNumber(62).description, QStringLiteral("Input past end of file"));
  EXPECT_EQ(Failure::fromNumber(380).description, QStringLiteral("Invalid property value"));
  EXPECT_EQ(Failure::fromNumber(481).description, QStringLiteral("Invalid picture"));
  EXPECT_NE(Failure::fromNumber(12345).description, QString());
}

TEST(Failure, raisedFailureKeepsItsNumber) {
  try {
    raiseFailure(FailureCode::Overflow);
    FAIL() << "no failure raised";
  } catch (const FailureError &e) {
    EXPECT_EQ(e.number(), 6);
    EXPECT_STREQ(e.what(), "Overflow");
  }
}

}  // namespace
}  // namespace dez4
