#!/bin/sh
# An engine that writes every command it reads to the file named by its argument, passes
# whenever it is asked for a move, and counts every game as a draw.
while read -r line; do
    echo "$line" >> "$1"
    case "$line" in
    list_commands) printf '= genmove\nplay\nfinal_score\nquit\n\n' ;;
    genmove*) printf '= pass\n\n' ;;
    final_score) printf '= 0\n\n' ;;
    quit) printf '= \n\n'; exit 0 ;;
    *) printf '= \n\n' ;;
    esac
done
