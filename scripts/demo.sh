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
echo "== Generation demo: an old database, a new one of a newer structure, a project"
demo="$(cd "$(dirname "$0")" && pwd)/demo"
rm -f "$work/demo_old.fdb" "$work/demo_new.fdb"
mkdir -p "$work/scripts"
for f in old new; do
  sed "s|@WORK@|$work|g" "$demo/$f.sql" | isql-fb -q -b -user "$user" -password "$KLONAR_PASSWORD" >/dev/null
done
sed "s|@WORK@|$work|g" "$demo/project.sql" | isql-fb -q -b >/dev/null
# Script files are Windows-1251 on disk.
for f in before_copy after_copy; do
  iconv -f UTF-8 -t CP1251 "$demo/$f.sql" > "$work/scripts/$f.sql"
done

echo "== klonar-cli generate --project 1"
rc=0
"$cli" generate --list "$work/klonar.ini" --user "$user" --project 1 \
  --set cnSinhronizeScript=on --options-file "$work/klonar-options.ini" \
  > "$work/generate.log" || rc=$?
cat "$work/generate.log"
echo "== The run's counters (exit code $rc)"
tail -n 3 "$work/generate.log"
echo "== The new database after the run"
isql-fb -q -ch UTF8 "$work/demo_new.fdb" <<'SQL'
select ID, KINDID, NAME, PRICE, MADE, QTY from GOODS order by ID;
select KINDID, NAME, SORTNO from KINDS order by KINDID;
select CLIENTID, FIO from CLIENTS order by CLIENTID;
select count(*) as AUDIT_ROWS from AUDIT;
select * from PRICE_HISTORY;
SQL
[ "$rc" = 0 ] || [ "$rc" = 3 ]

echo "== Update files: klonar-cli export-updates --project 1 (the tables flagged \"Обн. данн.\")"
rm -rf "$work/updates"
isql-fb -q -b -user "$user" -password "$KLONAR_PASSWORD" "$work/klonar.fdb" >/dev/null <<SQL
UPDATE PROJECT SET NEWUPDATEDIRECTORY = '$work/updates' WHERE PROJECTID = 1;
COMMIT;
SQL
"$cli" export-updates --list "$work/klonar.ini" --user "$user" --project 1 \
  --options-file "$work/klonar-options.ini" > "$work/export-updates.log"
cat "$work/export-updates.log"
echo "== The table list file and the start of an update file (Windows-1251, shown as UTF-8)"
iconv -f CP1251 -t UTF-8 "$work/updates/NameTables.xml" | tr -d '\r'; echo
iconv -f CP1251 -t UTF-8 "$work/updates/Tables/KINDS.xml" | tr -d '\r' | head -n 12
echo "== klonar-cli import-updates --project 1 (triggers, indexes and foreign keys off around it)"
rc=0
"$cli" import-updates --list "$work/klonar.ini" --user "$user" --project 1 \
  --options-file "$work/klonar-options.ini" > "$work/import-updates.log" || rc=$?
grep -E "^(Удаление старых|Delete From|Восстановление|select \* from|Создание ограничения)" "$work/import-updates.log"
echo "== The import's counters (exit code $rc)"
tail -n 3 "$work/import-updates.log"
[ "$rc" = 0 ] || [ "$rc" = 3 ]
