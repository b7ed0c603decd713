#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;
class QTranslator;

namespace hvx {

// Qt's own translation (Debian's qt6-translations-l10n) for `locale`, from
// `folder`, installed on `app` so that the standard buttons of message boxes
// and the file dialogs speak the desktop's language: Ja/Nein under Deutsch,
// Ja/Nej under Dansk. The program's own texts come from its language files
// and are not touched. Returns the installed translator (owned by `app`), or
// nullptr when the folder has no translation for the locale; the standard
// texts then stay English, silently.
QTranslator* installQtTranslation(QCoreApplication& app, const QLocale& locale, const QString& folder);

// The same for the desktop's locale from Qt's translations folder.
QTranslator* installQtTranslation(QCoreApplication& app);

}  // namespace hvx
