#!/usr/bin/env bash
# The Debian package of this build as a user's machine sees it: built into a scratch folder,
# its files listed, checked by lintian, unpacked and its programs run from there with their
# data folder in the scratch folder; the desktop entry and the metainfo validated.
# Usage: package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# The file's last byte is a line feed.
ends_in_newline() { [ "$(tail -c 1 "$1" | od -An -tx1 | tr -d ' ')" = 0a ]; }

echo "== cpack"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack failed"; }
deb=$scratch/out/klonar_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb"

echo "== dpkg-deb --contents"
dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | grep -v '^$' >"$scratch/files"
for f in /usr/bin/klonar /usr/bin/klonar-cli /usr/lib/klonar/setup \
  /usr/share/applications/org.klonar.Klonar.desktop \
  /usr/share/metainfo/org.klonar.Klonar.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/klonar.svg \
  /usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/klonar.png \
  /usr/share/man/man1/{klonar,klonar-cli,klonar-setup}.1.gz \
  /usr/share/bash-completion/completions/klonar-cli \
  /usr/share/doc/klonar/copyright /usr/share/doc/klonar/changelog.gz; do
  grep -qx "$f" "$scratch/files" || fail "$f is not in the package"
done
outside=$(grep -v '^/usr\(/\|$\)' "$scratch/files" || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
! grep -qx /usr/bin/setup "$scratch/files" || fail "a program named setup on the PATH"
depends=$(dpkg-deb -f "$deb" Depends)
for d in firebird3.0-server-core qt6-qpa-plugins libfbclient2 libqt6widgets6 libc6; do
  [[ $depends == *"$d"* ]] || fail "Depends lacks $d: $depends"
done

echo "== lintian"
lintian --fail-on error "$deb" >"$scratch/lintian.log" 2>&1 || { cat "$scratch/lintian.log"; fail "lintian"; }
! grep -q '^E:' "$scratch/lintian.log" || { cat "$scratch/lintian.log"; fail "lintian errors"; }

echo "== unpacked and run"
root=$scratch/root
dpkg-deb -x "$deb" "$root"
cli=$root/usr/bin/klonar-cli
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
for p in "$cli" "$root/usr/bin/klonar" "$root/usr/lib/klonar/setup"; do
  "${nodisplay[@]}" "$p" --help >"$scratch/help" || fail "$p --help failed"
  ends_in_newline "$scratch/help" || fail "$p --help does not end in a newline"
  "${nodisplay[@]}" "$p" --version >"$scratch/version" || fail "$p --version failed"
  grep -qx "$(basename "$p") (Klonar) $version" "$scratch/version" || fail "$p --version: $(cat "$scratch/version")"
done

home=$scratch/home
KLONAR_HOME=$home "$cli" --version | grep -qx "Data folder: $home (KLONAR_HOME)" || fail "--version"
# A first command makes the data folder and finds no list there yet.
rc=0
KLONAR_HOME=$home "$cli" show-metadata --user SYSDBA 2>"$scratch/err" || rc=$?
[ "$rc" = 1 ] && [ -d "$home" ] || fail "show-metadata without a list: exit $rc, $(cat "$scratch/err")"
KLONAR_HOME=$home "$cli" init-metadata "$home/klonar.fdb" --user SYSDBA >/dev/null
printf 'Scratch|%s|Да|||||||||||\r\n' "$home/klonar.fdb" | iconv -f UTF-8 -t CP1251 >"$home/klonar.ini"
KLONAR_HOME=$home "$cli" show-metadata --user SYSDBA >"$scratch/show"
grep -qx "Metadata database: $home/klonar.fdb" "$scratch/show" || fail "show-metadata: $(cat "$scratch/show")"
grep -q '^PROJECT (0 rows): PROJECTID INTEGER NOT NULL' "$scratch/show" || fail "no PROJECT table"

# Installed, the programs' folder is not theirs to write: the per-user folder holds the files.
if [ "$(id -u)" != 0 ]; then
  chmod a-w "$root/usr/bin"
  xdg=$scratch/xdg
  env -u KLONAR_HOME XDG_DATA_HOME="$xdg" "$cli" --version |
    grep -qx "Data folder: $xdg/klonar (per-user folder)" || fail "per-user folder"
  env -u KLONAR_HOME XDG_DATA_HOME="$xdg" "$cli" login --user SYSDBA >/dev/null 2>&1 || true
  [ -d "$xdg/klonar" ] || fail "the per-user folder was not made"
else
  echo "(root may write any folder: the per-user case is checked by the DataFolder tests)"
fi

echo "== desktop entry, metainfo, manual pages, completion"
desktop-file-validate "$root/usr/share/applications/org.klonar.Klonar.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.klonar.Klonar.metainfo.xml" >/dev/null ||
  { appstreamcli validate --no-net "$root/usr/share/metainfo/org.klonar.Klonar.metainfo.xml"; fail "metainfo"; }
for page in klonar klonar-cli klonar-setup; do
  zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH ${page^^} \"1\"" || fail "$page.1"
done
zcat "$root/usr/share/man/man1/klonar-cli.1.gz" | grep -q 'Options of build.installer' ||
  fail "klonar-cli.1 lacks the commands' options"
bash -c "source '$root/usr/share/bash-completion/completions/klonar-cli' && complete -p klonar-cli" |
  grep -q _klonar_cli || fail "completion"
echo "== the package is sound"
