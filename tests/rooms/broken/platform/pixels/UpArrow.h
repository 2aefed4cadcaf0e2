// A picture file that uses the host interface above it.
#include "platform/Host.h"
#include "platform/Win32Types.h"
