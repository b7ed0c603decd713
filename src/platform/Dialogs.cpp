#include "platform/Dialogs.h"

#include <QStringList>

namespace hvx {

namespace {

// "*.*" is every file on Windows; here it is only the names with a dot, and
// Qt's save dialog puts a filter's suffix in place of the proposed name's:
// "New.x16" became "New.*". "*" is every file here and has no suffix.
QString patternsHere(const QString& classic) {
  QStringList patterns = classic.split(QLatin1Char(';'));
  for (QString& pattern : patterns) {
    if (pattern.trimmed() == QLatin1String("*.*")) {
      pattern = QStringLiteral("*");
    }
  }
  return patterns.join(QLatin1Char(';'));
}

}  // namespace

QString qtFilterFromClassic(const QString& classic) {
  const QStringList parts = classic.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString label = parts[i].trimmed();
    const QString patterns = patternsHere(parts[i + 1].trimmed());
    const QString spaced = QString(patterns).replace(QLatin1Char(';'), QLatin1Char(' '));
    if (label.contains(QLatin1Char('(') + patterns + QLatin1Char(')')) ||
        label.contains(QLatin1Char('(') + spaced + QLatin1Char(')'))) {
      filters << label;
    } else {
      filters << label + QStringLiteral(" (") + spaced + QLatin1Char(')');
    }
  }
  return filters.join(QStringLiteral(";;"));
}

QString defaultMsgTitle() { return QStringLiteral("HVX 20/HVX 21"); }

}  // namespace hvx
