#include "platform/Dialogs.h"

#include <QStringList>

namespace hvx {

QString qtFilterFromClassic(const QString& classic) {
  const QStringList parts = classic.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString label = parts[i].trimmed();
    const QString patterns = parts[i + 1].trimmed();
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
