#!/bin/sh
# The exact count of the residues in FOLDER, once every task of the array is
# done (submit.sh makes it depend on them): written to FOLDER/ROWSxCOLUMNS.count,
# whole or not at all. Arguments: ROWS COLUMNS FOLDER.
#SBATCH --job-name=gridcycles-combine
#SBATCH --ntasks=1
#SBATCH --cpus-per-task=1
set -eu
if [ "$#" -ne 3 ]; then
    echo "combine.sbatch: usage: sbatch combine.sbatch ROWS COLUMNS FOLDER" >&2
    exit 2
fi
count="$3/$1x$2.count"
"${GRIDCYCLES:-gridcycles}" --work-folder "$3" --combine "$1" "$2" > "$count.partial"
mv "$count.partial" "$count"
