#!/bin/sh
# An engine that fails before it reads a command, as one without its model file does.
echo "loading the network" >&2
echo "error: cannot open model file" >&2
exit 3
