#pragma once

// 方 as かた (a person) or ほう (a side, a direction). The dictionary reads the
// word 方 after の as ほう, but the commonest sentence on a bus, お降りの方は
// お知らせください, means the people getting off. 方 is かた after の or な
// when the phrase before is polite (お降り, ご利用, お越し: it starts with お or
// ご) or about people (初めて, 車いす, お年寄り, 体の不自由な); it stays ほう
// when a direction follows (駅の方へ) and inside a word (方面, 方法, 一方).

#include <QString>

namespace dez4 {

// before: the text up to the 方 (its last character is の or な for a
// かた); after: the text following it.
bool isPersonKata(const QString &before, const QString &after);

}  // namespace dez4
