#pragma once

// Words of city-bus announcements that the dictionary reads as other words
// (降り as in rain, 後 as こう, 方面 as a name, 行 as くだり), with the readings
// an announcer gives them. The reader applies them after the user's readings
// file, which can still override each of them.

#include "sound/readings_table.h"

namespace dez4 {

const ReadingsTable &announcementWords();

}  // namespace dez4
