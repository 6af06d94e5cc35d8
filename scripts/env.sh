# Shared settings of the build and test scripts: sourced, not run.
TAVRIX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export TAVRIX_ROOT
export WINEDEBUG=-all
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEPREFIX="${TAVRIX_WINEPREFIX:-$TAVRIX_ROOT/build/x64/wineprefix}"
# Debian's Wine 8.0 (64-bit programs only); the x86 lane points these at a
# new-WoW64 Wine through TAVRIX_WINE and TAVRIX_WINESERVER.
export WINE64="${TAVRIX_WINE:-/usr/lib/wine/wine64}"
export WINESERVER="${TAVRIX_WINESERVER:-/usr/lib/wine/wineserver}"

tavrix_need_packages() {
  # Debian packages the build, the tests and the demo need; installed when missing.
  local wanted=(cmake ninja-build g++-mingw-w64-i686-win32 g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
                binutils-mingw-w64-i686 binutils-mingw-w64-x86-64 wine wine64 xvfb x11-apps
                imagemagick googletest openjdk-17-jdk-headless jasmin-sable clang libclang-rt-14-dev nsis
                osslsigncode openssl softhsm2 libengine-pkcs11-openssl libzip-dev ccache "$@")
  local missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
}

# Creates the private prefix on first use.
tavrix_wine_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    echo "creating Wine prefix $WINEPREFIX"
    "$WINE64" wineboot -i >/dev/null 2>&1 || true
    "$WINESERVER" -w
  fi
}

# Finds a Wine in new-WoW64 mode, which runs the shipped 32-bit programs:
# the folder named by TAVRIX_WINE_WOW64 (with bin/wine and bin/wineserver),
# else the prebuilt archive shared/wine-wow64/wine-wow64.tar.xz beside the
# clone (or beside the main checkout of a git worktree), unpacked once into
# build/x86lane/wine and unpacked again only when the archive changes.
# Sets TAVRIX_WOW64_DIR, or TAVRIX_WOW64_MISSING (the reason) and returns 1.
tavrix_wow64_wine() {
  TAVRIX_WOW64_DIR=""
  TAVRIX_WOW64_MISSING=""
  if [ -n "${TAVRIX_WINE_WOW64:-}" ]; then
    if [ -x "$TAVRIX_WINE_WOW64/bin/wine" ] && [ -x "$TAVRIX_WINE_WOW64/bin/wineserver" ]; then
      TAVRIX_WOW64_DIR=$(cd "$TAVRIX_WINE_WOW64" && pwd)
      return 0
    fi
    TAVRIX_WOW64_MISSING="TAVRIX_WINE_WOW64=$TAVRIX_WINE_WOW64 holds no bin/wine and bin/wineserver"
    return 1
  fi
  local candidates=("$TAVRIX_ROOT/../shared/wine-wow64/wine-wow64.tar.xz")
  local common
  common=$(git -C "$TAVRIX_ROOT" rev-parse --path-format=absolute --git-common-dir 2>/dev/null) &&
    candidates+=("$(dirname "$(dirname "$common")")/shared/wine-wow64/wine-wow64.tar.xz")
  local archive=""
  for candidate in "${candidates[@]}"; do
    [ -f "$candidate" ] && { archive=$candidate; break; }
  done
  if [ -z "$archive" ]; then
    TAVRIX_WOW64_MISSING="no new-WoW64 Wine: set TAVRIX_WINE_WOW64 to one, or put shared/wine-wow64/wine-wow64.tar.xz beside the clone"
    return 1
  fi
  local cache="$TAVRIX_ROOT/build/x86lane"
  local sum
  sum=$(sha256sum "$archive" | cut -d' ' -f1)
  if [ "$(cat "$cache/wine.sha256" 2>/dev/null)" != "$sum" ] || [ ! -x "$cache/wine/bin/wine" ]; then
    echo "unpacking $archive into $cache/wine"
    # another Wine means another prefix
    rm -rf "$cache/wine" "$cache/wine.sha256" "$cache/wine.tmp" "$cache/wineprefix"
    mkdir -p "$cache/wine.tmp"
    if ! tar -xJf "$archive" -C "$cache/wine.tmp" || [ ! -x "$cache/wine.tmp/wine-wow64/bin/wine" ]; then
      rm -rf "$cache/wine.tmp"
      TAVRIX_WOW64_MISSING="cannot unpack $archive"
      return 1
    fi
    mv "$cache/wine.tmp/wine-wow64" "$cache/wine" && rm -rf "$cache/wine.tmp"
    echo "$sum" > "$cache/wine.sha256"
  fi
  TAVRIX_WOW64_DIR="$cache/wine"
}

# Can this machine run 32-bit code at all? Wine's own 32-bit cmd.exe must
# end with 7 under the new-WoW64 Wine in $WINE64 (its prefix made): a kernel
# or hypervisor that refuses the CPU's 32-bit code segment kills every
# 32-bit program at its first instruction. Sets TAVRIX_WOW64_MISSING when not.
tavrix_wow64_probe() {
  local probe
  probe=$(exec 2>/dev/null; "$WINE64" "$TAVRIX_WOW64_DIR/lib/wine/i386-windows/cmd.exe" /c exit 7 </dev/null >/dev/null; echo $?)
  [ "$probe" = 7 ] && return 0
  TAVRIX_WOW64_MISSING="this machine runs no 32-bit code in a 64-bit process: Wine's 32-bit cmd.exe ended with $probe, not 7 (see docs/development.md, x86 lane)"
  return 1
}

# A Windows path (Z:\...) for a Linux path.
tavrix_windows_path() {
  local path
  path=$(cd "$1" && pwd)
  echo "Z:${path//\//\\}"
}

# The Wine that runs the shipped 32-bit programs on this host, for the demo
# and the benchmarks (scripts/test-x86 makes the same choice for its tests):
# a new-WoW64 Wine where this machine runs 32-bit code (tavrix_wow64_wine,
# its prefix <folder>/wineprefix), else Debian's i386 Wine of
# ../shared/x86-emu (a 32-bit prefix <folder>/prefix32, 32-bit programs
# only). Exports TAVRIX_WINE, TAVRIX_WINESERVER, TAVRIX_WINEPREFIX, sources
# this file again and sets TAVRIX_X86_KIND to the Wine it took: "new-WoW64",
# "native i386" or "emulated i386" (tavrix_i386_kind); without any it returns
# 1 with the reasons in TAVRIX_X86_MISSING.
tavrix_x86_wine() {
  local folder=$1 why="" probe shared exports emu candidate common
  TAVRIX_X86_KIND=""
  TAVRIX_X86_MISSING=""
  mkdir -p "$folder"
  if tavrix_cpu32 "$folder" && tavrix_wow64_wine; then
    export TAVRIX_WINE="$TAVRIX_WOW64_DIR/bin/wine" TAVRIX_WINESERVER="$TAVRIX_WOW64_DIR/bin/wineserver"
    export TAVRIX_WINEPREFIX="$folder/wineprefix"
    source "$TAVRIX_ROOT/scripts/env.sh"
    tavrix_wine_prefix
    if tavrix_wow64_probe; then
      TAVRIX_X86_KIND="new-WoW64"
      return 0
    fi
    "$WINESERVER" -k >/dev/null 2>&1
  fi
  why="${TAVRIX_WOW64_MISSING:-this machine runs no 32-bit code in a 64-bit process (tools/cpu32probe)}"
  shared=""
  for candidate in "$TAVRIX_ROOT/../shared" \
    "$(common=$(git -C "$TAVRIX_ROOT" rev-parse --path-format=absolute --git-common-dir 2>/dev/null) &&
       dirname "$(dirname "$common")")/shared"; do
    [ -f "$candidate/x86-emu/setup.sh" ] && { shared=$(cd "$candidate" && pwd); break; }
  done
  if [ -z "$shared" ]; then
    TAVRIX_X86_MISSING="$why; no ../shared/x86-emu/setup.sh beside the clone"
    return 1
  fi
  emu=${TAVRIX_X86EMU_DIR:-/opt/x86emu}
  mkdir -p "$(dirname "$emu")"
  if ! exports=$(flock "${emu%/}.lock" env X86EMU_DIR="$emu" X86EMU_PREFIX="$folder/prefix32" \
                   "$shared/x86-emu/setup.sh" --env 2>"$folder/x86emu-setup.log"); then
    TAVRIX_X86_MISSING="$why; $shared/x86-emu/setup.sh failed: $(tail -n 1 "$folder/x86emu-setup.log")"
    return 1
  fi
  eval "$exports"
  export TAVRIX_WINE="$WINE" TAVRIX_WINESERVER="$WINESERVER" TAVRIX_WINEPREFIX="$folder/prefix32"
  source "$TAVRIX_ROOT/scripts/env.sh"
  tavrix_wine_prefix
  probe=$(exec 2>/dev/null; "$WINESERVER" -p >/dev/null 2>&1 </dev/null; "$WINE64" cmd /c exit 7 </dev/null >/dev/null; echo $?)
  if [ "$probe" != 7 ]; then
    TAVRIX_X86_MISSING="$why; the $(tavrix_i386_kind "$exports") Wine's cmd.exe ended with $probe, not 7"
    return 1
  fi
  TAVRIX_X86_KIND=$(tavrix_i386_kind "$exports")
}

# How Debian's i386 Wine of ../shared/x86-emu runs here, from the exports its
# setup.sh printed (the one argument): "native i386" where the kernel runs
# i386 programs itself and no qemu is used (the exports then put the private
# tree's native-libs on LD_LIBRARY_PATH), else "emulated i386" (qemu-user).
tavrix_i386_kind() {
  if grep -q 'LD_LIBRARY_PATH=.*/native-libs' <<<"$1"; then
    echo "native i386"
  else
    echo "emulated i386"
  fi
}

# Does this machine run 32-bit code inside a 64-bit process (tools/cpu32probe,
# compiled into folder)? Yes when no compiler is there to ask.
tavrix_cpu32() {
  local compiler probe="$1/cpu32probe" status
  compiler=$(command -v cc || command -v clang) || return 0
  if [ ! -x "$probe" ] || [ "$TAVRIX_ROOT/tools/cpu32probe/cpu32probe.c" -nt "$probe" ]; then
    "$compiler" -static -no-pie -O0 -o "$probe" "$TAVRIX_ROOT/tools/cpu32probe/cpu32probe.c" 2>/dev/null || return 0
  fi
  status=$(exec 2>/dev/null; "$probe"; echo $?)
  [ "$status" = 0 ]
}
