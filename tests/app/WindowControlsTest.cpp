// The windows' controls are their own. Each window hands its controls out
// through widgets() for the tests alone (to click and type as the user
// does); the program itself never calls it, so that no window reaches into
// another's controls past the requests that start-up connects.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace hvx {
namespace {

const QString kSourceDir = QStringLiteral(HVX_SOURCE_DIR "/src");

// The places in `code` that call a widgets() accessor, as offsets; the
// accessors' own declarations ("...Widgets& widgets() const") are no calls.
std::vector<qsizetype> widgetsCallsIn(const QString& code) {
  static const QRegularExpression call(QStringLiteral(R"((?:\.|->|\b\w+::)\s*widgets\s*\(\s*\))"));
  static const QRegularExpression bare(
      QStringLiteral(R"((?<![\w.>:&])\s*\bwidgets\s*\(\s*\)(?!\s*const\b))"));
  std::vector<qsizetype> found;
  for (const QRegularExpression* re : {&call, &bare}) {
    auto matches = re->globalMatch(code);
    while (matches.hasNext()) {
      found.push_back(matches.next().capturedStart());
    }
  }
  return found;
}

TEST(WindowControls, ScanFindsCallsOfTheAccessorOnly) {
  struct Case {
    const char* code;
    std::size_t calls;
  };
  const Case cases[] = {
      {"const F_mainWidgets& widgets() const { return *this; }", 0},
      {"// tests reach them through F_Tools::widgets().", 1},  // the scan sees comments too
      {"main.widgets().M_File_Save->trigger();", 1},
      {"options_->widgets().Timer1->stop();", 1},
      {"return widgets().Label1;", 1},
      {"buildWidgets(); myWidgets();", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(widgetsCallsIn(QString::fromLatin1(c.code)).size(), c.calls) << c.code;
  }
}

TEST(WindowControls, TheProgramNeverCallsTheTestAccessor) {
  QDirIterator it(kSourceDir, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  int files = 0;
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    ++files;
    // Comments may name the accessor; only code counts.
    QString code;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
      code += line.section(QStringLiteral("//"), 0, 0) + QLatin1Char('\n');
    }
    for (const qsizetype at : widgetsCallsIn(code)) {
      const qsizetype line = code.left(at).count(QLatin1Char('\n')) + 1;
      ADD_FAILURE() << "src/" << path.mid(kSourceDir.size() + 1).toStdString() << ":" << line
                    << " calls widgets(), which only tests may: ask the window through a method or a "
                       "signal";
    }
  }
  EXPECT_GT(files, 0) << "no source found below " << kSourceDir.toStdString();
}

}  // namespace
}  // namespace hvx
