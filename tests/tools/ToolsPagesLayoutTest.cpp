// Every tools page in every shipped language: no caption is cut, no two
// visible controls overlap, and a screenshot of each goes to
// <build>/screenshots/tools_<page>_<language>.png for a look by eye.

#include "model/ChannelFields.h"
#include "model/HolidayCalendar.h"

#include "ToolsPageFixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace hvx {
namespace {

// One shipped language: the file loaded from kLanguageDir and the short suffix that names its
// screenshots and its trace.
struct Language {
  const char* file;
  const char* suffix;
};
constexpr std::array<Language, 3> kLanguages = {{
    {"English.dat", "en"},
    {"Deutsch.dat", "de"},
    {"Dansk.dat", "da"},
}};

// One page under test: the page to open, the name used in its screenshot file, and a pointer to
// the member of F_ToolsWidgets that holds its frame, applied to tools.widgets() in the test.
struct PageCase {
  F_Tools::Page page;
  const char* name;
  QFrame* F_ToolsWidgets::*frame;
};
constexpr std::array<PageCase, 3> kPageCases = {{
    {F_Tools::Page::Logic, "logic", &F_ToolsWidgets::Frame_Logic_Setup},
    {F_Tools::Page::Holiday, "holiday", &F_ToolsWidgets::Frame_Holiday_Setup},
    {F_Tools::Page::Links, "links", &F_ToolsWidgets::F_Ch_Links},
}};

class ToolsPagesLayout : public test::ToolsPageFixture {
 protected:
  ToolsPagesLayout() {
    // Show every part of the pages: a roller blind with both link sets and
    // links in them, a period in use, an active logic line with modes.
    project.CurChannel = 10;
    project.ChannelParams[10][0] = RollerBlind;
    project.ChannelParams[11][0] = RollerBlind_Pair;
    project.ChannelLinks[10][0] = field::Link::makeEntry(32, 127);
    project.ChannelLinks[11][0] = field::Link::makeEntry(5, 10);
    for (int f = 0; f < holiday::kFields; ++f) {
      holiday::setValue(project, 0, static_cast<holiday::Field>(f), 0x12);
    }
    project.LogicRows[0] = {2, 131, 200, 4 + 160 + 64};
    project.GroupTexts[0] = QStringLiteral("Outdoor lights");
  }
};

// Visible widgets of the page that a user reads or clicks.
std::vector<QWidget*> visibleControls(QWidget* page) {
  // Only named widgets count, so unnamed children are never compared. Group boxes are left out
  // here and only their titles are checked, in expectCaptionsFit.
  std::vector<QWidget*> controls;
  for (QWidget* w : page->findChildren<QWidget*>()) {
    if (w->isVisible() && !w->objectName().isEmpty() && !qobject_cast<QGroupBox*>(w)) {
      controls.push_back(w);
    }
  }
  return controls;
}

void expectCaptionsFit(QWidget* page) {
  for (QLabel* label : page->findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty()) {
      continue;
    }
    // A wrapping label may be as narrow as the layout makes it but must be tall enough for its
    // lines at that width; any other label needs the whole width of its size hint.
    if (label->wordWrap()) {
      EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->objectName().toStdString();
    } else {
      EXPECT_GE(label->width(), label->sizeHint().width())
          << label->objectName().toStdString() << " " << label->text().toStdString();
    }
  }
  // A button's caption needs its text and the frame the style draws round it.
  for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
    if (button->isVisible()) {
      const int needed = button->fontMetrics().horizontalAdvance(button->text()) +
                         2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
      EXPECT_GE(button->width(), needed)
          << button->objectName().toStdString() << " " << button->text().toStdString();
    }
  }
  for (QGroupBox* group : page->findChildren<QGroupBox*>()) {
    if (group->isVisible() && !group->title().isEmpty()) {
      EXPECT_GE(group->width(), group->fontMetrics().horizontalAdvance(group->title()) + 20);
    }
  }
}

void expectNoOverlap(QWidget* page) {
  const std::vector<QWidget*> controls = visibleControls(page);
  for (std::size_t i = 0; i < controls.size(); ++i) {
    // Each rectangle is mapped to page coordinates, so controls in different group boxes are
    // compared in one space, and each must lie wholly inside the page.
    const QRect a(controls[i]->mapTo(page, QPoint(0, 0)), controls[i]->size());
    EXPECT_TRUE(page->rect().contains(a)) << controls[i]->objectName().toStdString();
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      // A widget and a widget inside it are not a layout clash, so such pairs are skipped; every
      // other pair is checked once, since j starts after i.
      if (controls[i]->isAncestorOf(controls[j]) || controls[j]->isAncestorOf(controls[i])) {
        continue;
      }
      const QRect b(controls[j]->mapTo(page, QPoint(0, 0)), controls[j]->size());
      EXPECT_FALSE(a.intersects(b)) << controls[i]->objectName().toStdString() << " and "
                                    << controls[j]->objectName().toStdString();
    }
  }
}

TEST_F(ToolsPagesLayout, EveryPageFitsInEveryLanguageAndIsSaved) {
  ASSERT_TRUE(QDir().mkpath(QStringLiteral(HVX_BINARY_DIR "/screenshots")));
  for (const Language& language : kLanguages) {
    // Loading into slot 0 again replaces the texts of the language before, so every page below is
    // shown in this language.
    loadLanguage(0, QString::fromLatin1(language.file));
    for (const PageCase& p : kPageCases) {
      SCOPED_TRACE(testing::Message() << language.suffix << " " << p.name);
      open(p.page);
      QFrame* frame = tools.widgets().*(p.frame);
      ASSERT_TRUE(frame->isVisible());
      // Runs the events that open queued, such as layout requests, before any size is measured.
      QApplication::processEvents();
      expectCaptionsFit(frame);
      expectNoOverlap(frame);
      const QString path = QStringLiteral(HVX_BINARY_DIR "/screenshots/tools_%1_%2.png")
                               .arg(QLatin1String(p.name), QLatin1String(language.suffix));
      // The screenshot is of the whole window, not only the frame checked.
      EXPECT_TRUE(tools.grab().save(path)) << path.toStdString();
    }
  }
  // Opening pages and loading languages must leave the project unmodified.
  EXPECT_FALSE(project.Modified);
}

}  // namespace
}  // namespace hvx
