#pragma once

#include <QByteArray>

namespace dez4 {

// How long a standard MIDI file's events last, in seconds, following its tempo
// changes; -1 when the data is no MIDI file that can be read to its end.
double midiLengthSeconds(const QByteArray &midiFile);

// The standard MIDI data of a file: the file itself, or the data chunk of a
// RIFF "RMID" wrapper; empty when there is none.
QByteArray standardMidiData(const QByteArray &midiFile);

}  // namespace dez4
