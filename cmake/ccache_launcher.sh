#!/bin/sh
# Compiler launcher: runs the compile through ccache with settings that let
# every checkout share one cache, wherever it lives.
#
# Paths under the source folder are hashed relative to it. A precompiled
# header embeds absolute paths, so its bytes differ between checkouts even when
# its inputs are equal; after building one, this writes <pch>.sum, a digest of
# the contents it was built from (with the source folder's path removed), and
# ccache hashes that instead of the header's bytes.
#
# Usage: ccache_launcher.sh <source dir> <ccache> <compiler> <args…>
basedir="$1"; ccache="$2"; shift 2
export CCACHE_BASEDIR="$basedir"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_PCH_EXTSUM=1
# On a miss, the compiler's own dependency list (-MD, which every compile
# here writes for ninja) says which headers a result depends on, rather than
# a run of the preprocessor first: a build from an empty cache takes about 3 %
# less CPU. Entries made either way are found either way.
export CCACHE_DEPEND=1
# The normal and the sanitizer build of the whole tree together outgrow
# ccache's default 5 GB: past it the cache evicts and a warm run is not.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-12G}"

# CMake names the header a precompiled header is made from after -Xclang,
# with its absolute path, which ccache leaves alone (it rewrites only the
# options it knows to take a path): such a path under the source folder is
# made relative to the compile's working folder (the build folder), or every
# checkout would compile its precompiled headers again.
# (The digest below is taken over the arguments as given, so it stays the
# same as before this rewrite.)
given="$*"
n=$#; prev=""
for arg in "$@"; do
  if [ "$prev" = "-Xclang" ] && [ "${arg#"$basedir"/}" != "$arg" ]; then
    set -- "$@" "$(realpath -m --relative-to="$PWD" "$arg")"
  else
    set -- "$@" "$arg"
  fi
  prev="$arg"
done
shift "$n"

# A unity batch (CMake's Unity/unity_<n>_<lang>.<ext>) names its sources by
# absolute paths, which ccache hashes as they are: a batch is compiled from a
# copy beside it that names them relative to itself, so another checkout
# (with its build folder at the same place in it) hits the same entries.
n=$#
for arg in "$@"; do
  case "$arg" in
    "$basedir"/*/Unity/unity_*_c*.c*)
      rel="${arg%.*}.rel.${arg##*.}"
      up="$(realpath -m --relative-to="$(dirname "$arg")" "$basedir")"
      sed "s#^\#include \"$basedir/#\#include \"$up/#" "$arg" >"$rel.tmp"
      if cmp -s "$rel.tmp" "$rel"; then rm -f "$rel.tmp"; else mv -f "$rel.tmp" "$rel"; fi
      set -- "$@" "$rel"
      ;;
    *) set -- "$@" "$arg" ;;
  esac
done
shift "$n"

out=""; dep=""; prev=""
for arg in "$@"; do
  case "$prev" in
    -o) out="$arg" ;;
    -MF) dep="$arg" ;;
  esac
  prev="$arg"
done

# A precompiled header is always built here, never taken from the cache: it
# names the absolute path of the header it was made from, and clang refuses
# one made in another checkout whose path does not exist here ("malformed or
# corrupted AST file"). The few headers cost seconds; the objects built on
# them still come from the cache, hashed by the digest below.
case "$out" in
  *.pch|*.gch)
    rm -f "$out.sum"
    # With the checkout's paths relative to the build folder, as ccache runs
    # every other compile: the header's dependency list, and so its digest,
    # is then the same in every checkout and the same as when it came
    # through ccache (the objects a cache already holds still match).
    n=$#
    for arg in "$@"; do
      case "$arg" in
        "$basedir"/*) set -- "$@" "$(realpath -m --relative-to="$PWD" "$arg")" ;;
        -I"$basedir"/*) set -- "$@" "-I$(realpath -m --relative-to="$PWD" "${arg#-I}")" ;;
        *) set -- "$@" "$arg" ;;
      esac
    done
    shift "$n"
    "$@" || exit $?
    ;;
  *) "$ccache" "$@" || exit $? ;;
esac

case "$out" in
  *.pch|*.gch)
    if [ -n "$dep" ] && [ -f "$dep" ]; then
      # The dependency file lists every header the PCH read.
      sed -e 's/^[^:]*://' -e 's/\\$//' "$dep" | tr ' ' '\n' | sed '/^$/d' | sort -u |
        while read -r f; do
          [ -f "$f" ] && { printf '%s\n' "${f#"$basedir"}"; sed "s#$basedir##g" "$f"; }
        done | { cat; printf '%s\n' "$given" | sed "s#$basedir##g"; } | sha256sum | cut -d' ' -f1 > "$out.sum"
    fi
    ;;
esac
