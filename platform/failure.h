#pragma once

#include <QString>
#include <exception>

namespace dez4 {

// The failure numbers that the system tells apart. Every failure carries its
// number and the description text of the table in failure.cpp.
namespace FailureCode {
constexpr int InvalidProcedureCall = 5;
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int SubscriptOutOfRange = 9;
constexpr int TypeMismatch = 13;
constexpr int OutOfStackSpace = 28;
constexpr int InternalError = 51;
constexpr int BadFileNameOrNumber = 52;
constexpr int FileNotFound = 53;
constexpr int BadFileMode = 54;
constexpr int DeviceIoError = 57;
constexpr int InputPastEndOfFile = 62;
constexpr int DeviceUnavailable = 68;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccessError = 75;
constexpr int PathNotFound = 76;
constexpr int ControlArrayElementMissing = 340;
constexpr int InvalidPropertyValue = 380;
constexpr int InvalidPicture = 481;
}  // namespace FailureCode

struct Failure {
  int number = 0;
  QString description;

  // A failure of the given number with its description from the table.
  static Failure fromNumber(int number);

  bool operator==(const Failure &) const = default;
};

// The Japanese description text of a failure number; "アプリケーション定義
// またはオブジェクト定義のエラーです。" for numbers the table does not hold.
QString failureDescription(int number);

// Carries a Failure up through operations that do not catch it themselves
// (the board update, the settings reader). Handlers at window level catch it
// and show the description; it never leaves an event handler.
class FailureError : public std::exception {
 public:
  explicit FailureError(Failure failure);
  explicit FailureError(int number) : FailureError(Failure::fromNumber(number)) {}
  const Failure &failure() const { return failure_; }
  int number() const { return failure_.number; }
  const char *what() const noexcept override { return what_.constData(); }

 private:
  Failure failure_;
  QByteArray what_;
};

[[noreturn]] void raiseFailure(int number);

}  // namespace dez4
