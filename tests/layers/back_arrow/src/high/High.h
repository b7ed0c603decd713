#pragma once

// A folder above it, which may include it.
#include "low/Low.h"

inline int high() { return low() + 1; }
