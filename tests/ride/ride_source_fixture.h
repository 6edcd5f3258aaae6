#pragma once

// A ride driver over a recording host at a fixed morning, without speech,
// for the tests of a source of motion that follow the board's rows.

#include <gtest/gtest.h>

#include <vector>

#include "ride/ride_driver.h"
#include "tests/ride/recording_ride_host.h"
#include "tests/support/fake_system.h"

namespace dez4::test {

class RideSourceTest : public ::testing::Test {
 protected:
  FakeSystem system{QDateTime(QDate(2026, 12, 21), QTime(10, 0))};
  RecordingRideHost host;
  RideDriver driver{host};
  qint64 now = 0;
  // Each new row of the board, in order.
  std::vector<int> rowsSeen;

  void SetUp() override {
    host.speech = false;
    now = rideNowMs();
  }
};

}  // namespace dez4::test
