#pragma once

#include "model/ProgramState.h"
#include "model/Project.h"
#include "model/Reservations.h"

#include <QObject>
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

namespace hvx {

// Channels first..last; empty when last < first.
struct ChannelSpan {
  int first = 0;
  int last = -1;
};

// The one way into the project for every edit, whichever window makes it.
// Each setter stores, marks the project modified and announces what changed;
// the windows follow the announcements (each connects once, in its own
// constructor), so no window asks another to redraw what it changed.
//
// A setter marks the project modified also when the value it stores is the
// one already there: the keyed entries have always counted every key as an
// edit. A caller that stores only a different value tests that itself.
//
// Reads stay direct: project() is the project as it is now.
class ProjectEditor : public QObject {
  Q_OBJECT

 public:
  explicit ProjectEditor(Project& project, QObject* parent = nullptr);

  const Project& project() const { return project_; }

  // --- One channel (channelChanged) ----------------------------------------
  // Element `element` of channel ch's record, kept to a byte.
  void setChannelElement(int ch, int element, int value);
  void setChannelRecord(int ch, const ChannelRecord& record);
  void setChannelBlock(int ch, const BlockRecord& block);
  // Line 0 or 1 of channel ch's description.
  void setChannelDescription(int ch, int line, const QString& text);
  void setEventFlags(int ch, uint8_t flags);

  // --- Controller-wide settings (controllerSettingsChanged) ----------------
  void setGeneralSetting(int byte, int value);
  void setGeneralText(int entry, const QString& text);
  void setSmsIdText(const QString& text);

  // --- Group texts, logic and links ----------------------------------------
  // Entries 0..7 name the logic blocks, 8 describes the project
  // (groupTextChanged).
  void setGroupText(int entry, const QString& text);
  // Row `row` of the logic; the marks of the channels the rows drive follow
  // (logicChanged, and channelChanged for each channel whose mark changed).
  void setLogicRow(int row, const LogicRow& values);
  void setLinks(int ch, const LinkRecord& links);  // linksChanged

  // --- Edits that the model's own rules make --------------------------------
  // `change` gets the project and edits it through the model's functions;
  // the editor announces what it touched once `change` is done and returns
  // what `change` returns. Whether the edit counts is the rules' matter:
  // the caller marks the project modified (markModified) as their result
  // says.
  //
  // Fields of channel ch that a panel's rules write together (a type
  // within its family, a matrix cell): channelChanged.
  template <class Change>
  decltype(auto) editChannel(int ch, Change&& change) {
    return run(std::forward<Change>(change), [this, ch] { emit channelChanged(ch); });
  }
  // The group menu's row of master ch's matrix (its block bits of one
  // group): channelChanged, then masterGroupChanged, on which the settings
  // window draws that matrix afresh, its cursor back on the first cell. A
  // cell the page itself sets is an editChannel: its cursor stays.
  template <class Change>
  decltype(auto) editMasterGroup(int ch, Change&& change) {
    return run(std::forward<Change>(change), [this, ch] {
      emit channelChanged(ch);
      emit masterGroupChanged(ch);
    });
  }
  // Whole records of channels first..last (type changes, paste, clear, the
  // channels a reservation claimed or gave back): channelsChanged.
  template <class Change>
  decltype(auto) editChannels(int first, int last, Change&& change) {
    return run(std::forward<Change>(change), [this, first, last] { emit channelsChanged(first, last); });
  }
  // A command that learns from its own result which channels it changed
  // (a pair's partner, a refused paste): `span` gives them from the result;
  // an empty span announces nothing.
  template <class Change, class Span>
  auto editChannels(Change&& change, Span&& span) {
    auto result = std::forward<Change>(change)(project_);
    const ChannelSpan changed = std::forward<Span>(span)(std::as_const(result));
    if (changed.first <= changed.last) {
      emit channelsChanged(changed.first, changed.last);
    }
    return result;
  }
  template <class Change>
  decltype(auto) editControllerSettings(Change&& change) {
    return run(std::forward<Change>(change), [this] { emit controllerSettingsChanged(); });
  }
  // A choice among the settings that claim channels (model/Reservations):
  // marks the project modified when the choice is an edit (the result's
  // edited(): its byte stored, or a record changed), then announces
  // controllerSettingsChanged.
  template <class Choice>
  ReservationResult editReservations(Choice&& choice) {
    const ReservationResult result = std::forward<Choice>(choice)(project_);
    if (result.edited()) {
      markModified();
    }
    emit controllerSettingsChanged();
    return result;
  }
  template <class Change>
  decltype(auto) editLogic(Change&& change) {
    return run(std::forward<Change>(change), [this] { emit logicChanged(); });
  }
  template <class Change>
  decltype(auto) editLinks(int ch, Change&& change) {
    return run(std::forward<Change>(change), [this, ch] { emit linksChanged(ch); });
  }
  // Marks the project modified after an edit made through one of the above
  // that the rules count.
  void markModified();

  // --- Where the user is -------------------------------------------------------
  // The editing state the project carries for the windows: the selected
  // channel, the master-matrix cell and its group (the row the group menu
  // sets), the logic block on show, and whether the advanced page lists the
  // time on the bus (once it was opened from a time-on-bus channel). None of
  // it is written to a file or sent to the controller: moving it is no edit.
  // These setters only store: they never mark the project modified and
  // announce nothing; the window that moves a cursor draws it itself. A move
  // that the rules count as an edit marks it besides (markModified).
  // A value outside its range stores nothing.
  void setCurChannel(int ch);
  void setCurMatrixCell(int cell);
  void setCurMatrixGroup(int group);
  void setCurLogicBlock(int block);
  void setShowTimeOnBus(bool shown);

  // --- Saving -------------------------------------------------------------------
  // The project was written whole to a file (with the writer's repairs,
  // which the saver takes through repair()): it is no longer modified.
  // Nothing is announced: the windows show the same project.
  void markSaved();

  // --- Repairs --------------------------------------------------------------
  // What a page build or a redraw puts right in the tables (a reference
  // taken back into range, a derived table brought up to date). A repair is
  // no edit of the user's: it never marks the project modified.
  //
  // A repair of derived tables is silent.
  template <class Repair>
  decltype(auto) repair(Repair&& change) {
    return std::forward<Repair>(change)(project_);
  }
  // A page's repair of channel ch's record announces channelChanged when it
  // changed the record, so that the tile shows the repaired values. No
  // window follows channelChanged with a build that repairs a record (the
  // settings window follows it with its caption only), so a repair never
  // leads to another.
  template <class Repair>
  void repairChannel(int ch, Repair&& change) {
    const bool channel = isChannel(ch);
    const ChannelRecord params = channel ? project_.ChannelParams[ch] : ChannelRecord{};
    const BlockRecord block = channel ? project_.ChannelBlock[ch] : BlockRecord{};
    const uint8_t flags = channel ? project_.ChannelEventFlags[ch] : 0;
    std::forward<Repair>(change)(project_);
    if (channel && (params != project_.ChannelParams[ch] || block != project_.ChannelBlock[ch] ||
                    flags != project_.ChannelEventFlags[ch])) {
      emit channelChanged(ch);
    }
  }

  // --- The whole project -----------------------------------------------------
  // A project read from a file or from the controller, or a new one, takes
  // the place of the current one. The windows rebuild (projectReplaced);
  // their repairs go unmarked, and the project is then marked as `modified`
  // says: a project read from the controller is in no file yet.
  void replaceProject(const Project& fresh, ProjectOrigin origin, bool modified = false);
  // A new project, stamped with the clock's time.
  void newProject(const Clock& clock);

  // --- The texts the project is shown in ------------------------------------
  // A language file was read (the program's state, not the project): every
  // window shows what it shows in the new language (languageChanged).
  void languageLoaded() { emit languageChanged(); }

 signals:
  // A field of channel ch's record, block, flags or descriptions.
  void channelChanged(int ch);
  // The whole records of channels first..last.
  void channelsChanged(int first, int last);
  // The group menu set a row of master ch's matrix (after channelChanged).
  void masterGroupChanged(int ch);
  void controllerSettingsChanged();
  void groupTextChanged(int entry);
  void logicChanged();
  void linksChanged(int ch);
  void projectReplaced(ProjectOrigin origin);
  void languageChanged();

 private:
  template <class Change, class Announce>
  decltype(auto) run(Change&& change, Announce announce) {
    if constexpr (std::is_void_v<std::invoke_result_t<Change, Project&>>) {
      std::forward<Change>(change)(project_);
      announce();
    } else {
      auto result = std::forward<Change>(change)(project_);
      announce();
      return result;
    }
  }

  Project& project_;
};

}  // namespace hvx
