#include "low/Low.h"

// The arrow back up that the include check must find.
#include "high/High.h"

int low() { return 1; }
