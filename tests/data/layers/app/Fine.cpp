// A window that uses the engine below it: allowed.
#include "engine/MngMove.h"
