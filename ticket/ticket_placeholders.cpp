/*
 * Checks brace templates and fills them in from a ticket's fields. Both public functions run the
 * same walk over the text with different callbacks, so a template that passes the check is also
 * expanded to its end. walk hands a brace group to parsePlaceholder, and valueOf turns the parsed
 * result into text. Filled-in values are not scanned again, so braces inside a stop name come out
 * as they are.
 */
#include "ticket/ticket_placeholders.h"

#include <optional>

namespace dez4 {

namespace {

enum class PlaceholderKind { Text, Number };

struct Placeholder {
  QString name;
  PlaceholderKind kind = PlaceholderKind::Text;
  int width = 0;  // text: most characters kept; number: digits padded to (0: as it is)
};

// Names match exactly, case included. A name added here also needs a line in textValue or
// numberValue, whose last return would otherwise give it the company or the row.
std::optional<PlaceholderKind> kindOf(const QString &name) {
  if (name == u"stop" || name == u"date" || name == u"time" || name == u"company")
    return PlaceholderKind::Text;
  if (name == u"route" || name == u"number" || name == u"row") return PlaceholderKind::Number;
  return std::nullopt;
}

// Reads "name" or "name:width" (the text between the braces).
std::optional<Placeholder> parsePlaceholder(const QString &inside, QString *problem) {
  const qsizetype colon = inside.indexOf(u':');
  Placeholder p;
  p.name = colon < 0 ? inside : inside.left(colon);
  const auto kind = kindOf(p.name);
  if (!kind) {
    *problem = QStringLiteral("unknown placeholder {%1}").arg(inside);
    return std::nullopt;
  }
  p.kind = *kind;
  if (colon < 0) return p;

  const QString width = inside.mid(colon + 1);
  // The two width forms do not mix: "{route:04}" gives width 4, while "{route:4}", "{route:00}"
  // and "{time:05}" are refused.
  const bool zeroPadded = width.size() == 2 && width[0] == u'0' && width[1] >= u'1' && width[1] <= u'9';
  const bool cut = width.size() == 1 && width[0] >= u'1' && width[0] <= u'9';
  if (p.kind == PlaceholderKind::Number && zeroPadded) {
    p.width = width[1].digitValue();
    return p;
  }
  if (p.kind == PlaceholderKind::Text && cut) {
    p.width = width[0].digitValue();
    return p;
  }
  *problem = p.kind == PlaceholderKind::Number ? QStringLiteral("{%1}: a number takes :01 to :09").arg(inside)
                                               : QStringLiteral("{%1}: a text takes :1 to :9").arg(inside);
  return std::nullopt;
}

QString textValue(const QString &name, const TicketFields &f, const QStringList &companies) {
  if (name == u"stop") return f.stopName;
  if (name == u"date") return f.dateText;
  if (name == u"time") return f.timeText;
  // Only "company" is left here. A position outside the list, -1 included, gives an empty text
  // instead of indexing past the names.
  if (f.companyPosition < 0 || f.companyPosition >= companies.size()) return QString();
  return companies[f.companyPosition];
}

qint64 numberValue(const QString &name, const TicketFields &f) {
  if (name == u"route") return f.routeNo;
  if (name == u"number") return f.ticketNo;
  return f.row;
}

QString valueOf(const Placeholder &p, const TicketFields &f, const QStringList &companies) {
  if (p.kind == PlaceholderKind::Text) {
    const QString text = textValue(p.name, f, companies);
    return p.width > 0 ? text.left(p.width) : text;
  }
  const qint64 n = numberValue(p.name, f);
  // The minus sign goes on after the padding and does not count in the width: -7 with :03 gives
  // "-007". Longer numbers are not cut, so 12345 with :04 stays whole.
  const QString digits = QString::number(n < 0 ? -n : n).rightJustified(p.width, u'0');
  return n < 0 ? u'-' + digits : digits;
}

// Walks the template once; a placeholder goes to onPlaceholder, plain text to
// onText. False (with the problem) at the first fault.
template <typename OnText, typename OnPlaceholder>
bool walk(const QString &text, QString *problem, OnText onText, OnPlaceholder onPlaceholder) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // Doubled braces are tested before a placeholder is looked for: "{{{row}}}" with row 5 gives
    // "{", then "5", then "}".
    const bool doubled = i + 1 < text.size() && text[i + 1] == c;
    if (c == u'}') {
      if (!doubled) {
        *problem = QStringLiteral("a lone \"}\" (write \"}}\" for a brace)");
        return false;
      }
      onText(c);
      ++i;
    } else if (c == u'{') {
      if (doubled) {
        onText(c);
        ++i;
        continue;
      }
      const qsizetype end = text.indexOf(u'}', i + 1);
      if (end < 0) {
        *problem = QStringLiteral("a \"{\" without its \"}\"");
        return false;
      }
      const auto placeholder = parsePlaceholder(text.mid(i + 1, end - i - 1), problem);
      if (!placeholder) return false;
      onPlaceholder(*placeholder);
      // The loop's own ++i then steps past the closing brace.
      i = end;
    } else {
      onText(c);
    }
  }
  return true;
}

}  // namespace

QString placeholderProblem(const QString &text) {
  QString problem;
  walk(
      text, &problem, [](QChar) {}, [](const Placeholder &) {});
  return problem;
}

QString expandPlaceholders(const QString &text, const TicketFields &fields, const QStringList &companies) {
  QString out;
  QString problem;
  // The result of walk is not looked at: after a fault the output holds what came before it.
  walk(
      text, &problem, [&](QChar c) { out += c; },
      [&](const Placeholder &p) { out += valueOf(p, fields, companies); });
  return out;
}

}  // namespace dez4
