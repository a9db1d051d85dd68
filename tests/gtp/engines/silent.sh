#!/bin/sh
# An engine that reads its commands and never answers.
echo "thinking forever" >&2
while read -r line; do
    :
done
