#pragma once

#include <QStringList>
#include <QTextStream>
#include <functional>
#include <memory>

namespace dez4 {

class SpeechEngine;

// The voice --speak plays the doubtful names with: null when it cannot be
// had. An empty function means the program's own voice.
using ReviewVoice = std::function<std::unique_ptr<SpeechEngine>()>;

// dez4-data readings review FEED|FOLDER [--write FILE [--replace]] [--speak]:
// every stop name of a GTFS-JP feed or a folder of imported routes with the
// reading the voice gives it from the dictionary alone and the reading the
// data gives, the doubtful names first; --write makes a readings file of
// them, --speak plays the doubtful ones.
int runReadingsCommand(const QStringList &arguments, QTextStream &out, QTextStream &err,
                       const ReviewVoice &voice = {});

}  // namespace dez4
