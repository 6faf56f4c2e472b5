#!/bin/sh
# Runs a test in a network namespace of its own: loopback up, with 10.200.0.1 added to it, so
# that a test can play a host that is not loopback without any traffic leaving the machine.
# Exits 77 (skipped) where no namespace can be made.
if ! unshare -n true 2>/dev/null; then
    echo "no network namespace can be made here (needs root); skipped"
    exit 77
fi
exec unshare -n sh -c 'ip link set lo up && ip addr add 10.200.0.1/32 dev lo && exec "$@"' sh "$@"
