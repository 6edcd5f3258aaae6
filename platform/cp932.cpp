#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace dez4 {

namespace {

// One converter per direction, opened once. iconv descriptors are not
// thread-safe, so each conversion holds the lock of its direction.
class Converter {
 public:
  Converter(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }
  std::mutex &mutex() { return mutex_; }

 private:
  iconv_t cd_;
  std::mutex mutex_;
};

Converter &encoder() {
  static Converter c("CP932", "UTF-8");
  return c;
}
Converter &decoder() {
  static Converter c("UTF-8", "CP932");
  return c;
}

// Length of the UTF-8 sequence that starts with the given byte.
int utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// Runs the converter over the whole input; an input sequence it cannot take
// (skipLength tells how long) is replaced by "?" in the output.
template <typename SkipLength>
QByteArray convert(Converter &conv, const char *data, size_t length, SkipLength skipLength,
                   bool *lossless = nullptr) {
  QByteArray out;
  if (lossless) *lossless = true;
  if (length == 0) return out;
  std::lock_guard<std::mutex> lock(conv.mutex());
  if (!conv.valid()) {
    if (lossless) *lossless = false;
    return QByteArray(data, int(length));
  }
  iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
  out.resize(int(length * 4 + 8));
  char *in = const_cast<char *>(data);
  size_t inLeft = length;
  char *dst = out.data();
  size_t outLeft = size_t(out.size());
  while (inLeft > 0) {
    size_t r = iconv(conv.get(), &in, &inLeft, &dst, &outLeft);
    if (r != size_t(-1)) break;
    if (errno == E2BIG) {
      const ptrdiff_t used = dst - out.data();
      out.resize(out.size() * 2);
      dst = out.data() + used;
      outLeft = size_t(out.size() - used);
      continue;
    }
    // EILSEQ (no such character) or EINVAL (incomplete at the end).
    if (lossless) *lossless = false;
    const size_t skip = std::min(inLeft, size_t(skipLength(static_cast<unsigned char>(*in), inLeft)));
    in += skip;
    inLeft -= skip;
    if (outLeft < 1) {
      const ptrdiff_t used = dst - out.data();
      out.resize(out.size() * 2);
      dst = out.data() + used;
      outLeft = size_t(out.size() - used);
    }
    *dst++ = '?';
    --outLeft;
    iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(int(dst - out.data()));
  return out;
}

size_t cp932SkipLength(unsigned char lead, size_t left) {
  const bool leadByte = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
  return (leadByte && left >= 2) ? 2 : 1;
}

size_t utf8SkipLength(unsigned char lead, size_t) { return size_t(utf8SequenceLength(lead)); }

}  // namespace

QByteArray toCp932(const QString &text) {
  const QByteArray utf8 = text.toUtf8();
  return convert(encoder(), utf8.constData(), size_t(utf8.size()), utf8SkipLength);
}

bool fitsCp932(const QString &text) {
  bool lossless = true;
  const QByteArray utf8 = text.toUtf8();
  convert(encoder(), utf8.constData(), size_t(utf8.size()), utf8SkipLength, &lossless);
  return lossless;
}

QString fromCp932(const char *data, int length) {
  if (length <= 0) return QString();
  return QString::fromUtf8(convert(decoder(), data, size_t(length), cp932SkipLength));
}

QString fromCp932(const QByteArray &bytes) { return fromCp932(bytes.constData(), int(bytes.size())); }

}  // namespace dez4
