# The figures of bench/README.md from its measured tables:
#     gnuplot bench/plots.gp    (from the project's root; Debian's gnuplot)
# bench/widths.png: time and peak memory of a square grid against its width, one
# residue and the exact count of limbs (bench/data/widths.tsv, width_table.sh);
# bench/threads.png: 18 × 18 exact against the threads (bench/data/threads.tsv,
# thread_scaling.sh --tsv).
set terminal pngcairo size 900,420 font "DejaVu Sans,10"
set datafile missing "-"
set key top left
set grid

set output "bench/widths.png"
set multiplot layout 1,2 title "gridcycles, square grids on every core (release build)"
set xlabel "vertices on a side"
set logscale y
set ylabel "wall time (s)"
set xtics 1
plot "bench/data/widths.tsv" using 1:2 with linespoints title "one residue mod 2^{31}-1", \
     "" using 1:4 with linespoints title "exact, in limbs"
set ylabel "peak resident memory (MiB)"
plot "bench/data/widths.tsv" using 1:3 with linespoints title "one residue mod 2^{31}-1", \
     "" using 1:5 with linespoints title "exact, in limbs"
unset multiplot

set output "bench/threads.png"
set terminal pngcairo size 560,420 font "DejaVu Sans,10"
set title "gridcycles 18 × 18 exact by threads (release build)"
unset logscale
set logscale xy 2
set xlabel "threads"
set ylabel "mean wall time (s)"
set xtics (1, 2, 4, 8, 15)
first = system("awk '!/^#/ { print $2; exit }' bench/data/threads.tsv")
plot "bench/data/threads.tsv" using 1:2:3 with yerrorlines title "measured", \
     first / x with lines dashtype 2 title "one thread's time / threads"
