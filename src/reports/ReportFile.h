#pragma once

// A report printed into a PDF file: why the file could not be written, told
// by the common reasons of platform/WriteFailure.h that project saves tell
// too, and whether a written file is whole.

#include "platform/WriteFailure.h"

#include <QString>

namespace hvx {

// True when the file ends with a PDF's end mark: a PDF cut short by a full
// drive or a lost device lacks it.
bool isCompletePdf(const QString& path);

}  // namespace hvx
