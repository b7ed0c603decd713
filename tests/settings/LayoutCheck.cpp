/*
 * Checks the layout of a settings page and records each failure as a GoogleTest failure that names
 * the control and the language. expectPageLayoutFits drives the check for each shipped language in
 * turn: it loads the texts, selects the page, runs the caller's preparation, rebuilds the page and
 * lets pending events run. It then walks the widget tree from the window with checkChildren and
 * saves a screenshot. checkChildren compares each visible child against its parent and its
 * siblings. neededWidth and neededHeight estimate the room a caption needs, and groupBoxPart asks
 * the style where a frame's parts lie for the border check.
 */
#include "LayoutCheck.h"

#include "settings/F_options.h"
#include "texts/Language.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <gtest/gtest.h>

#include <array>

namespace hvx::test {
namespace {

// Failure messages use the object name, or the class name when no object name was set.
QString describe(const QWidget* w) {
  return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The width a caption needs in its control.
int neededWidth(const QWidget* w) {
  // Word-wrapped labels, empty labels and picture labels return 0, so their width is not checked.
  // Any other label needs at least its size hint.
  if (const auto* label = qobject_cast<const QLabel*>(w)) {
    if (label->wordWrap() || label->text().isEmpty() || !label->pixmap().isNull()) {
      return 0;
    }
    return label->sizeHint().width();
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
    // The size hint of a button includes its indicator and padding as the style computes them.
    return button->text().isEmpty() ? 0 : button->sizeHint().width();
  }
  if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
    if (box->title().isEmpty()) {
      return 0;
    }
    // The title's text advance plus a fixed 16 pixels, so a title 100 pixels wide needs a box at
    // least 116 wide.
    return QFontMetrics(box->font()).horizontalAdvance(box->title()) + 16;
  }
  if (const auto* list = qobject_cast<const QComboBox*>(w)) {
    // The widest entry with the arrow beside it.
    int widest = 0;
    const QFontMetrics fm(list->font());
    for (int i = 0; i < list->count(); ++i) {
      widest = std::max(widest, fm.horizontalAdvance(list->itemText(i)));
    }
    // The 24 pixels leave room for the arrow, so a widest entry of 60 needs 84. A list with no
    // entries, or with only empty ones, is not checked.
    return widest == 0 ? 0 : widest + 24;
  }
  // Other kinds of widget, such as spin boxes and frames without a title, have no caption rule.
  return 0;
}

int neededHeight(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w); label != nullptr && label->wordWrap()) {
    // A wrapped caption needs the lines its width gives it.
    return label->text().isEmpty() ? 0 : label->heightForWidth(label->width());
  }
  if (qobject_cast<const QLabel*>(w) != nullptr || qobject_cast<const QAbstractButton*>(w) != nullptr) {
    const QString text = qobject_cast<const QLabel*>(w) != nullptr
                             ? static_cast<const QLabel*>(w)->text()
                             : static_cast<const QAbstractButton*>(w)->text();
    if (text.isEmpty()) {
      return 0;
    }
    // One font line for each text line, so "a\nb" at a font height of 15 needs 30.
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    return QFontMetrics(w->font()).height() * lines;
  }
  // Group boxes and lists get no height check.
  return 0;
}

// Where the style draws a frame's caption and its border, as QGroupBox
// itself asks (its own style option is protected).
QRect groupBoxPart(const QGroupBox* box, QStyle::SubControl part) {
  QStyleOptionGroupBox option;
  option.initFrom(box);
  option.text = box->title();
  option.lineWidth = 1;
  option.textAlignment = box->alignment();
  // The listed sub-controls follow the box's title and check box, because the style lays out the
  // frame around whichever parts are present.
  option.subControls = QStyle::SC_GroupBoxFrame;
  if (!box->title().isEmpty()) {
    option.subControls |= QStyle::SC_GroupBoxLabel;
  }
  if (box->isCheckable()) {
    option.subControls |= QStyle::SC_GroupBoxCheckBox;
  }
  option.features = box->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
  // The rectangle is in the box's own coordinates.
  return box->style()->subControlRect(QStyle::CC_GroupBox, &option, part, box);
}

// A frame inside a frame: its caption is drawn over whatever lies beneath, so
// it must keep off the outer frame's border line, which would run through
// its letters.
void expectCaptionOffTheBorder(const QWidget* parent, const QWidget* w, const QString& where) {
  const auto* inner = qobject_cast<const QGroupBox*>(w);
  const auto* outer = qobject_cast<const QGroupBox*>(parent);
  // The check needs two nested group boxes, a caption on the inner one and an outer box that is
  // not flat.
  if (inner == nullptr || outer == nullptr || inner->title().isEmpty() || outer->isFlat()) {
    return;
  }
  // Moving the caption by the inner box's position puts it in the outer box's coordinates, which
  // are the ones the border rectangle uses.
  const QRect caption = groupBoxPart(inner, QStyle::SC_GroupBoxLabel).translated(inner->pos());
  const QRect border = groupBoxPart(outer, QStyle::SC_GroupBoxFrame);
  // The border is taken as four lines one pixel wide along the frame's edges. A caption may lie
  // inside the frame, and only crossing an edge fails.
  const std::array<QRect, 4> lines = {
      QRect(border.left(), border.top(), 1, border.height()),
      QRect(border.right(), border.top(), 1, border.height()),
      QRect(border.left(), border.top(), border.width(), 1),
      QRect(border.left(), border.bottom(), border.width(), 1),
  };
  for (const QRect& line : lines) {
    EXPECT_FALSE(caption.intersects(line))
        << where.toStdString() << ": the caption of " << describe(w).toStdString()
        << " lies on the border of " << describe(parent).toStdString();
  }
}

void checkChildren(const QWidget* parent, const QString& where) {
  std::vector<const QWidget*> shown;
  for (QObject* object : parent->children()) {
    auto* w = qobject_cast<QWidget*>(object);
    // Windows parented here (dialogs, popups) and explicitly hidden widgets are skipped at every
    // level and take no part in the overlap check.
    if (w == nullptr || w->isWindow() || w->isHidden()) {
      continue;
    }
    shown.push_back(w);
    // parent->rect() starts at the origin, in the same coordinates as the child's geometry.
    const QRect inside = parent->rect();
    EXPECT_TRUE(inside.contains(w->geometry()))
        << where.toStdString() << ": " << describe(w).toStdString() << " " << w->geometry().x() << ","
        << w->geometry().y() << " " << w->width() << "x" << w->height() << " leaves "
        << describe(parent).toStdString();
    EXPECT_GE(w->width(), neededWidth(w))
        << where.toStdString() << ": the caption of " << describe(w).toStdString() << " is cut";
    EXPECT_GE(w->height(), neededHeight(w))
        << where.toStdString() << ": the caption of " << describe(w).toStdString() << " is cut in height";
    expectCaptionOffTheBorder(parent, w, where);
    // A list, a spin box and the like are controls of their own; their parts
    // are not checked.
    if (qobject_cast<const QComboBox*>(w) == nullptr) {
      // The recursion passes the same label, so failures at any depth name the page and the
      // language.
      checkChildren(w, where);
    }
  }
  // Each pair of shown siblings is compared once. Rectangles that only touch at an edge do not
  // intersect.
  for (std::size_t i = 0; i < shown.size(); ++i) {
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
          << where.toStdString() << ": " << describe(shown[i]).toStdString() << " overlaps "
          << describe(shown[j]).toStdString();
    }
  }
}

}  // namespace

void expectPageLayoutFits(F_options& window, ProgramState& program, F_options::Page page,
                          const std::function<void()>& prepare, const QString& name) {
  const QString tag = F_options::pageTag(page);
  // The screenshot name is the given name, otherwise the page tag, otherwise "channel" when the
  // tag is empty.
  const QString shotName = !name.isEmpty() ? name : (tag.isEmpty() ? QStringLiteral("channel") : tag);
  const QString shots = QStringLiteral(HVX_BINARY_DIR "/screenshots");
  // mkpath creates the folder when it is missing and succeeds when it already exists.
  QDir().mkpath(shots);
  window.show();
  for (const QString& language : kShippedLanguages) {
    // A failed load returns from this function, so the remaining languages go unchecked.
    ASSERT_TRUE(loadShippedTexts(program, language)) << language.toStdString();
    // The page is selected again after each load, and the preparation runs before the rebuild so
    // the controls pick up the new texts. processEvents lets pending layout and resize work settle
    // before anything is measured.
    window.selectPage(page);
    if (prepare) {
      prepare();
    }
    window.Update_Option_Form_elements();
    QCoreApplication::processEvents();
    const QString where = shotName + QLatin1Char('/') + language;
    checkChildren(&window, where);
    // Each run overwrites the file named <name>_<language>.png.
    window.grab().save(shots + QLatin1Char('/') + shotName + QLatin1Char('_') + language +
                       QStringLiteral(".png"));
  }
}

}  // namespace hvx::test
