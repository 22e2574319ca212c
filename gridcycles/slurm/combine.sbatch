#!/bin/sh
# The exact count of the residues in FOLDER, once every task of the array is
# done (submit.sh makes it depend on them): written whole or not at all, from a
# file of this job's own, so that combinations at once all succeed, to the file
# of FOLDER that gridcycles --count-file-name names (ROWSxCOLUMNS.count; by cycle
# length ROWSxCOLUMNS-lengths.count, ROWSxCOLUMNS-hamiltonian.count,
# ROWSxCOLUMNS-paths.count or ROWSxCOLUMNS-hamiltonian-paths.count).
# Arguments: [--cycle-lengths | [--paths] [--hamiltonian]] ROWS COLUMNS FOLDER, the
# options before or after the rest.
#SBATCH --job-name=gridcycles-combine
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
set -eu
usage() {
    echo "combine.sbatch: usage: sbatch combine.sbatch [--cycle-lengths | [--paths] [--hamiltonian]] ROWS COLUMNS FOLDER" >&2
    exit 2
}
kind=
set -- "$@" --end
while [ "$1" != --end ]; do
    case $1 in
    --cycle-lengths | --hamiltonian | --paths) kind="$kind $1" ;;
    *) set -- "$@" "$1" ;;
    esac
    shift
done
shift
[ "$#" -eq 3 ] || usage
rows=$1 columns=$2 folder=$3
program=${GRIDCYCLES:-gridcycles}
# shellcheck disable=SC2086 # $kind is options or none
count="$folder/$("$program" $kind --count-file-name "$rows" "$columns")"
partial="$count.partial-${SLURM_JOB_ID:-none}-$$"
# The job's own file goes however the job ends: scancel and a time limit send
# SIGTERM, and after the rename there is none left.
trap 'rm -f -- "$partial"' EXIT
trap 'exit 1' HUP INT TERM
# shellcheck disable=SC2086 # $kind is options or none
"$program" $kind --work-folder "$folder" --combine "$rows" "$columns" > "$partial"
# Kept as the residue files are: the file synced before the rename, and the
# folder after it, so that a crash of the node leaves the old count or the new.
sync -- "$partial"
mv -f -- "$partial" "$count"
sync -- "$folder"
