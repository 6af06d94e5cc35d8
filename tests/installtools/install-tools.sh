#!/usr/bin/env bash
# scripts/install into a temporary prefix, then the docs' commands as a user
# types them, from a folder outside the checkout, with PATH set to the
# prefix's bin and the system's own folders alone: qivcheck --help, qivcheck
# and tavrix-pack on a tiny package of an executable jar (-jar, no class
# line), try-setup --help; and tavrix-pack takes its added parts from the
# prefix, not from the build.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d /tmp/tavrix-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0
check() { # check <what> <command...>: the command must succeed
  local what=$1; shift
  if "$@" >"$work/out" 2>&1; then echo "ok: $what"; else echo "FAILED: $what"; cat "$work/out"; failed=1; fi
}

prefix="$work/prefix"
check "scripts/install $prefix" "$root/scripts/install" "$prefix"
for tool in tavrix-pack qivcheck try-setup; do
  check "$tool in PREFIX/bin" test -x "$prefix/bin/$tool"
done

mkdir -p "$work/author/my-app"
cp "$root/dist/java/install.jar" "$work/author/my-app/install.jar"
printf 'jvmMinVersion=1.8\r\njvmClasspathSwitch=-jar\r\nloaderClasspath=install.jar\r\n' >"$work/author/my-app/qiv.control"
cd "$work/author"
export PATH="$prefix/bin:/usr/bin:/bin"
check "the shell finds qivcheck in the prefix" test "$(command -v qivcheck)" = "$prefix/bin/qivcheck"
check "qivcheck --help" qivcheck --help
check "qivcheck my-app (ready: exit 0)" qivcheck my-app
grep -q "started by          -jar" "$work/out" || { echo "FAILED: qivcheck names the -jar start"; cat "$work/out"; failed=1; }
check "tavrix-pack my-app" tavrix-pack my-app
check "my-app-setup.exe written beside the folder" test -s "$work/author/my-app-setup.exe"
check "try-setup --help" try-setup --help
# the added parts come from the prefix: each one taken away there is missed
refused() { # refused <what> <text the error must hold>
  if tavrix-pack --out "$work/author/refused-setup.exe" my-app >"$work/out" 2>&1; then
    echo "FAILED: tavrix-pack packed without the prefix's $1"; failed=1
  elif grep -qF "$2" "$work/out"; then
    echo "ok: without the prefix's $1 tavrix-pack stops"
  else
    echo "FAILED: the missing $1 is not named in the prefix"; cat "$work/out"; failed=1
  fi
}
rm "$prefix/lib/tavrix/java/TestJvm.class"
refused java/TestJvm.class "$prefix/lib/tavrix/java/TestJvm.class is missing"
rm "$prefix/lib/tavrix/x86/installer.exe"
refused x86/installer.exe "$prefix/lib/tavrix/x86"
[ $failed -eq 0 ] && echo "install-tools: passed" || echo "install-tools: FAILED"
exit $failed
