#pragma once

#include <QString>
#include <vector>

#include "editor/route_document.h"

namespace dez4 {

// Fares that grow by section (対キロ区間制): the route is cut into stages at
// the given stops; a ride within one stage costs the base fare, and each
// stage boundary crossed adds the step.
struct FareStages {
  int baseFare = 0;
  int step = 0;
  // Rows (from 1) at which a new stage begins, in any order; row 1 and rows
  // beyond the route are ignored.
  std::vector<int> boundaries;
};

// The stage of each row (from 0), counted from 0.
std::vector<int> stageOfRows(int rowCount, const FareStages &stages);

// The fares 1 to 40 of every row by the stages. The ticket number t belongs to
// the first stop that issues it; at a later stop its slot shows the fare
// between the two stages, and 0 before (the ticket is not yet issued). A
// ticket number that no stop issues gets 0 everywhere.
std::vector<CellChange> faresByStages(const std::vector<FareRow> &rows, const FareStages &stages);

// Reads "4, 7, 10" (commas, blanks or 、 between numbers) into rows; false
// with the offending text at anything else.
bool parseStageBoundaries(const QString &text, std::vector<int> *rows, QString *bad);

}  // namespace dez4
