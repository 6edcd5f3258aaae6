#include "settings/settings_file_format.h"

#include <QtEndian>

#include "platform/cp932.h"
#include "platform/failure.h"
#include "settings/option_info.h"

namespace dez4 {

namespace {

class ByteWriter {
 public:
  void i16(std::int16_t v) {
    char b[2];
    qToLittleEndian(v, b);
    out_.append(b, 2);
  }
  void i32(std::int32_t v) {
    char b[4];
    qToLittleEndian(v, b);
    out_.append(b, 4);
  }
  void str(const QString &text) {
    const QByteArray bytes = toCp932(text);
    if (bytes.size() > 0xFFFF) raiseFailure(FailureCode::Overflow);
    i16(std::int16_t(std::uint16_t(bytes.size())));
    out_.append(bytes);
  }
  QByteArray take() { return std::move(out_); }

 private:
  QByteArray out_;
};

// Reads on past the end as if the file went on with zero bytes.
class ByteReader {
 public:
  explicit ByteReader(QByteArrayView bytes) : bytes_(bytes) {}

  std::uint32_t unsignedValue(int width) {
    std::uint32_t v = 0;
    for (int i = 0; i < width; ++i) v |= std::uint32_t(byte()) << (8 * i);
    return v;
  }
  std::int16_t i16() { return std::int16_t(std::uint16_t(unsignedValue(2))); }
  std::int32_t i32() { return std::int32_t(unsignedValue(4)); }
  QString str() {
    const qsizetype count = qsizetype(unsignedValue(2));
    const qsizetype available = qBound(qsizetype(0), bytes_.size() - pos_, count);
    const QByteArrayView text = bytes_.sliced(pos_, available);
    pos_ += count;
    return fromCp932(text.toByteArray());
  }

 private:
  std::uint8_t byte() {
    const std::uint8_t b = pos_ < bytes_.size() ? std::uint8_t(bytes_[pos_]) : 0;
    ++pos_;
    return b;
  }

  QByteArrayView bytes_;
  qsizetype pos_ = 0;
};

void writeOptionInfo(ByteWriter &w, const OptionInfo &info) {
  for (const OptionInfoField &field : optionInfoFields()) {
    if (const auto text = std::get_if<QString OptionInfo::*>(&field.member))
      w.str(info.*(*text));
    else if (const auto small = std::get_if<std::int16_t OptionInfo::*>(&field.member))
      w.i16(info.*(*small));
    else
      w.i32(info.*std::get<std::int32_t OptionInfo::*>(field.member));
  }
}

void readOptionInfo(ByteReader &r, OptionInfo &info) {
  for (const OptionInfoField &field : optionInfoFields()) {
    if (const auto text = std::get_if<QString OptionInfo::*>(&field.member))
      info.*(*text) = r.str();
    else if (const auto small = std::get_if<std::int16_t OptionInfo::*>(&field.member))
      info.*(*small) = r.i16();
    else
      info.*std::get<std::int32_t OptionInfo::*>(field.member) = r.i32();
  }
}

}  // namespace

QByteArray encodeSettingsFile(const SettingsFileRecords &records) {
  ByteWriter w;
  writeOptionInfo(w, records.option);
  const ControlPanelInfo &ctl = records.controlPanel;
  w.i16(ctl.EntryPanel);
  w.i32(ctl.ScrollSpeed);
  w.i32(ctl.ScrollInterval);
  w.i16(ctl.LateNightFare);
  w.i16(ctl.PreviewOpen);
  w.i32(ctl.CtlLeft);
  w.i32(ctl.CtlTop);
  w.i32(records.board.BoardLeft);
  w.i32(records.board.BoardTop);
  for (const OleColor colour : records.customColors) w.i32(std::int32_t(colour));
  w.i16(SettingsFileRecords::kDigitCount);
  for (const DegitInfo &digit : records.digits) {
    w.i16(digit.Shift);
    w.i16(digit.ZeroMode);
    w.i16(digit.FillZero);
  }
  return w.take();
}

SettingsFileRecords decodeSettingsFile(QByteArrayView bytes) {
  SettingsFileRecords records;
  ByteReader r(bytes);
  readOptionInfo(r, records.option);
  ControlPanelInfo &ctl = records.controlPanel;
  ctl.EntryPanel = r.i16();
  ctl.ScrollSpeed = r.i32();
  ctl.ScrollInterval = r.i32();
  ctl.LateNightFare = r.i16();
  ctl.PreviewOpen = r.i16();
  ctl.CtlLeft = r.i32();
  ctl.CtlTop = r.i32();
  records.board.BoardLeft = r.i32();
  records.board.BoardTop = r.i32();
  for (OleColor &colour : records.customColors) colour = OleColor(r.i32());
  // The digit count says nothing: there are always forty records.
  r.i16();
  for (DegitInfo &digit : records.digits) {
    digit.Shift = r.i16();
    digit.ZeroMode = r.i16();
    digit.FillZero = r.i16();
  }
  return records;
}

}  // namespace dez4
