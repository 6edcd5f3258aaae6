#pragma once

// What route operation works on: the board's digit elements, its stop-name
// line, the ticket preview and the controls of the control panel. The control
// panel implements it over the real windows; the rules of route operation
// only see this interface.

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "display/values/degit_value.h"

namespace dez4 {

// Everything the ticket plug-in's draw call receives, in its order.
struct TicketDrawRequest {
  QString pluginPath;
  QByteArray stopName;  // code page 932
  QByteArray dateText;  // code page 932
  QByteArray timeText;  // code page 932
  std::int32_t routeNo = 0;
  std::int16_t ticketNo = 0;
  std::int16_t row = 0;
  std::int32_t companyPosition = -1;
};

class RouteOperationHost {
 public:
  virtual ~RouteOperationHost() = default;

  // Digit element slot 0..40 (0 is the hidden spare).
  virtual void setSlotValue(int slot, const DegitValue &value) = 0;
  virtual void resetSlot(int slot, bool lit) = 0;

  virtual int tsugiwaMode() const = 0;
  virtual void setTsugiwaMode(int mode) = 0;
  virtual void setChimei(const QString &name) = 0;

  virtual void clearTicketPreview() = 0;
  virtual void drawTicket(const TicketDrawRequest &request) = 0;

  // The control panel's own state that the board update reads.
  virtual bool lateNightFare() const = 0;
  virtual int ticketCompanyPosition() const = 0;

  // Route setting's other effects: the route's broadcast data, and the stop
  // buttons and display-clear switch that a set route unlocks.
  virtual void loadBroadcastData(const QString &folder, const QString &routeNumber) = 0;
  virtual void enableStopControls() = 0;
};

}  // namespace dez4
