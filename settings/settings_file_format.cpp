#include "settings/settings_file_format.h"

#include <QHash>
#include <QtEndian>

#include "platform/cp932.h"
#include "platform/failure.h"
#include "settings/option_info.h"
#include "settings/own_settings_block.h"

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
  QString str(QByteArray *stored = nullptr) {
    const qsizetype count = qsizetype(unsignedValue(2));
    const qsizetype available = qBound(qsizetype(0), bytes_.size() - pos_, count);
    const QByteArray text = bytes_.sliced(pos_, available).toByteArray();
    pos_ += count;
    if (stored) *stored = text;
    return fromCp932(text);
  }
  // Past the end when the file was short.
  qsizetype position() const { return pos_; }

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

QByteArray keptTextKey(const OptionInfoField &field) { return kKeptTextKeyPrefix + QByteArray(field.name); }

// The texts the code page cannot hold, in full, for the block of our own.
void addKeptTexts(const OptionInfo &info, OwnEntries &entries) {
  for (const OptionInfoField &field : optionInfoFields()) {
    const auto text = std::get_if<QString OptionInfo::*>(&field.member);
    if (text && !fitsCp932(info.*(*text)))
      entries.insert(keptTextKey(field), {(info.*(*text)).toUtf8(), false});
  }
}

// A kept text replaces the text of the original block only while that block
// still holds what the kept text is written as there: a file saved since by a
// program that knows nothing of the block keeps its own text.
void restoreKeptTexts(OwnEntries &entries, const QHash<QByteArray, QByteArray> &storedTexts,
                      OptionInfo &info) {
  for (const OptionInfoField &field : optionInfoFields()) {
    const auto text = std::get_if<QString OptionInfo::*>(&field.member);
    if (!text) continue;
    const auto kept = entries.constFind(keptTextKey(field));
    if (kept == entries.constEnd()) continue;
    const QString full = QString::fromUtf8(kept->value);
    if (full.toUtf8() == kept->value && toCp932(full) == storedTexts.value(field.name)) info.*(*text) = full;
  }
  // Those of a field this program does not have go too: they are made anew
  // at every save.
  for (auto it = entries.begin(); it != entries.end();)
    it = it.key().startsWith(kKeptTextKeyPrefix) ? entries.erase(it) : std::next(it);
}

void readOptionInfo(ByteReader &r, OptionInfo &info, QHash<QByteArray, QByteArray> &storedTexts) {
  for (const OptionInfoField &field : optionInfoFields()) {
    if (const auto text = std::get_if<QString OptionInfo::*>(&field.member))
      info.*(*text) = r.str(&storedTexts[field.name]);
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
  OwnEntries own = records.own;
  addKeptTexts(records.option, own);
  return w.take() + encodeOwnBlock(own);
}

SettingsFileRecords decodeSettingsFile(QByteArrayView bytes) {
  SettingsFileRecords records;
  ByteReader r(bytes);
  QHash<QByteArray, QByteArray> storedTexts;
  readOptionInfo(r, records.option, storedTexts);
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
  if (r.position() < bytes.size()) records.own = decodeOwnBlock(bytes.sliced(r.position()));
  restoreKeptTexts(records.own, storedTexts, records.option);
  return records;
}

}  // namespace dez4
