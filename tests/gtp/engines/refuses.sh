#!/bin/sh
# An engine that answers "?" to every command.
while read -r line; do
    printf '? unknown command\n\n'
done
