#pragma once

#include <QString>
#include <QtGlobal>

// The sound player: four channels "S1" to "S4", each playing one WAV, MP3 or
// MIDI file at a time; sounds on different channels mix. Nothing is reported:
// a sound that cannot be found, opened or played is simply not heard.
namespace dez4::mdlSndAPI {

// Plays path on channel. An empty path or a missing file does nothing and the
// channel plays on; any ending but WAV, MP3 or MID (in any case) closes the
// channel. A synchronous play returns when the sound has ended and then sleeps
// pause milliseconds; otherwise it returns at once.
void Play(const QString &path, const QString &channel, qint16 synchronous, qint16 pause);

// Stops and closes the four channels.
void CloseAll();

// The name a channel is held under by the audio layer: the program's base name
// followed by the channel name.
QString channelAlias(const QString &channel);

// What a channel holds: its file ("" when closed) and whether it is sounding.
QString channelFile(const QString &channel);
bool isPlaying(const QString &channel);

// How many plays have opened their file since the program started.
int openedCount();

// Closes the channels and the audio device, so that the next Play opens the
// device again with the audio driver chosen by then.
void resetForTests();

}  // namespace dez4::mdlSndAPI
