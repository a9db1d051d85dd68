#!/bin/bash
# An engine that knows lz-analyze: it sends a report every tenth of a second until the next
# command comes, as Leela Zero does.
while read -r command rest; do
    case "$command" in
    list_commands) printf '= name\nlz-analyze\nprotocol_version\n\n' ;;
    protocol_version) printf '= 2\n\n' ;;
    lz-analyze)
        printf '=\n'
        while ! read -r -t 0.1 next; do
            printf 'info move D4 visits 12 winrate 5400 prior 1800 lcb 5100 order 0 pv D4 Q16\n'
        done
        printf '\n'
        case "$next" in
        protocol_version) printf '= 2\n\n' ;;
        *) printf '= \n\n' ;;
        esac
        ;;
    quit) printf '= \n\n'; exit 0 ;;
    *) printf '= \n\n' ;;
    esac
done
