#pragma once

// A RouteOperationHost that does nothing but write down every call, with its
// arguments, in the order they came, so that a test sees exactly what route
// operation asked of the board and the panel.

#include <QStringList>
#include <functional>

#include "route/route_operation_host.h"

namespace dez4::test {

class RecordingRouteHost : public RouteOperationHost {
 public:
  QStringList calls;
  int mode = 0;
  bool lateNight = false;
  int companyPosition = -1;
  // Run after each name is written down, for tests that act in between.
  std::function<void(const QString &)> onChimei;

  void setSlotValue(int slot, const DegitValue &value) override {
    const QString shown =
        value.isText() ? QLatin1Char('"') + value.toText() + QLatin1Char('"') : value.toText();
    calls << QStringLiteral("slot %1 = %2").arg(slot).arg(shown);
  }
  void resetSlot(int slot, bool lit) override {
    calls
        << QStringLiteral("lamp %1 %2").arg(slot).arg(lit ? QStringLiteral("lit") : QStringLiteral("blank"));
  }
  int tsugiwaMode() const override { return mode; }
  void setTsugiwaMode(int m) override {
    mode = m;
    calls << QStringLiteral("prefix %1").arg(m);
  }
  void setChimei(const QString &name) override {
    calls << QStringLiteral("name ") + name;
    if (onChimei) onChimei(name);
  }
  void clearTicketPreview() override { calls << QStringLiteral("clear preview"); }
  void drawTicket(const TicketDrawRequest &r) override {
    calls << QStringLiteral("ticket %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8")
                 .arg(r.pluginPath, QString::fromLatin1(r.stopName.toHex(' ')),
                      QString::fromLatin1(r.dateText), QString::fromLatin1(r.timeText))
                 .arg(r.routeNo)
                 .arg(r.ticketNo)
                 .arg(r.row)
                 .arg(r.companyPosition);
  }
  bool lateNightFare() const override { return lateNight; }
  int ticketCompanyPosition() const override { return companyPosition; }
  void loadBroadcastData(const QString &folder, const QString &routeNumber) override {
    calls << QStringLiteral("broadcast %1 %2").arg(folder, routeNumber);
  }
  void enableStopControls() override { calls << QStringLiteral("enable stop controls"); }
};

}  // namespace dez4::test
