#pragma once

// The passengers' page of the board's server on the program's side: its key
// kept across restarts like the operator's, presses made stop requests, the
// lamp's state sent to the pages, and its QR code beside the panel's in the
// version box.

#include <QImage>
#include <QString>
#include <QUrl>

namespace dez4 {

class PassengerStop;
class PanelFeatureHost;

// The name of the passengers' key file beside the settings file.
QString passengerKeyName();
// Gives the page the key kept beside the settings file (a new one with
// makeNew); a note on standard error when it cannot be kept.
void keepPassengerKey(PassengerStop &page, const QString &settingsFile, bool makeNew);

// Presses on the page request a stop on the panel's stop request; the pages
// follow its lamp. While the stop request is on, the version box shows the
// page's address after the others and its QR code beside the operator's.
void attachPassengerStop(PassengerStop &page, PanelFeatureHost &panel, const QUrl &boardUrl,
                         const QString &versionLines, const QImage &panelQr);

// "stop: " and the page's address, and a line break, while the panel's stop
// request is on; empty while it is off.
QString passengerStopLine(const PassengerStop &page, PanelFeatureHost &panel, const QUrl &boardUrl);

// The operator page's code with the passengers' code of the address beside
// it, each captioned.
QImage withPassengerQr(const QImage &panelQr, const QString &stopAddress, int modulePixels);

}  // namespace dez4
