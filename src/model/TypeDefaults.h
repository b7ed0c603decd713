#pragma once

// The values a channel's record starts with when it is given a function type:
// references to no channel, week-program hours not in use, a roller's reverse
// time, an analogue channel's range. Elements a type does not name keep what
// the record holds (the callers start from the template record).

#include "model/Project.h"

namespace hvx {

// Loads the defaults of `type` into the record of channel ch; element 0 is not
// written.
void loadTypeDefaults(Project& project, int ch, int type);

}  // namespace hvx
