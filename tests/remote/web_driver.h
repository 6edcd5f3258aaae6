#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace dez4::test {

// A headless Chromium driven through chromedriver's WebDriver HTTP API. The
// calls wait in a local event loop, so a server living in the test's own
// thread keeps answering the browser meanwhile.
class WebDriver {
 public:
  // True when both chromium and chromedriver are installed.
  static bool available();

  WebDriver();
  ~WebDriver();

  // Starts chromedriver and a browser with a window of the given size.
  // False, with error(), when either does not start.
  bool start(QSize window);
  const QString &error() const { return error_; }

  void navigate(const QString &url);
  // The id of the first element matching the CSS selector, or "" if none.
  QString findElement(const QString &css);
  void click(const QString &element);
  // Runs the script as a function body and returns what it returns.
  QJsonValue execute(const QString &script);
  // The page as a PNG.
  QByteArray screenshot();
  // Waits (running the event loop) until the script returns true.
  // Long enough for a browser on a machine busy with a whole test run.
  bool waitFor(const QString &script, int timeoutMs = 30000);

 private:
  QJsonValue command(const QByteArray &method, const QString &path, const QJsonObject &body = {});

  QProcess driver_;
  QTemporaryDir profile_;
  quint16 port_ = 0;
  QString session_;
  QString error_;
};

}  // namespace dez4::test
