#pragma once

#include "model/ProgramState.h"
#include "settings/F_options.h"
#include "support/ShippedTexts.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace hvx::test {

// The three shipped languages, by the name of their file in assets/Language.
inline const QStringList kShippedLanguages = {QStringLiteral("English"), QStringLiteral("Deutsch"),
                                              QStringLiteral("Dansk")};

// The layout check every page of the settings window goes through: for each
// shipped language it loads the texts, chooses `page`, runs
// `prepare` (a page that needs a channel or a setting makes it here), builds
// the page and checks that
//   - each visible page frame and each visible control lies inside its
//     parent, and the frames inside the window;
//   - no caption is cut: labels, check boxes, options, buttons, frame titles
//     and the entries of lists have the room their text needs;
//   - no two visible controls with the same parent overlap;
//   - the caption of a frame inside a frame keeps off the outer border.
// A screenshot of each page goes to <build>/screenshots/<name>_<language>.png
// (`name` defaults to the page's Tag, "channel" for the channel page). Failures are
// reported as GoogleTest failures naming the control and the language.
// The window is shown (it needs to be, for its fonts and styles) and keeps
// the last language's texts.
void expectPageLayoutFits(F_options& window, ProgramState& program, F_options::Page page,
                          const std::function<void()>& prepare = {}, const QString& name = {});

}  // namespace hvx::test
