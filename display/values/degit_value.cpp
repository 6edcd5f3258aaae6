/*
 * Converts the value of a digit element into a number, a text or a QVariant, and a QVariant back
 * into a value. Each conversion first asks which kind the variant holds and then takes exactly
 * that one, so std::get() does not throw. Only a text needs work to become a number, and numeric()
 * leaves that to readDecimalNumber().
 */
#include "display/values/degit_value.h"

#include <cmath>

namespace dez4 {

std::optional<double> readDecimalNumber(const QString &text) {
  const QString t = text.trimmed();
  int i = 0;
  if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
  int digits = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= u'0' && t[i] <= u'9') {
      ++digits;
    } else if (t[i] == u'.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  bool ok = false;
  const double number = t.toDouble(&ok);
  if (!ok) return std::nullopt;
  return number;
}

std::optional<double> DegitValue::numeric() const {
  if (isInteger()) return double(std::get<qint64>(value_));
  if (isReal()) return std::get<double>(value_);
  return readDecimalNumber(std::get<QString>(value_));
}

QString DegitValue::toText() const {
  if (isInteger()) return QString::number(std::get<qint64>(value_));
  if (isReal()) {
    const double d = std::get<double>(value_);
    // Fifteen significant digits, no trailing zeros, and no "-0".
    return d == 0.0 ? QStringLiteral("0") : QString::number(d, 'g', 15);
  }
  return std::get<QString>(value_);
}

QVariant DegitValue::toVariant() const {
  if (isInteger()) return QVariant::fromValue(std::get<qint64>(value_));
  if (isReal()) return QVariant::fromValue(std::get<double>(value_));
  return QVariant::fromValue(std::get<QString>(value_));
}

DegitValue DegitValue::fromVariant(const QVariant &stored) {
  switch (stored.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
      return DegitValue(stored.toString());
    case QMetaType::Double:
    case QMetaType::Float:
      return DegitValue(stored.toDouble());
    default:
      // Any other type is read as a whole number, so an invalid QVariant becomes 0.
      return DegitValue(stored.toLongLong());
  }
}

bool DegitValue::operator==(const DegitValue &other) const {
  // Compared kind by kind: the defaulted comparison of the variant makes GCC
  // warn of an uninitialised string in optimised sanitizer builds.
  if (value_.index() != other.value_.index()) return false;
  if (const auto *n = std::get_if<qint64>(&value_)) return *n == std::get<qint64>(other.value_);
  if (const auto *r = std::get_if<double>(&value_)) return *r == std::get<double>(other.value_);
  return std::get<QString>(value_) == std::get<QString>(other.value_);
}

}  // namespace dez4
