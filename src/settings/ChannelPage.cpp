#include "settings/ChannelPage.h"

#include "model/ChannelPageRules.h"
#include "model/Encodings.h"
#include "model/TextIds.h"
#include "platform/Twips.h"
#include "settings/channel/AlarmPanel.h"
#include "settings/channel/BasicPanel.h"
#include "settings/channel/CommonSirenPanel.h"
#include "settings/channel/MasterPanel.h"
#include "settings/channel/RollerPanel.h"
#include "settings/channel/TimerPanel.h"
#include "settings/channel/VantrelPanel.h"
#include "settings/channel/WeekProgramPanel.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPalette>
#include <QTimer>
#include <algorithm>

namespace hvx {
namespace {

// A description line takes at most 31 characters from the keyboard. A longer
// line from a file is shown whole and can be shortened; typing never takes it
// past the length it came with. The limit is set before the line is shown (a
// lower one would cut it) and only when it changes, because setting it throws
// away the box's undo history.
constexpr int kDescriptionLength = 31;
void limitTyping(QLineEdit* box, const QString& line) {
  const int limit = std::max(kDescriptionLength, static_cast<int>(line.size()));
  if (box->maxLength() != limit) {
    box->setMaxLength(limit);
  }
}

// Where the page's frames lie in the window (twips).
constexpr int kFrameLeft = 120;
constexpr int kFrameTop = 120;
constexpr int kFrameWidth = 4935;
constexpr int kPanelHeight = 5100;
constexpr int kWeekProgramHeight = 3015;
constexpr int kHeaderTop = 5295;  // the header ends where the window's status lines begin
constexpr int kHeaderHeight = 2160;

}  // namespace

// The panel of each family a code is shown by.
ChannelPanel& ChannelPage::panelOf(Family family) const {
  switch (family) {
    case Family::Basic: return *basic_;
    case Family::Timer:
    case Family::Motion: return *timer_;
    case Family::RealTime: return *week_;
    case Family::Master: return *master_;
    case Family::Intruder:
    case Family::Water:
    case Family::Smoke:
    case Family::Isa: return *alarm_;
    case Family::CommonSiren: return *siren_;
    case Family::RollerBlind:
    case Family::RollerMaster: return *roller_;
    case Family::Vantrel: return *vantrel_;
    default: break;
  }
  // shownFamily gives no other family.
  return *basic_;
}

// ---------------------------------------------------------------------------
// Making the controls
// ---------------------------------------------------------------------------

ChannelPage::ChannelPage(AppContext& ctx, QWidget* window, FrameMap frames)
    : QObject(window),
      ctx_(ctx),
      window_(window),
      windowFrames_(std::move(frames)),
      table_(new BindingTable(ctx, window)) {
  // The panels see the page only as their context.
  PanelContext& context = *this;
  week_ = std::make_unique<WeekProgramPanel>(context);
  master_ = std::make_unique<MasterPanel>(context, *week_);
  basic_ = std::make_unique<BasicPanel>(context);
  timer_ = std::make_unique<TimerPanel>(context);
  siren_ = std::make_unique<CommonSirenPanel>(context);
  alarm_ = std::make_unique<AlarmPanel>(context, *master_, *siren_);
  roller_ = std::make_unique<RollerPanel>(context);
  vantrel_ = std::make_unique<VantrelPanel>(context);
  addHeaderRows();
  // The common siren's frame holds time boxes of the alarm time table, which
  // the alarm panel adds after it.
  for (ChannelPanel* panel : panels()) {
    panel->addRows();
  }
  // The common siren's boxes lead on to the first siren time, a row of the alarm time table.
  siren_->setFirstTimeBox(alarm_->timeBox(0));
  for (ChannelPanel* panel : panels()) {
    panel->addEnterRows();
  }
  table_->create();
  finishControls();
  for (ChannelPanel* panel : panels()) {
    panel->finishControls();
  }
  hidePageFrames();
  connect(&ctx_.editor, &ProjectEditor::channelChanged, this, &ChannelPage::followChannelEdit);
  table_->setPageCheck([this](const PageScope&) { return showsFamilyOfItsChannel(); },
                       [this] { rebuildForChangedType(); });
}

ChannelPage::~ChannelPage() = default;

ChannelMatrix* ChannelPage::I_Master() const { return master_->I_Master(); }
ChannelMatrix* ChannelPage::IRm() const { return roller_->IRm(); }

void ChannelPage::Update_Master_Matrix(int Useage) { master_->Update_Master_Matrix(Useage); }

std::array<ChannelPanel*, 8> ChannelPage::panels() const {
  return {basic_.get(), timer_.get(), week_.get(),   master_.get(),
          siren_.get(), alarm_.get(), roller_.get(), vantrel_.get()};
}

ControlRef ChannelPage::addFamilyFrame(const char* name, FrameHeight height) {
  // Every family panel lies at the same place above the header.
  return addPageFrame(name, QRect(kFrameLeft, kFrameTop, kFrameWidth,
                                  height == FrameHeight::WeekPrograms ? kWeekProgramHeight : kPanelHeight));
}

ControlRef ChannelPage::addPageFrame(const char* name, const QRect& geometry) {
  const QString frameName = QString::fromUtf8(name);
  const auto given = windowFrames_.find(frameName);
  ControlRef frame;
  if (given != windowFrames_.end() && given->second != nullptr) {
    QWidget* windowFrame = given->second;
    frame = table_->add(Row::custom(frameName, [windowFrame](PageScope&, QWidget*) { return windowFrame; }, {})
                            .at(geometry.left(), geometry.top(), geometry.width(), geometry.height()));
  } else {
    frame = table_->add(
        Row::frame(frameName).at(geometry.left(), geometry.top(), geometry.width(), geometry.height()));
  }
  pageFrames_.push_back(frame);
  return frame;
}

void ChannelPage::addHeaderRows() {
  headerFrame_ = addPageFrame("F_beskrivelse", QRect(kFrameLeft, kHeaderTop, kFrameWidth, kHeaderHeight));
  const ControlRef frame = headerFrame_;

  const std::array<int, 2> labels = {38, 406};
  const std::array<int, 2> helps = {100, 99};
  for (int i = 0; i < 2; ++i) {
    table_->add(Row::label(arrayName("Lbl_Beskriv", i), labels[static_cast<std::size_t>(i)])
                    .in(frame)
                    .at(120, 60 + 630 * i, 4695, 255));
    header_.Txt_Beskriv[static_cast<std::size_t>(i)] =
        table_->add(Row::freeText(arrayName("Txt_Beskriv", i), channelDescription(i))
                               .in(frame)
                               .at(120, 315 + 630 * i, 4695, 315)
                               .tagged(i == 0 ? QStringLiteral("ChannelDescription") : QString(),
                                       helps[static_cast<std::size_t>(i)])
                               .onChanged([this, i](PageScope&, int, int) { Txt_Beskriv_Change(i); })
                               .leave([this, i](PageScope&, QWidget&) { Txt_Beskriv_LostFocus(i); }));
  }

  // The two event bits of ChannelEventFlags: box 0 bit 7, box 1 bit 6.
  const ByteStore eventFlags{
      [](const Project& p, int ch) { return isChannel(ch) ? int{p.ChannelEventFlags[ch]} : 0; },
      [](ProjectEditor& e, int ch, int value) {
        e.setEventFlags(ch, static_cast<uint8_t>(value & (EventSelect0 | EventSelect1)));
      }};
  header_.Chk_EventSelect[0] = table_->add(Row::check(arrayName("Chk_EventSelect", 0), kTextEventSelection1, eventFlags, EventSelect0)
                  .in(frame)
                  .at(120, 1380, 2295, 300)
                  .tagged(QString(), 101));
  header_.Chk_EventSelect[1] = table_->add(Row::check(arrayName("Chk_EventSelect", 1), kTextEventSelection2, eventFlags, EventSelect1)
                  .in(frame)
                  .at(2520, 1380, 2295, 300)
                  .tagged(QString(), 102));
  // The links button keeps its fixed caption in every language.
  header_.Cmd_Links = table_->add(Row::button(QStringLiteral("Cmd_Links"), -1, [this](PageScope&) { emit linksRequested(); })
                  .in(frame)
                  .at(3615, 1740, 1200, 360)
                  .withCaption([](const PageScope&) { return QStringLiteral("Ext.Ref."); }));
}

void ChannelPage::finishControls() {
  for (const auto& box : header_.Txt_Beskriv) {
    box->installEventFilter(this);
  }
  for (const auto& box : header_.Chk_EventSelect) {
    box->installEventFilter(this);
  }
  // The table placed the frames; the window's own plain frames get a border.
  for (const ControlRef& frame : pageFrames_) {
    if (auto* plain = qobject_cast<QFrame*>(frame.widget()); plain != nullptr && frame.widget() != nullptr) {
      plain->setFrameShape(QFrame::StyledPanel);
    }
  }
}

void ChannelPage::hidePageFrames() {
  for (const ControlRef& frame : pageFrames_) {
    setVisible(frame, false);
  }
}

// ---------------------------------------------------------------------------
// The build
// ---------------------------------------------------------------------------

std::optional<Family> ChannelPage::shownFamily(int code) {
  // A partner is edited on its head's channel; reserved channels are set on
  // the controller pages; the other codes have no panel.
  if (isPartner(code)) {
    return std::nullopt;
  }
  const Family family = familyOf(code);
  switch (family) {
    case Family::Reserved:
    case Family::NoEditor:
    case Family::Invalid: return std::nullopt;
    default: return family;
  }
}

bool ChannelPage::showsFamilyOfItsChannel() const {
  const int ch = channel();
  if (ch < 0 || ch >= kChannels) {
    return true;
  }
  return shownFamily(ctx_.project.ChannelParams[ch][field::FuncType]) == builtFamily_;
}

void ChannelPage::rebuildForChangedType() {
  // Not inside the handler of the event that found the page stale.
  QTimer::singleShot(0, this, [this] {
    if (showsFamilyOfItsChannel()) {
      return;
    }
    if (isSignalConnected(QMetaMethod::fromSignal(&ChannelPage::rebuildRequested))) {
      emit rebuildRequested();
    } else {
      build(channel(), false);
    }
  });
}

void ChannelPage::build() {
  const int ch = ctx_.project.CurChannel;
  build(ch, true);
}

void ChannelPage::build(int ch, bool placeFocus, Repairs repairs) {
  if (!isChannel(ch)) {
    ch = 0;
  }
  // A control that still has the focus leaves it now, while the page is
  // still the page of the channel that control was filled for. A rebuild
  // that keeps the focus leaves it where it is as long as the page shows
  // the same channel and family.
  const bool samePage = ch == channel() && showsFamilyOfItsChannel();
  if (window_ && (placeFocus || !samePage)) {
    QWidget* focused = window_->focusWidget();
    if (focused != nullptr && focused != window_ && window_->isAncestorOf(focused)) {
      focused->clearFocus();
    }
  }
  // The page's named repairs, when the user opens the page or comes to it:
  // no edit of the user's. The tile follows them.
  writeRepairs_ = repairs == Repairs::Write;
  if (writeRepairs_) {
    ctx_.editor.repairChannel(ch, [ch](Project& p) { repairChannelPage(p, ch); });
  }
  const Project& project = ctx_.project;
  // The page filled again as it stands (the window's activation) keeps what
  // the user's click left in a matrix: its cursor, and an intruder siren's
  // flash pattern open beside the panel. Without a window manager the click
  // comes before the activation, and the key after it belongs to that cell.
  keepMatrix_ = samePage && !placeFocus;
  for (ChannelPanel* panel : panels()) {
    panel->beforeFill(ch);
  }
  hidePageFrames();
  for (int i = 0; i < 2; ++i) {
    if (QLineEdit* box = header_.Txt_Beskriv[static_cast<std::size_t>(i)].widget()) {
      limitTyping(box, channelDescription(i).read(project, ch));
    }
  }
  table_->fill(ch);

  const int code = project.ChannelParams[ch][field::FuncType];
  caption_ = captionOf(ch);
  buildHeader();

  builtFamily_ = shownFamily(code);
  if (!builtFamily_) {
    writeRepairs_ = true;
    return;
  }
  ChannelPanel& panel = panelOf(*builtFamily_);
  placeFocus_ = placeFocus;
  panel.build(code);
  placeFocus_ = true;
  keepMatrix_ = false;
  writeRepairs_ = true;
  const ControlRef focus = panel.focusTarget(code);
  if (placeFocus && !focus.isNull()) {
    focusControl(focus);
  }
}

void ChannelPage::buildHeader() {
  for (std::size_t i = 0; i < 2; ++i) {
    header_.Txt_Beskriv[i]->setPalette(QPalette());
    setVisible(header_.Chk_EventSelect[i], true);
  }
  showFrame(headerFrame_, false);
  setEnabled(header_.Cmd_Links, true);
}

// ---------------------------------------------------------------------------
// Small helpers
// ---------------------------------------------------------------------------

void ChannelPage::followChannelEdit(int ch) {
  if (ch == channel() && captionOf(ch) != caption_) {
    caption_ = captionOf(ch);
    emit captionChanged(caption_);
  }
}

QString ChannelPage::captionOf(int ch) const {
  return Num_2_Channel(ch) + QStringLiteral("   ") +
         ctx_.program.text(kTextTypeNameBase + ctx_.project.ChannelParams[ch][field::FuncType]);
}

bool ChannelPage::eventFilter(QObject* watched, QEvent* event) {
  auto* control = qobject_cast<QWidget*>(watched);
  if (control == nullptr) {
    return QObject::eventFilter(watched, event);
  }
  if (event->type() == QEvent::FocusIn && control == header_.Txt_Beskriv[0].widget()) {
    Txt_Beskriv_GotFocus(0);
  } else if (event->type() == QEvent::FocusIn && control == header_.Txt_Beskriv[1].widget()) {
    Txt_Beskriv_GotFocus(1);
  } else if (event->type() == QEvent::KeyPress) {
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    const bool enter = keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter;
    if (enter && (keyEvent->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && headerEnter(control)) {
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace hvx
