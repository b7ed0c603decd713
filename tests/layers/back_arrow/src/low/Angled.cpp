#include <low/Low.h>

#include <string>
#include <sys/types.h>

// The same arrow back up in angle brackets: it compiles just as well, since
// every library hands all of src/ to the compiler.
#include <high/High.h>

int lowAngled() { return low() + 2; }
