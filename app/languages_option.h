#pragma once

#include <QString>
#include <optional>

namespace dez4 {

// The value of "--languages": "ja,en" (English on for this run) or "ja"
// (off), in any order and case; nullopt for anything else (Japanese is always
// there, and no other language is known).
std::optional<bool> englishFromLanguages(const QString &list);

}  // namespace dez4
