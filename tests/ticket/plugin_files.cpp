/*
 * Supplies plug-in texts, files and sample paths to the ticket tests.
 */
#include "tests/ticket/plugin_files.h"

#include <gtest/gtest.h>

#include <QFile>

namespace dez4::test {

// The info text and extra follow [info] directly, so plain keys land in that table; top-level keys
// must be put before the result.
QByteArray minimalPlugin(const QByteArray &info, const QByteArray &extra) {
  return "format = \"dez4-ticket 1\"\n"
         "notes = \"試験用\"\n"
         "[info]\n" +
         info + extra;
}

void writeFile(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

QString samplePlugin(const char *name) {
  return QStringLiteral(DEZ4_SAMPLES "/plugins/") + QString::fromUtf8(name);
}

}  // namespace dez4::test
