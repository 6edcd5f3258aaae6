/*
 * Runs the import in-process and hands its exit code and both output streams to the test, which
 * then reads the files it left. Feeds go to feed and results to out under one temporary folder,
 * fresh for each test, and the readers see whatever the last import in it wrote.
 */
#pragma once

// The importer's tests run dez4-data import-gtfs as the command line does,
// on feeds they write into a temporary folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "route/data_io.h"
#include "tests/gtfs/gtfs_fixture.h"
#include "tools/dez4_data_commands.h"

namespace dez4 {

struct ImportRun {
  int code = -1;
  QString out;
  QString err;
};

class GtfsImportTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  QString path(const QString &name) const { return dir_.filePath(name); }

  ImportRun import(const QString &feed, QStringList extra = {}) {
    ImportRun run;
    QTextStream out(&run.out), err(&run.err);
    run.code = runDez4Data(
        QStringList{QStringLiteral("import-gtfs"), feed, QStringLiteral("--out"), path("out")} + extra, out,
        err);
    // The streams buffer, so run could be returned with text still outside its strings.
    out.flush();
    err.flush();
    return run;
  }

  ImportRun importFixture(const QMap<QString, QByteArray> &feed, QStringList extra = {}) {
    // EXPECT, since ASSERT returns void and cannot stand in a function with a result.
    EXPECT_TRUE(writeGtfsFolder(path("feed"), feed));
    return import(path("feed"), extra);
  }

  // A missing file reads as empty.
  QByteArray read(const QString &name) const {
    QFile file(dir_.filePath(QStringLiteral("out/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // The full lists of the last import, beside its routes.
  QString report() const { return QString::fromUtf8(read(QStringLiteral("import-report.txt"))); }

  std::vector<FareRow> rows(int route) const {
    const FareFileData data = readFareFile(dir_.filePath(QStringLiteral("out/%1.hy3").arg(route)), 1);
    EXPECT_TRUE(data.result.ok()) << route;
    return data.rows;
  }

  QTemporaryDir dir_;
};

}  // namespace dez4
