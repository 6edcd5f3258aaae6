/*
 * Ties the passengers' page to the panel's stop request in both directions: a press on the page
 * becomes a request, and a change of the lamp or of the enabled state goes back to the page and
 * the version box. attachPassengerStop builds both texts and both pictures once, and its show
 * lambda only picks between them. The page's key therefore has to be set with keepPassengerKey
 * before attaching, or the version box keeps an address with the earlier key.
 */
#include "app/passenger_stop_entry.h"

#include <QPainter>
#include <cstdio>

#include "app/address_qr.h"
#include "app/panel_feature_host.h"
#include "app/stop_request_feature.h"
#include "remote/key_file.h"
#include "remote/passenger_stop.h"

namespace dez4 {

QString passengerKeyName() { return QStringLiteral("stop"); }

void keepPassengerKey(PassengerStop &page, const QString &settingsFile, bool makeNew) {
  const KeptKey kept = keepKey(keyFilePath(settingsFile, passengerKeyName()), makeNew);
  std::fputs(kept.note.toLocal8Bit().constData(), stderr);
  page.setKey(kept.key);
}

namespace {

// The QR code's modules in the version box, in pixels, as the operator's.
constexpr int kQrModulePixels = 3;

}  // namespace

void attachPassengerStop(PassengerStop &page, PanelFeatureHost &panel, const QUrl &boardUrl,
                         const QString &versionLines, const QImage &panelQr) {
  StopRequestFeature *feature = stopRequestOf(panel);
  // Without the feature nothing is connected, and the version box stays as the caller left it.
  if (!feature) return;
  StopRequest &request = feature->request();
  const QString address = page.pageUrl(boardUrl).toString();
  const QString linesWithStop = versionLines + QStringLiteral("stop: ") + address + QStringLiteral("\r\n");
  const QImage bothQrs = withPassengerQr(panelQr, address, kQrModulePixels);
  // The texts and pictures are captured by value because the lambda outlives this call; the panel
  // is held by reference and must outlive the connections.
  const auto show = [&page, &request, &panel, versionLines, linesWithStop, panelQr, bothQrs] {
    page.setState(request.enabled(), request.lit());
    panel.setVersionNote(request.enabled() ? linesWithStop : versionLines);
    panel.setVersionPicture(request.enabled() ? bothQrs : panelQr);
  };
  QObject::connect(&page, &PassengerStop::stopRequested, &request, [&request] { request.request(); });
  QObject::connect(&request, &StopRequest::litChanged, &page, show);
  QObject::connect(&request, &StopRequest::enabledChanged, &page, show);
  // Sets the page and the version box to the present state, since the signals tell only of later
  // changes.
  show();
}

QString passengerStopLine(const PassengerStop &page, PanelFeatureHost &panel, const QUrl &boardUrl) {
  StopRequestFeature *feature = stopRequestOf(panel);
  if (!feature || !feature->request().enabled()) return {};
  return QStringLiteral("stop: ") + page.pageUrl(boardUrl).toString() + u'\n';
}

QImage withPassengerQr(const QImage &panelQr, const QString &stopAddress, int modulePixels) {
  const QImage stopQr = addressQrImage(addressQr(stopAddress), modulePixels);
  // With either code missing there is nothing to pair, so the panel's picture goes back without a
  // caption.
  if (panelQr.isNull() || stopQr.isNull()) return panelQr;
  constexpr int kGap = 16, kCaption = 20;
  // Codes 99 and 111 pixels square give a picture 99 + 16 + 111 = 226 wide and 111 + 20 = 131
  // high, with the captions starting at 111.
  QImage both(panelQr.width() + kGap + stopQr.width(), std::max(panelQr.height(), stopQr.height()) + kCaption,
              QImage::Format_RGB32);
  both.fill(Qt::white);
  QPainter painter(&both);
  painter.drawImage(0, 0, panelQr);
  painter.drawImage(panelQr.width() + kGap, 0, stopQr);
  QFont font = painter.font();
  font.setPixelSize(13);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const int top = both.height() - kCaption;
  painter.drawText(QRect(0, top, panelQr.width(), kCaption), Qt::AlignCenter, QStringLiteral("操作盤"));
  painter.drawText(QRect(panelQr.width() + kGap, top, stopQr.width(), kCaption), Qt::AlignCenter,
                   QStringLiteral("降車ボタン"));
  return both;
}

}  // namespace dez4
