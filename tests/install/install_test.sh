#!/usr/bin/env bash
# install_test.sh BUILD WORK
#
# Installs the build with `cmake --install` into a DESTDIR under WORK, as the Debian package
# does (prefix /usr), checks what the desktop reads with its own validators, and starts the
# installed kovrantctl and kovrant from there with a home of their own, so that a file the
# install forgets (skins, icons, guide, autostart template) fails here rather than on a
# user's machine. The language tables are compiled into the programs.
#
# Still to come: once the monitor's library is built, this test also checks that the
# installed kovrant loads libQirEc.so.1, found relative to the executable.
set -euo pipefail

build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
root=$work/root
usr=$root/usr
data=$usr/share/kovrant/

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

DESTDIR=$root cmake --install "$build" --prefix /usr >"$work/install.log"

# The udev rule goes where udev reads the distribution's rules; a local prefix's to /etc.
[ -f "$root/lib/udev/rules.d/70-kovrant.rules" ] || fail "no udev rule in /lib/udev/rules.d"
DESTDIR=$work/local cmake --install "$build" --prefix /opt/kovrant >"$work/install-local.log"
[ -f "$work/local/etc/udev/rules.d/70-kovrant.rules" ] || fail "no udev rule in /etc/udev/rules.d"

# What the desktop reads.
desktop=$usr/share/applications/org.kovrant.Kovrant.desktop
autostart=$data/kovrant-autostart.desktop
desktop-file-validate "$desktop" "$autostart" || fail "desktop-file-validate"
appstreamcli validate --no-net "$usr/share/metainfo/org.kovrant.Kovrant.metainfo.xml" ||
    fail "appstreamcli validate"
for size in 16 22 24 32 48 64 128 256; do
    [ -s "$usr/share/icons/hicolor/${size}x$size/apps/kovrant.png" ] || fail "no ${size}px icon"
done
grep -q '<svg' "$usr/share/icons/hicolor/scalable/apps/kovrant.svg" || fail "no scalable icon"
for file in guide/index.html Icon.ico IconUnplug.ico skins/skin_main.ini; do
    [ -s "$data$file" ] || fail "no $file in the data folder"
done

# The manual pages name every option and command word the programs' --help names.
"$usr/bin/kovrantctl" --help >"$work/kovrantctl.help"
"$usr/bin/kovrant" --help >"$work/kovrant.help"
for program in kovrant kovrantctl; do
    page=$(gzip -dcf "$usr/share/man/man1/$program.1"* | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g')
    words=$(grep -oE -- '--[a-z][a-z-]*|^  [A-Za-z]+( [a-z]+)?|RV[0-9]+(-[0-9])?' "$work/$program.help" |
        sed -e 's/^  //' -e 's/^MODEL //' | tr ' ' '\n' | sort -u)
    for word in $words; do
        grep -qF -- "$word" <<<"$page" || fail "man page of $program lacks '$word' of its --help"
    done
done

# The shell completion offers the models the installed kovrantctl knows.
completions=$(PATH=$usr/bin:$PATH bash -c '
    source "$1"
    COMP_WORDS=(kovrantctl "") COMP_CWORD=1
    _kovrantctl
    echo "${COMPREPLY[*]}"' - "$usr/share/bash-completion/completions/kovrantctl")
for word in devices monitor macros RV31 RV97 --simulate; do
    [[ " $completions " == *" $word "* ]] || fail "completion lacks $word: $completions"
done

# The installed programs, with a home of their own and nothing of the build tree.
home=$work/home
mkdir -p "$home" "$work/sim"
mkdir -m 700 "$work/run"
platform=offscreen
[ -n "${DISPLAY:-}" ] && platform=xcb
run() {
    env -u KOVRANT_SKIN_DIR -u KOVRANT_CONFIG_DIR HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        XDG_DATA_HOME="$home/.local/share" XDG_STATE_HOME="$home/.local/state" \
        XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$work/run" \
        QT_QPA_PLATFORM=$platform \
        QT_LOGGING_RULES="kovrant.shell.info=true" "$@"
}
# Exactly the words an entry passes, the installed program in its place.
for entry in "$desktop" "$autostart"; do
    grep -q '^Exec=kovrant\( \|$\)' "$entry" || fail "$entry does not start kovrant"
done
exec_words() {
    sed -n 's/^Exec=kovrant *//p' "$1"
}

run "$usr/bin/kovrantctl" --simulate all --sim-state "$work/sim" devices >"$work/devices.out" ||
    fail "kovrantctl devices: $(cat "$work/devices.out")"
grep -q RV31 "$work/devices.out" || fail "kovrantctl devices listed no RV31"

# Started as the autostart entry starts it ("Hide", ignored without a tray).
# shellcheck disable=SC2046
run "$usr/bin/kovrant" $(exec_words "$autostart") --simulate all --sim-state "$work/sim" \
    >"$work/kovrant.log" 2>&1 &
kovrant=$!
for _ in $(seq 300); do
    grep -q "kovrant.shell: started" "$work/kovrant.log" && break
    kill -0 "$kovrant" 2>/dev/null || fail "kovrant ended at start: $(cat "$work/kovrant.log")"
    sleep 0.1
done
grep -q "kovrant.shell: started" "$work/kovrant.log" || fail "kovrant did not start"
grep -qF "kovrant.shell: data folder \"$data\"" "$work/kovrant.log" ||
    fail "kovrant looks for its data elsewhere: $(grep 'data folder' "$work/kovrant.log")"
[ -S "$work/run/kovrant/instance.sock" ] || fail "kovrant has no instance socket"

# Started again as the menu entry starts it: hands over to the running instance.
# shellcheck disable=SC2046
run timeout 30 "$usr/bin/kovrant" $(exec_words "$desktop") >"$work/second.log" 2>&1 ||
    fail "kovrant from the desktop entry did not hand over: $(cat "$work/second.log")"
kill -0 "$kovrant" 2>/dev/null || fail "kovrant ended when started again"

run timeout 30 "$usr/bin/kovrant" Destroy >"$work/destroy.log" 2>&1 ||
    fail "kovrant Destroy: $(cat "$work/destroy.log")"
wait "$kovrant" || fail "kovrant ended with $?: $(cat "$work/kovrant.log")"
echo "installed kovrant and kovrantctl ran from $usr"
