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
# What the designer's first start sets up on "Да": the embedded metadata database, the
# settings store and the database list's default entry, here in the work folder.
rm -f "$work/klonar.fdb" "$work/klonar_ini.fdb" "$work/klonar.ini"
"$cli" init --home "$work" --user "$user"

echo "== The demo metadata database"
"$cli" show-metadata --list "$work/klonar.ini" --user "$user"

echo "== Login to the list file's default entry (the login of \"Готово\" without a dialog)"
"$cli" login --list "$work/klonar.ini" --user "$user"
echo "== Generation demo: the sample project of the designer's \"Пример проекта\": an old"
echo "   database, a new one of a newer structure, two scripts and the project"
"$cli" sample --home "$work" --user "$user"
sample="$work/sample"

echo "== klonar-cli plan --project 1: what the run will meet, read without writing"
"$cli" plan --list "$work/klonar.ini" --user "$user" --project 1 \
  --options-file "$work/klonar-options.ini" || [ $? = 3 ]

echo "== klonar-cli generate --project 1"
rc=0
"$cli" generate --list "$work/klonar.ini" --user "$user" --project 1 \
  --options-file "$work/klonar-options.ini" > "$work/generate.log" || rc=$?
cat "$work/generate.log"
echo "== The run's counters (exit code $rc)"
tail -n 3 "$work/generate.log"
echo "== The new database after the run"
isql-fb -q -ch UTF8 "$sample/new.fdb" <<'SQL'
select ID, KINDID, NAME, PRICE, MADE, QTY from GOODS order by ID;
select KINDID, NAME, SORTNO from KINDS order by KINDID;
select CLIENTID, FIO from CLIENTS order by CLIENTID;
select count(*) as AUDIT_ROWS from AUDIT;
select * from PRICE_HISTORY;
SQL
[ "$rc" = 0 ] || [ "$rc" = 3 ]
echo "== A demo installation project, built into $work/designer/Installs"
payload="$work/payload"
rm -rf "$payload" "$work/designer"
mkdir -p "$payload/bin" "$payload/lib" "$payload/data" "$payload/Справка/img"
printf 'MZ demo program\n' > "$payload/bin/sklad.exe"
printf 'client library\n' > "$payload/lib/fbclient.dll"
printf 'compatibility library\n' > "$payload/lib/gds32.dll"
head -c 65536 /dev/urandom > "$payload/data/sklad.gdb"
printf '<html>Справка</html>\n' > "$payload/Справка/index.htm"
printf 'PNG\n' > "$payload/Справка/img/logo.png"
isql-fb -q -bail -ch UTF8 -user "$user" -password "$KLONAR_PASSWORD" "$work/klonar.fdb" <<SQL
insert into PROJECT (PROJECTID, NAMEPROJECT, PROJECTFILENAME) values (500, 'Склад', 'sklad');
insert into GENERALINFO (PROJECTID, AUTHOR, SUBJECT, PRODUCTNAME, PRODUCTVERSION,
  DEFAULTINSTALLDIR, PUBLISHERURL, SUPPORTEMAIL, INSTALLLOCATION)
  values (500, 'ООО «Демо»', 'Учёт товаров на складе', 'Склад', '2.1', 'Sklad',
  'http://demo.example', 'help@demo.example', 'Install\Sklad');
insert into GROUPSETUP values (1, 500, 'Программа', 'Y', 'Y');
insert into GROUPSETUP values (2, 500, 'Справка', 'Y', 'N');
insert into TYPEDIRINST values (501, 'Программа', 'exe', 'Y');
insert into TYPEDIRINST values (502, 'Каталог', '', 'N');
insert into TYPEDIRINST values (503, 'База данных', 'gdb', 'Y');
insert into COPYFILES values (1, 500, 1, '$payload/bin/sklad.exe', '{INSTALLDIR}', 501);
insert into COPYFILES values (1, 500, 2, '$payload/data/sklad.gdb', '{DBDIR}', 503);
insert into COPYFILES values (2, 500, 1, '$payload/Справка', '{INSTALLDIR}', 502);
insert into DIRECTORYINST values ('{INSTALLDIR}', 500, 502, 'Папка программы', '{INSTALLDIR}');
insert into DIRECTORYINST values ('{DBDIR}', 500, 502, 'Папка базы данных', '{INSTALLDIR}\Data');
insert into MODULES values (500, 'Клиент Firebird', null);
insert into FILESMODULE values (500, 1, '$payload/lib/fbclient.dll');
insert into FILESMODULE values (500, 2, '$payload/lib/gds32.dll');
insert into SETSMODULS values (500, 500, 500);
insert into DIALOGS values (1, 'Приветствие');
insert into DIALOGS values (6, 'Каталоги установки');
insert into DIALOGS values (7, 'Тип установки');
insert into DIALOGS values (9, 'Просмотр устанавливаемых данных');
insert into SETUPDIALOGS values (500, 1);
insert into SETUPDIALOGS values (500, 6);
insert into SETUPDIALOGS values (500, 7);
insert into SETUPDIALOGS values (500, 9);
insert into FOLDERSMENU values (1, 500, '{Sklad menu}', '{Program menu}\Склад');
insert into SHUTCUTS values (1, 500, 1, '{Sklad menu}\Склад', null, '{INSTALLDIR}\sklad.exe');
insert into SHUTCUTS values (1, 500, 2, '{Desktop}\Склад', null, '{INSTALLDIR}\sklad.exe');
insert into INIFILES values (1, 1, 500, '[Database]' || ascii_char(13) || ascii_char(10) ||
  'Path={DBDIR}\sklad.gdb' || ascii_char(13) || ascii_char(10) || 'Название=Склад', '{INSTALLDIR}\sklad.ini');
commit;
SQL
"$cli" build-installer --project 500 --root "$work/designer" --list "$work/klonar.ini" --user "$user"
echo "== The script $work/designer/Installs/sklad.isr"
iconv -f CP1251 -t UTF-8 "$work/designer/Installs/sklad.isr" | tr -d '\r'
echo "== The payload below $work/designer/Installs"
(cd "$work/designer/Installs" && find . -mindepth 1 | sort)
echo "== The demo installer installed silently into a sandbox (drive C: is $work/target,"
echo "   the installation media D: is $work/designer)"
installs="$work/designer/Installs"
target="$work/target"
rm -rf "$target" "$installs/setup"
mkdir -p "$target/Desktop"
# Whoever prepares the installation media puts the setup program beside the script.
cp "$bin/setup" "$installs/setup"
# The sandboxed machine: C: and D: mapped into the demo folder, its registry keys and folders.
cat > "$work/machine.ini" <<INI
[Drives]
C=$target
D=$work/designer
[HKEY_LOCAL_MACHINE\\Software\\Borland\\Interbase\\CurrentVersion]
RootDirectory=C:\\Firebird\\
[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders]
Programs=C:\\Menu\\Programs
Startup=C:\\Menu\\Startup
Desktop=C:\\Desktop
Start Menu=C:\\Menu
[Folders]
Windows=C:\\Windows
System=C:\\Windows\\System32
INI
echo "\$ setup --silent --type typical --dir '{DBDIR}=C:\\Data\\Sklad'   (in D:\\Installs)"
rc=0
(cd "$installs" && KLONAR_MACHINE="$work/machine.ini" ./setup --silent --type typical \
  --dir '{DBDIR}=C:\Data\Sklad') || rc=$?
echo "== setup ended with exit code $rc"
echo "== Installed files below $target"
(cd "$target" && find . -type f | sort)
echo "== The setup log (the lines above) went to $target/Sklad/LogSetupView.txt"
echo "== The installed-files list $target/Sklad/sklad.iu:"
iconv -f CP1251 -t UTF-8 "$target/Sklad/sklad.iu" | tr -d '\r'
echo "== The ini file $target/Sklad/sklad.ini:"
iconv -f CP1251 -t UTF-8 "$target/Sklad/sklad.ini" | tr -d '\r'
for lnk in "$target/Menu/Programs/Склад/Склад.lnk" "$target/Desktop/Склад.lnk"; do
  echo "== Shortcut $lnk -> $(lnkinfo "$lnk" | sed -n 's/^\tLocal path[^:]*: //p')"
done
[ "$rc" = 0 ]

echo "== Update files: klonar-cli export-updates --project 1 (the tables flagged \"Обн. данн.\")"
# The sample's update folder is $sample/updates.
"$cli" export-updates --list "$work/klonar.ini" --user "$user" --project 1 \
  --options-file "$work/klonar-options.ini" > "$work/export-updates.log"
cat "$work/export-updates.log"
echo "== The table list file and the start of an update file (Windows-1251, shown as UTF-8)"
iconv -f CP1251 -t UTF-8 "$sample/updates/NameTables.xml" | tr -d '\r'; echo
iconv -f CP1251 -t UTF-8 "$sample/updates/Tables/KINDS.xml" | tr -d '\r' | head -n 12
echo "== klonar-cli import-updates --project 1 (triggers, indexes and foreign keys off around it)"
rc=0
"$cli" import-updates --list "$work/klonar.ini" --user "$user" --project 1 \
  --options-file "$work/klonar-options.ini" > "$work/import-updates.log" || rc=$?
grep -E "^(Удаление старых|Delete From|Восстановление|select \* from|Создание ограничения)" "$work/import-updates.log"
echo "== The import's counters (exit code $rc)"
tail -n 3 "$work/import-updates.log"
[ "$rc" = 0 ] || [ "$rc" = 3 ]

echo "== Open the demo in the designer:"
echo "   KLONAR_HOME=${2:-demo-work} ${1:-build/bin}/klonar"
echo "   KLONAR_HOME makes $work the designer's data folder: its database list klonar.ini"
echo "   names the demo's metadata database (projects 1 and 500) as the default entry. Log in"
echo "   as $user; the embedded databases take any password."
