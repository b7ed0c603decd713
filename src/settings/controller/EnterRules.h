#pragma once

// Where Enter moves the focus on the controller-wide pages. Controls are
// named as on the pages, an element of a control array with its index after
// an underscore ("Chk_Main_4", "Check4_64", "Txt_PhoneNo_3"). The lists show
// their stored byte after every choice (a refused one is put back), and the
// boxes a rule tests are enabled and ticked by the bytes, so the rules read
// the project; the one thing it does not hold is whether the controller's
// status reply enabled Chk_Main(4), which the caller passes.

#include "model/Project.h"

#include <QString>

namespace hvx {

struct EnterContext {
  const Project& project;
  // Chk_Main(4) is enabled (the connected controller can store channel states).
  bool storeStateEnabled = false;
};

// The control Enter moves to from control, or an empty name when Enter stays
// (an unknown control, or a second-port function without a list entry).
QString enterTarget(const EnterContext& context, const QString& control);

}  // namespace hvx
