#pragma once

// A folder above it, which may include it, in either form.
#include "low/Low.h"
#include <low/Low.h>

inline int high() { return low() + 1; }
