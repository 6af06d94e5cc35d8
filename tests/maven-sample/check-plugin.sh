#!/usr/bin/env bash
# The Maven plugin, offline, on a copy of the sample project outside the
# checkout: tavrix:pack runs in the package phase and hands tavrix-pack the
# project's identity and the options given (a recording stand-in shows the
# command line and the staged package folder, with the project's runtime
# dependency in lib/); a failing tavrix-pack fails
# the build; the real tavrix-pack writes the setup program.
# Needs scripts/build (which runs scripts/build-maven).
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
repo="$root/build/maven/repo"
work=$(mktemp -d /tmp/tavrix-maven-XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $1"; [ -f "$work/out" ] && tail -40 "$work/out"; failed=1; }
ok() { echo "ok: $1"; }
[ -f "$repo/org/tavrix/tavrix-maven-plugin/1.0.0/tavrix-maven-plugin-1.0.0.jar" ] ||
  { echo "FAILED: the plugin is not in $repo: run scripts/build"; exit 1; }
cp -r "$root/tests/maven-sample" "$work/sample"
cd "$work/sample"
mvn_offline() { mvn -o -B -Dstyle.color=never -Dmaven.repo.local="$repo" "$@" >"$work/out" 2>&1; }

# a stand-in tavrix-pack: its arguments one a line, the staged folder's files
cat >"$work/record" <<'REC'
#!/bin/sh
for arg in "$@"; do printf '%s\n' "$arg"; done >"$RECORD_DIR/args"
for last in "$@"; do :; done
(cd "$last" && find . -type f | LC_ALL=C sort) >"$RECORD_DIR/files"
cp "$last/install.jar" "$RECORD_DIR/install.jar"
echo "recording tavrix-pack ran"
exit "${RECORD_EXIT:-0}"
REC
chmod +x "$work/record"
export RECORD_DIR="$work"
if mvn_offline -Dtavrix.pack="$work/record" -Dtavrix.arch=x64 -Dtavrix.runtime="$work/jre" \
     -Dtavrix.signCommand='sign {}' -Dtavrix.wingetManifest="$work/winget" -Dtavrix.wingetId=Acme.Sample \
     -Dtavrix.wingetUrl=https://downloads.acme.example/sample-setup.exe package; then
  ok "mvn -o package with the plugin"
else
  fail "mvn -o package with the plugin"
fi
grep -q "recording tavrix-pack ran" "$work/out" && ok "its output in the build's log" || fail "its output in the build's log"
expected="--arch
x64
--out
$work/sample/target/maven-sample-1.2.0-setup.exe
--runtime
$work/jre
--name
Maven Sample
--version
1.2.0
--publisher
Acme Tools
--copyright
Copyright 2027 Acme Tools
--sign-command
sign {}
--winget-manifest
$work/winget
--id
Acme.Sample
--url
https://downloads.acme.example/sample-setup.exe
--description
A sample application packed by tavrix:pack
$work/sample/target/tavrix/maven-sample"
if [ "$(cat "$work/args" 2>/dev/null)" = "$expected" ]; then ok "the command line mirrors the project"; else
  echo "FAILED: the command line"; diff <(echo "$expected") "$work/args"; failed=1; fi
[ "$(cat "$work/files" 2>/dev/null)" = "$(printf './install.jar\n./lib/commons-lang3-3.12.0.jar\n./qiv.control')" ] && ok "the staged package folder" ||
  { echo "FAILED: the staged package folder:"; cat "$work/files"; failed=1; }
cmp -s "$work/install.jar" target/maven-sample-1.2.0.jar && ok "install.jar is the project's jar" ||
  fail "install.jar is the project's jar"
unzip -p target/maven-sample-1.2.0.jar META-INF/MANIFEST.MF >"$work/manifest"
grep -q "^Main-Class: acme.sample.SampleApp" "$work/manifest" && grep -q "^Class-Path: lib/commons-lang3-3.12.0.jar" "$work/manifest" &&
  ok "the jar names its Main-Class and its dependency" || { echo "FAILED: the manifest"; cat "$work/manifest"; failed=1; }

if RECORD_EXIT=3 mvn_offline -Dtavrix.pack="$work/record" package; then
  fail "a failing tavrix-pack fails the build"
else
  grep -q "tavrix-pack ended with exit code 3" "$work/out" && ok "a failing tavrix-pack fails the build" ||
    fail "a failing tavrix-pack fails the build with its exit code"
fi

if mvn_offline -Dtavrix.pack="$root/dist/linux/tavrix-pack" package && [ -s target/maven-sample-1.2.0-setup.exe ]; then
  ok "the real tavrix-pack writes target/maven-sample-1.2.0-setup.exe"
else
  fail "the real tavrix-pack writes the setup program"
fi
[ $failed -eq 0 ] && echo "maven-plugin: passed" || echo "maven-plugin: FAILED"
exit $failed
