/*
 * Drives a headless Chromium through chromedriver, speaking the WebDriver protocol as JSON over
 * HTTP on loopback. start() launches the driver, waits until it reports ready and opens a session,
 * whose id goes into the path of each later command. All requests pass through command(), which
 * waits in a local event loop, so a server living in the same process can answer the browser
 * meanwhile. The destructor ends session and process.
 */
#include "tests/remote/web_driver.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

namespace dez4::test {

namespace {

// The first of the two names found on the path wins; an empty string means there is no browser.
QString chromium() {
  for (const char *name : {"chromium", "chromium-browser"}) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!path.isEmpty()) return path;
  }
  return {};
}

QString chromedriver() { return QStandardPaths::findExecutable(QStringLiteral("chromedriver")); }

// Listening on port 0 makes the system choose a port. The probe closes on return, which leaves the
// number for chromedriver to bind.
quint16 freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// The element reference's key in WebDriver answers.
const QString kElementKey = QStringLiteral("element-6066-11e4-a52e-4f735466cecf");

}  // namespace

bool WebDriver::available() { return !chromium().isEmpty() && !chromedriver().isEmpty(); }

WebDriver::WebDriver() = default;

// The session is deleted first, while the driver can still pass that on to the browser. It is
// empty if start() failed. The process then gets five seconds to end by itself before it is
// killed.
WebDriver::~WebDriver() {
  if (!session_.isEmpty()) command("DELETE", QStringLiteral("/session/") + session_);
  if (driver_.state() != QProcess::NotRunning) {
    driver_.terminate();
    if (!driver_.waitForFinished(5000)) driver_.kill();
    driver_.waitForFinished(2000);
  }
}

bool WebDriver::start(QSize window) {
  port_ = freePort();
  // Its output goes to a file in the profile's folder, never to the test's
  // own: a driver or browser outliving a crashed test would otherwise hold
  // the test runner's pipe open and keep it waiting.
  driver_.setStandardOutputFile(QProcess::nullDevice());
  driver_.setStandardErrorFile(profile_.filePath(QStringLiteral("chromedriver.log")));
  driver_.start(chromedriver(), {QStringLiteral("--port=%1").arg(port_)});
  // Says only that the process runs, not that it listens yet, hence the polling of its status
  // below.
  if (!driver_.waitForStarted(10000)) {
    error_ = QStringLiteral("chromedriver did not start");
    return false;
  }
  QElapsedTimer waited;
  waited.start();
  // While nothing answers, command() returns an undefined value, which reads as not ready and
  // leads to another try.
  while (!command("GET", QStringLiteral("/status")).toObject().value(QStringLiteral("ready")).toBool()) {
    if (waited.elapsed() > 15000) {
      error_ = QStringLiteral("chromedriver is not ready");
      return false;
    }
    QTest::qWait(100);
  }
  // The profile folder keeps this browser apart from a user's own, proxies are bypassed so that
  // loopback is reached directly, and hidden scrollbars take no room in screenshots.
  const QJsonArray args{QStringLiteral("--headless=new"),
                        QStringLiteral("--no-sandbox"),
                        QStringLiteral("--disable-gpu"),
                        QStringLiteral("--disable-dev-shm-usage"),
                        QStringLiteral("--no-proxy-server"),
                        QStringLiteral("--hide-scrollbars"),
                        QStringLiteral("--window-size=%1,%2").arg(window.width()).arg(window.height()),
                        QStringLiteral("--user-data-dir=") + profile_.path()};
  const QJsonObject options{{QStringLiteral("binary"), chromium()}, {QStringLiteral("args"), args}};
  const QJsonObject capabilities{
      {QStringLiteral("alwaysMatch"), QJsonObject{{QStringLiteral("browserName"), QStringLiteral("chrome")},
                                                  {QStringLiteral("goog:chromeOptions"), options}}}};
  const QJsonValue answer =
      command("POST", QStringLiteral("/session"), {{QStringLiteral("capabilities"), capabilities}});
  session_ = answer.toObject().value(QStringLiteral("sessionId")).toString();
  // On refusal the answer describes the error and has no sessionId, so it is put into error_ as it
  // came.
  if (session_.isEmpty()) {
    error_ =
        QStringLiteral("no browser session: ") + QString::fromUtf8(QJsonDocument(answer.toObject()).toJson());
    return false;
  }
  return true;
}

QJsonValue WebDriver::command(const QByteArray &method, const QString &path, const QJsonObject &body) {
  QNetworkAccessManager network;
  QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path)));
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
  // GET and DELETE carry no body. A POST without arguments still sends an empty JSON object, which
  // the protocol demands; click() depends on that.
  const QByteArray payload =
      method == "GET" || method == "DELETE" ? QByteArray() : QJsonDocument(body).toJson();
  QNetworkReply *reply = network.sendCustomRequest(request, method, payload);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // Ends the wait after a minute if no reply comes. With the loop as its context the timer cannot
  // fire once the loop is gone.
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  loop.exec();
  const QByteArray answer = reply->isFinished() ? reply->readAll() : QByteArray();
  reply->deleteLater();
  // A failed command shows up in one of two ways: undefined if there was no usable answer, or an
  // object describing the error. The callers convert the value, and both turn into an empty string
  // or false.
  return QJsonDocument::fromJson(answer).object().value(QStringLiteral("value"));
}

void WebDriver::navigate(const QString &url) {
  command("POST", QStringLiteral("/session/%1/url").arg(session_), {{QStringLiteral("url"), url}});
}

QString WebDriver::findElement(const QString &css) {
  const QJsonValue found =
      command("POST", QStringLiteral("/session/%1/element").arg(session_),
              {{QStringLiteral("using"), QStringLiteral("css selector")}, {QStringLiteral("value"), css}});
  return found.toObject().value(kElementKey).toString();
}

void WebDriver::click(const QString &element) {
  command("POST", QStringLiteral("/session/%1/element/%2/click").arg(session_, element));
}

// The script runs as a function body, so it needs a return statement to hand back a value.
QJsonValue WebDriver::execute(const QString &script) {
  return command("POST", QStringLiteral("/session/%1/execute/sync").arg(session_),
                 {{QStringLiteral("script"), script}, {QStringLiteral("args"), QJsonArray()}});
}

// The picture arrives as base64 text of a PNG; after a failed command the result is empty.
QByteArray WebDriver::screenshot() {
  return QByteArray::fromBase64(
      command("GET", QStringLiteral("/session/%1/screenshot").arg(session_)).toString().toLatin1());
}

bool WebDriver::waitFor(const QString &script, int timeoutMs) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < timeoutMs) {
    // Only a JSON true counts. A script that returns 1 or a text is polled until time runs out, so
    // conditions should yield a real boolean. With a timeout of 0 the script is not run at all.
    if (execute(script).toBool()) return true;
    QTest::qWait(50);
  }
  return false;
}

}  // namespace dez4::test
