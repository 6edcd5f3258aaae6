/*
 * Turns channel names into aliases of the shared AudioBackend and starts one file at a time on
 * each. Play checks the path, closes what the channel holds, picks a decoder and then opens and
 * starts the file. No state is kept here; the backend holds it all.
 */
#include "sound/mdl_snd_api.h"

#include <QFileInfo>
#include <optional>

#include "platform/app_info.h"
#include "platform/system_services.h"
#include "sound/audio_backend.h"

namespace dez4::mdlSndAPI {

namespace {

QString trimSpaces(QString text) {
  while (text.startsWith(QLatin1Char(' '))) text.remove(0, 1);
  while (text.endsWith(QLatin1Char(' '))) text.chop(1);
  return text;
}

// The last three characters of the name choose the decoder.
std::optional<SoundKind> kindOfPath(const QString &path) {
  // The dot is not looked at: "bell.wav" gives "WAV", while "song.midi" gives "IDI" and matches
  // nothing.
  const QString ending = trimSpaces(path.right(3).toUpper());
  if (ending == QLatin1String("WAV")) return SoundKind::Wave;
  if (ending == QLatin1String("MP3")) return SoundKind::Mpeg;
  if (ending == QLatin1String("MID")) return SoundKind::Midi;
  return std::nullopt;
}

}  // namespace

QString channelAlias(const QString &channel) { return executableBaseName() + channel; }

void Play(const QString &path, const QString &channel, qint16 synchronous, qint16 pause) {
  if (path.isEmpty() || !QFileInfo(path).isFile()) return;
  AudioBackend &audio = AudioBackend::instance();
  const QString alias = channelAlias(channel);
  // Has to stay after the file test and before the choice of decoder, or a missing file would
  // silence the channel and an unknown ending would not.
  audio.close(alias);
  const std::optional<SoundKind> kind = kindOfPath(path);
  if (!kind) return;
  // A synchronous play starts as an asynchronous one does, then waits.
  if (!audio.openFile(alias, path, *kind)) return;
  if (synchronous != 0) {
    audio.playAndWait(alias);
    // pause counts only on this path; the asynchronous one ignores it.
    sleepMs(pause);
  } else {
    audio.stop(alias);
    audio.play(alias);
    sleepMs(0);
  }
}

void CloseAll() {
  AudioBackend &audio = AudioBackend::instance();
  for (const char *channel : {"S1", "S2", "S3", "S4"}) audio.close(channelAlias(QLatin1String(channel)));
}

QString channelFile(const QString &channel) { return AudioBackend::instance().file(channelAlias(channel)); }

bool isPlaying(const QString &channel) { return AudioBackend::instance().isPlaying(channelAlias(channel)); }

int openedCount() { return AudioBackend::instance().openCount(); }

void resetForTests() { AudioBackend::instance().closeDevice(); }

}  // namespace dez4::mdlSndAPI
