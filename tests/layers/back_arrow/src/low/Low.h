#pragma once

// A folder low in the stack.
int low();
