#pragma once

// The placeholders of a plug-in's texts and bar-code data: "{stop}",
// "{date}", "{time}", "{company}" (texts; "{time:5}" keeps the first five
// characters) and "{route}", "{number}", "{row}" (numbers; "{route:04}" pads
// with zeros to four digits). "{{" and "}}" write a brace.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace dez4 {

// What one drawing of a ticket is about, as the draw call hands it over.
struct TicketFields {
  QString stopName;
  QString dateText;
  QString timeText;
  std::int32_t routeNo = 0;
  std::int16_t ticketNo = 0;
  std::int16_t row = 0;
  std::int32_t companyPosition = -1;  // -1: no company chosen
};

// Empty when the template is well formed; otherwise what is wrong with it.
QString placeholderProblem(const QString &text);

// The template with its placeholders filled in. The company is the name at
// the chosen position, or empty when none is chosen.
QString expandPlaceholders(const QString &text, const TicketFields &fields, const QStringList &companies);

}  // namespace dez4
