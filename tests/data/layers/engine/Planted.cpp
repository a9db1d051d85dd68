// A file of the engine that reaches up into the windows: the layer check must refuse it.
#include "app/Main.h"
