#!/usr/bin/env bash
# Database benchmark against Debian's sqlite3 command-line program on the same machine and data:
#   import  100,000 tab-separated lines into a three-column table: ybasic's db_exec("copy ...")
#           against sqlite3's .import
#   walk    the 100,000 rows read with db_rsfetch / db_rsmovenext, three fields per row through
#           @a.col, against sqlite3 printing them
# Prints the best wall time of BENCH_RUNS runs (default 3) of each and the ratio.
#   bench/db/db_bench.sh            YBASIC=path overrides the interpreter under test
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$(dirname "$here")")
ybasic=${YBASIC:-$root/build/tools/ybasic}
runs=${BENCH_RUNS:-3}
rows=100000
command -v sqlite3 >/dev/null || { echo "db_bench: sqlite3 is not installed (apt-get install sqlite3)" >&2; exit 1; }
[ -x "$ybasic" ] || { echo "db_bench: build ybasic first (make build)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v n=$rows 'BEGIN { for (i = 1; i <= n; ++i) printf "%d\titem number %d\t%d.%02d\n", i, i, i % 1000, i % 100 }' > "$work/data.tsv"
schema="create table t (id integer, name text, qty real)"

# best CMD...: the best wall time in seconds of $runs runs; each run starts from a new empty table
# in the database $fresh names, when it is set.
best() {
  local best="" t start end
  for ((r = 0; r < runs; ++r)); do
    if [ -n "${fresh:-}" ]; then rm -f "$fresh"; sqlite3 "$fresh" "$schema"; fi
    start=$(date +%s.%N)
    "$@" > "$work/out" 2> "$work/err" < /dev/null || { cat "$work/err" >&2; echo fail; return; }
    end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  printf '%.3f' "$best"
}

cat > "$work/import.bas" <<BAS
r = db_exec("copy t from '$work/data.tsv'", 0)
print r; db_error\$()
BAS
cat > "$work/walk.bas" <<'BAS'
r = db_rsfetch(a, "select id, name, qty from t", 0)
n = 0
while r
  id$ = @a.id
  name$ = @a.name
  qty$ = @a.qty
  n = n + 1
  r = db_rsmovenext(a)
wend
print n; " "; id$; " "; name$; " "; qty$
BAS

fresh=$work/y.db
ours=$(best "$ybasic" --db "$work/y.db" "$work/import.bas")
fresh=$work/s.db
theirs=$(best sqlite3 "$work/s.db" -cmd ".mode tabs" ".import $work/data.tsv t")
fresh=
[ "$(sqlite3 "$work/y.db" 'select count(*) from t')" = $rows ] || { echo "db_bench: the import lost rows" >&2; exit 1; }
printf 'import %d lines   ybasic %ss   sqlite3 %ss   ratio %s\n' $rows "$ours" "$theirs" "$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')"

ours=$(best "$ybasic" --db "$work/y.db" "$work/walk.bas")
grep -q "^$rows" "$work/out" || { echo "db_bench: the walk read $(cat "$work/out")" >&2; exit 1; }
theirs=$(best sqlite3 "$work/s.db" "select id, name, qty from t")
printf 'walk %d rows     ybasic %ss   sqlite3 %ss   ratio %s\n' $rows "$ours" "$theirs" "$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", a / b }')"
