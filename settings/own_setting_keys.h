#pragma once

// Every setting of our own features: its key in the settings file's block of
// our own, its default and its bounds (own_settings.h). A key is written as
// "feature.name" in ASCII letters, digits and dots; it never changes once a
// version has been released, because files out there hold it. Add a feature's
// keys under its own heading and a row for each in docs/settings-file.md.

#include "settings/own_settings.h"

namespace dez4::own {

// The voice's adjustment (音声の調節): speed in percent of the normal pace,
// pitch from low to high, volume in percent.
inline constexpr OwnNumber kVoiceSpeed{"voice.speed", 83, 50, 250};
inline constexpr OwnNumber kVoicePitch{"voice.pitch", 50, 0, 100};
inline constexpr OwnNumber kVoiceVolume{"voice.volume", 100, 0, 200};

// English stop names.
// On: the stop-name line shows the English name in turn with the Japanese one
// and the announcements are followed by their English form. The seconds an
// English or Japanese name that fits the line stands before the turn.
inline constexpr OwnFlag kEnglishOn{"english.on", false};
inline constexpr OwnNumber kEnglishNameSeconds{"english.nameSeconds", 4, 1, 30};
// The English voice's speed (percent of its normal pace) and pitch, as the
// voice's own above; its volume is the voice's.
inline constexpr OwnNumber kEnglishVoiceSpeed{"english.voiceSpeed", 100, 50, 250};
inline constexpr OwnNumber kEnglishVoicePitch{"english.voicePitch", 50, 0, 100};

// Stop request (降車ボタン): on or off, the chime's sound file (WAV, MP3 or
// MIDI; none is silent) and the line spoken after it (none is no voice).
inline constexpr OwnFlag kStopRequestOn{"stopRequest.on", false};
inline constexpr OwnText kStopRequestChime{"stopRequest.chime", "", 4096};
inline constexpr OwnText kStopRequestVoice{"stopRequest.voice", "次、止まります。", 200};

// Automatic ride: how near a stop the bus must come (metres), where gpsd
// listens, and the speed a trip last played at.
inline constexpr OwnNumber kRideGpsRadius{"ride.gpsRadius", 40, 10, 500};
inline constexpr OwnText kRideGpsAddress{"ride.gpsAddress", "localhost:2947", 255};
inline constexpr OwnNumber kRideSpeed{"ride.speed", 1, 1, 60};
// Where a ride that knows the bus's place speaks, in metres along the road:
// 「次は」 past the stop left (0: on leaving its radius), and the approach
// line 「まもなく」 before the stop ahead, when it is on.
inline constexpr OwnNumber kRideNextLineAfter{"ride.nextLineAfter", 30, 0, 500};
inline constexpr OwnFlag kRideApproachOn{"ride.approachLine", false};
inline constexpr OwnNumber kRideApproachBefore{"ride.approachBefore", 200, 20, 2000};

}  // namespace dez4::own
