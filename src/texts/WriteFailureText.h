#pragma once

#include "platform/WriteFailure.h"

namespace hvx {

// The language text of a write failure's common reason; 0 for none, when
// the English detail stands alone.
int writeFailureText(WriteFailureReason reason);

}  // namespace hvx
