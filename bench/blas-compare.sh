#!/usr/bin/env bash
# The matrix kernels beside OpenBLAS: runs BlasBench's product, determinant
# and inverse (n = 200, 500, 1000) in alternating processes, ours then the
# BLAS's, `rounds` times; one-thread runs pinned to one processor, all-core
# runs on every processor. Prints the median wall and process CPU time of
# each and the ratio ours / BLAS, with the load average before and after.
#   bench/blas-compare.sh <BlasBench program> [rounds] [processor for one thread]
set -euo pipefail
bench=$1
rounds=${2:-5}
cpu=${3:-0}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$rounds"); do
  for who in Product Blas; do
    if [ $who = Product ]; then filter='BM_(Product|Determinant|Inverse)/'; else filter='BM_Blas'; fi
    taskset -c "$cpu" "$bench" --benchmark_filter="$filter.*threads:1/" --benchmark_min_time=0.3 \
      --benchmark_format=csv 2>/dev/null | grep '^"BM_' >> "$out/runs.csv"
    "$bench" --benchmark_filter="$filter.*threads:0/" --benchmark_min_time=0.3 \
      --benchmark_format=csv 2>/dev/null | grep '^"BM_' >> "$out/runs.csv"
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
/usr/bin/python3 - "$out/runs.csv" <<'EOF'
import csv, statistics, sys, re
times = {}
for row in csv.reader(open(sys.argv[1])):
    m = re.match(r'BM_(Blas)?(\w+)/n:(\d+)/threads:(\d+)', row[0])
    key = (m.group(2), int(m.group(3)), int(m.group(4)), bool(m.group(1)))
    times.setdefault(key, []).append((float(row[2]), float(row[3])))
print(f"{'operation':12} {'n':>5} {'threads':>8} {'ours wall':>10} {'ours cpu':>9} {'BLAS wall':>10} {'BLAS cpu':>9} {'wall ratio':>10} {'cpu ratio':>9}")
for op in ('Product', 'Determinant', 'Inverse'):
    for threads in (1, 0):
        for n in (200, 500, 1000):
            ours, blas = times.get((op, n, threads, False)), times.get((op, n, threads, True))
            if not ours or not blas: continue
            ow, oc = (statistics.median(t[i] for t in ours) for i in (0, 1))
            bw, bc = (statistics.median(t[i] for t in blas) for i in (0, 1))
            print(f"{op:12} {n:5} {threads or 'all':>8} {ow:10.3f} {oc:9.3f} {bw:10.3f} {bc:9.3f} {ow / bw:10.2f} {oc / bc:9.2f}")
print("times in ms (median of the rounds)")
EOF
