#pragma once

// A report printed into a PDF file: whether a written file is whole. Why a
// file could not be written is told by platform/WriteFailure.h.

#include <QString>

namespace hvx {

// True when the file ends with a PDF's end mark: a PDF cut short by a full
// drive or a lost device lacks it.
bool isCompletePdf(const QString& path);

}  // namespace hvx
