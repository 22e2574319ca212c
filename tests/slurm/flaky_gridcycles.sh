#!/bin/sh
# gridcycles as a task on a node that goes down: the residue FAIL_RESIDUE fails
# once, while the file FAIL_ONCE is there (the first try removes it); every
# other run is REAL_GRIDCYCLES's own.
case " $* " in
*" --residue $FAIL_RESIDUE "*)
    if rm "$FAIL_ONCE" 2>/dev/null; then
        echo "flaky_gridcycles.sh: residue $FAIL_RESIDUE lost with its node" >&2
        exit 1
    fi
    ;;
esac
exec "$REAL_GRIDCYCLES" "$@"
