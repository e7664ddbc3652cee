#!/usr/bin/env bash
# The main job on embedded databases in a work folder: the demo metadata database and
# what it holds.
set -euo pipefail
bin=$(cd "${1:-build/bin}" && pwd)
work=${2:-demo-work}
mkdir -p "$work"
work=$(cd "$work" && pwd)
cli="$bin/klonar-cli"
export KLONAR_PASSWORD=${KLONAR_PASSWORD:-masterkey}
user=SYSDBA

echo "== Demo work folder: $work"
rm -f "$work/klonar.fdb" "$work/klonar_ini.fdb"
"$cli" init-metadata "$work/klonar.fdb" --user "$user"
"$cli" init-settings "$work/klonar_ini.fdb" --user "$user"
# The database list beside the demo: one default entry (Windows-1251, CR LF).
printf 'Демо|%s|Да|%s||%s|||||||\r\n' "$work/klonar.fdb" "$work" "$work/klonar_ini.fdb" \
  | iconv -f UTF-8 -t CP1251 > "$work/klonar.ini"

echo "== The demo metadata database"
"$cli" show-metadata --list "$work/klonar.ini" --user "$user"

echo "== Login to the list file's default entry (the login of \"Готово\" without a dialog)"
"$cli" login --list "$work/klonar.ini" --user "$user"
