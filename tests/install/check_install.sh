#!/usr/bin/env bash
# check_install.sh BUILD REPLAY VERSION
# Installs the build into a temporary prefix (with a space and a '$' in its
# path, which the desktop entry must quote) and checks what was installed.
set -euo pipefail
build=$1 replay=$2 version=$3
id=org.morvith.morvith
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root="$tmp/install root \$1"
prefix="$root/usr"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "cmake --install"; }

for f in bin/morvith bin/morvith-tool \
         share/morvith/demo/bin/ql5_arc.dat share/morvith/demo/bin/ql5_scr.dat \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg \
         share/icons/hicolor/{32x32,48x48,64x64,128x128,256x256}/apps/$id.png \
         share/man/man6/morvith.6.gz share/man/man1/morvith-tool.1.gz; do
  [ -s "$prefix/$f" ] || fail "not installed: $f"
done

desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
"${DESKTOP_FILE_VALIDATE:-desktop-file-validate}" "$desktop" || fail "desktop-file-validate"
"${APPSTREAMCLI:-appstreamcli}" validate --no-net "$metainfo" || fail "appstreamcli validate"
"${APPSTREAMCLI:-appstreamcli}" validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
grep -qx "Categories=Game;AdventureGame;" "$desktop" || fail "desktop entry categories"
grep -qx "Icon=$id" "$desktop" || fail "desktop entry icon"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo launchable"

# The versions agree: the programs' and the newest release in the metainfo.
[ "$("$prefix/bin/morvith" --version)" = "morvith $version" ] || fail "morvith --version"
[ "$("$prefix/bin/morvith-tool" --version)" = "morvith-tool $version" ] || fail "morvith-tool --version"
newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "the metainfo's newest release is $newest, the program's version $version"

# Every option of --help is in the man page.
for program in morvith:6 morvith-tool:1; do
  name=${program%:*} section=${program#*:}
  page=$(zcat "$prefix/share/man/man$section/$name.$section.gz" | sed 's/\\-/-/g')
  for option in $("$prefix/bin/$name" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "$option" <<<"$page" || fail "$name.$section lacks $option"
  done
done

# The desktop entry's command line, split as a desktop does: the string
# escapes first, then the quoting; %f becomes the given folder or nothing.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
desktop_command() {  # desktop_command [FOLDER] -> fills the array `cmd`
  local s="" c i quoted=0 have=0 arg=""
  for ((i = 0; i < ${#exec_line}; i++)); do
    c=${exec_line:i:1}
    if [ "$c" = '\' ]; then
      i=$((i + 1)); c=${exec_line:i:1}
      case $c in s) c=' ' ;; n) c=$'\n' ;; t) c=$'\t' ;; r) c=$'\r' ;; esac
    fi
    s+=$c
  done
  cmd=()
  for ((i = 0; i < ${#s}; i++)); do
    c=${s:i:1}
    if ((quoted)); then
      if [ "$c" = '\' ]; then i=$((i + 1)); arg+=${s:i:1}
      elif [ "$c" = '"' ]; then quoted=0
      else arg+=$c; fi
    elif [ "$c" = '"' ]; then quoted=1 have=1
    elif [ "$c" = ' ' ]; then
      if ((have)); then cmd+=("$arg"); fi
      arg="" have=0
    else arg+=$c have=1; fi
  done
  if ((have)); then cmd+=("$arg"); fi
  local out=() a
  for a in "${cmd[@]}"; do
    case $a in
      %f) if [ $# -gt 0 ]; then out+=("$1"); fi ;;
      %%) out+=("%") ;;
      *) out+=("${a//%%/%}") ;;
    esac
  done
  cmd=("${out[@]}")
}

desktop_command
[ "${cmd[0]}" = "$prefix/bin/morvith" ] || fail "the desktop entry runs '${cmd[0]}'"
# Started with no folder, the entry plays the installed demo to its end.
mkdir "$tmp/shots"
status=0
QT_QPA_PLATFORM=offscreen "${cmd[@]}" --headless --replay "$replay" --trace "$tmp/trace.jsonl" \
  --shots "$tmp/shots" >"$tmp/run.log" 2>&1 || status=$?
[ "$status" = 0 ] || { cat "$tmp/run.log"; fail "the installed demo ended with status $status"; }
grep -q '"ev":"exit","status":0' "$tmp/trace.jsonl" || fail "no normal end in the trace"
grep -q '――おしまい――' "$tmp/trace.jsonl" || fail "the demo did not reach its last message"
grep -q '"ev":"replay-end"' "$tmp/trace.jsonl" && fail "the replay ran out before the story ended"
[ -s "$tmp/shots/greeting.png" ] || fail "no screenshot"

# Given a folder, the entry opens that folder instead of the demo.
desktop_command "$tmp/no such game"
status=0
QT_QPA_PLATFORM=offscreen "${cmd[@]}" --headless >"$tmp/run.log" 2>&1 || status=$?
[ "$status" = 2 ] && grep -qF "cannot open the game folder '$tmp/no such game'" "$tmp/run.log" \
  || { cat "$tmp/run.log"; fail "the folder given to the desktop entry was not opened (status $status)"; }
echo "installed and checked under $prefix"
