#pragma once

#include <QString>
#include <QVariant>
#include <concepts>
#include <optional>
#include <variant>

namespace dez4 {

// What a digit element shows: a whole number, a real number or a text. The
// value is kept exactly as it was set; only the drawing converts it.
class DegitValue {
 public:
  DegitValue() : value_(qint64(0)) {}
  template <std::integral T>
  requires(!std::same_as<T, bool>) DegitValue(T number) : value_(qint64(number)) {}
  template <std::floating_point T>
  DegitValue(T number) : value_(double(number)) {}
  DegitValue(const QString &text) : value_(text) {}
  DegitValue(const char *text) : value_(QString::fromUtf8(text)) {}

  bool isNumber() const { return !isText(); }
  bool isInteger() const { return std::holds_alternative<qint64>(value_); }
  bool isReal() const { return std::holds_alternative<double>(value_); }
  bool isText() const { return std::holds_alternative<QString>(value_); }
  bool isEmptyText() const { return isText() && std::get<QString>(value_).isEmpty(); }

  // The whole number it holds; none for a real or a text.
  std::optional<qint64> integer() const {
    if (isInteger()) return std::get<qint64>(value_);
    return std::nullopt;
  }

  // The number it reads as: a number itself, or a text holding a decimal
  // number (surrounding blanks allowed, as in " 12" or "-1"); none otherwise.
  std::optional<double> numeric() const;

  // Plain decimal form of a number ("120", "-1", "9.5"); a text unchanged.
  QString toText() const;

  // The stored-layout form and back: texts stay strings, reals doubles and
  // whole numbers 64-bit integers.
  QVariant toVariant() const;
  static DegitValue fromVariant(const QVariant &stored);

  // Same kind and same value: the number 5 is not the real 5.0 or the text "5".
  bool operator==(const DegitValue &other) const;

 private:
  std::variant<qint64, double, QString> value_;
};

// The number a text reads as, under the same rule as DegitValue::numeric().
std::optional<double> readDecimalNumber(const QString &text);

}  // namespace dez4
