#!/bin/sh
# Runs tools/gtest-check on fake test programs and checks what it decides.
#   gtest_check_test.sh <source folder>
set -u
top=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# A fake program: prints its summary line and ends as the next word of its
# script file says (one word per run).
cat >"$tmp/fake" <<'FAKE'
#!/bin/sh
script=$1
how=$(head -n 1 "$script")
tail -n +2 "$script" >"$script.next"; mv "$script.next" "$script"
case $how in
    pass) echo "[  PASSED  ] 1 test." ;;
    fail) echo "[  FAILED  ] 1 test."; exit 1 ;;
    short) exit 0 ;;
    passkilled) echo "[  PASSED  ] 1 test."; kill -SEGV $$ ;;
    failkilled) echo "[  FAILED  ] 1 test."; kill -SEGV $$ ;;
esac
FAKE
chmod +x "$tmp/fake"
failures=0

check() {  # case name, expected status 0 or 1, the runs' endings...
    name=$1 want=$2
    shift 2
    printf '%s\n' "$@" >"$tmp/$name"
    sh "$top/tools/gtest-check" "$tmp/fake" "$tmp/$name" >/dev/null 2>&1
    got=$?
    [ "$got" -ne 0 ] && got=1
    if [ "$got" != "$want" ]; then
        echo "FAIL $name: status $got, expected $want"
        failures=$((failures + 1))
    fi
}
check passes 0 pass
check fails 1 fail
check ends_before_its_summary 1 short
check killed_after_passing_runs_again 0 passkilled pass
check killed_twice 1 passkilled passkilled
check killed_after_a_failure 1 failkilled pass

[ "$failures" = 0 ] && echo "gtest_check_test: all cases pass"
[ "$failures" = 0 ]
