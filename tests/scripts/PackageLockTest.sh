#!/bin/bash
# The scripts install what is missing with apt-get while another program (an unattended
# upgrade, a second script) may hold the package manager's lock. A stand-in apt-get behaves as
# the real one does: without a lock timeout it fails at once on a held lock, with one it waits.
# The scripts must wait, on every apt-get call, and then install.
set -u
source_dir=$1
work=$(mktemp -d)
trap 'kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
mkdir "$work/bin"
lock="$work/lock"
cat >"$work/bin/id" <<'STUB'
#!/bin/sh
echo 0
STUB
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
exit 1
STUB
cat >"$work/bin/apt-get" <<STUB
#!/bin/bash
timeout=0
while [ \$# -gt 0 ]; do
    [ "\$1" = -o ] && case "\$2" in DPkg::Lock::Timeout=*) timeout=\${2#*=} ;; esac
    shift
done
if ! flock -w "\$timeout" "$lock" true; then
    echo "E: Could not get lock $lock" >&2
    exit 100
fi
echo called >>"$work/calls"
STUB
chmod +x "$work/bin/"*

flock "$lock" sleep 2 &
holder=$!
sleep 0.3
PATH="$work/bin:$PATH" bash -c ". '$source_dir/scripts/lib/packages.sh'; require_packages some-package" \
    >"$work/out" 2>&1
status=$?
cat "$work/out"
if [ "$status" -ne 0 ]; then
    echo "FAIL: require_packages did not wait for the held lock (status $status)"
    exit 1
fi
calls=$(wc -l <"$work/calls" 2>/dev/null || echo 0)
if [ "$calls" -ne 2 ]; then
    echo "FAIL: expected apt-get update and install once the lock was free, saw $calls calls"
    exit 1
fi
echo "require_packages waited for the lock and installed"
