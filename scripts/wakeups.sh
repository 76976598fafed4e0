#!/usr/bin/env bash
# Counts how often each thread of a running process woke up over a period: the voluntary and
# involuntary context switches of every thread (/proc/PID/task/*/status), per second.
#   wakeups.sh PID [SECONDS]
set -euo pipefail
pid=${1:?usage: wakeups.sh PID [SECONDS]}
seconds=${2:-60}
export LC_ALL=C

snapshot() {
  for task in /proc/"$pid"/task/*; do
    [ -r "$task/status" ] || continue
    local switches
    switches=$(awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { sum += $2 } END { print sum }' "$task/status" 2>/dev/null) || continue
    printf '%s\t%s\t%s\n' "${task##*/}" "$(tr ' ' '_' <"$task/comm" 2>/dev/null)" "$switches"
  done
}

before=$(snapshot)
sleep "$seconds"
after=$(snapshot)

# Threads that came or went during the period count from zero.
join -t $'\t' -a 2 -e 0 -o 2.1,2.2,1.3,2.3 <(sort <<<"$before") <(sort <<<"$after") |
  awk -F '\t' -v s="$seconds" '
    { n = $4 - $3; total += n; printf "%-8s %-20s %8.2f /s\n", $1, $2, n / s }
    END { printf "%-29s %8.2f /s\n", "whole process", total / s }'
