"""SIGTERM (a logout, a kill) or Ctrl+C reaching the designer while "Перекачать информацию"
copies: the copy stops after the current record, the new database gets back what the run
took from it (its foreign key, its triggers and indexes on), and the program ends with exit
code 1. The Firebird client library does not shut the connections down under the run."""
import os
import signal

import klonar_e2e as k

# A takes seconds to copy; B, copied beside it, is rolled back with A unfinished.
ROWS = 1000000
OLD = f"""
create table A (ID integer, NAME varchar(60));
create table B (ID integer, A_ID integer, NAME varchar(60));
commit;
set term ^;
execute block as declare i integer = 0; begin
  while (i < {ROWS}) do begin
    insert into A values (:i, 'Запись ' || :i);
    if (i < 1000) then insert into B values (:i, :i, 'Строка ' || :i);
    i = i + 1;
  end
end^
set term ;^
"""
NEW = """
create table A (ID integer not null primary key, NAME varchar(60));
create table B (ID integer not null primary key, A_ID integer, NAME varchar(60),
  constraint FK_B_A foreign key (A_ID) references A (ID) on delete cascade);
create index A_NAME on A (NAME);
create trigger B_BI for B before insert as begin end;
"""


def test(s):
    old = s.path("old.fdb")
    new = s.path("new.fdb")
    k.create_database(old, OLD)
    k.create_database(new, NEW)
    home = s.designer_home()
    k.isql(os.path.join(home, "klonar.fdb"), f"""
insert into PROJECT (PROJECTID, NAMEPROJECT, OLDALIASNAME, ALIASNAME)
  values (1, 'Сигнал', '{old}', '{new}');
insert into TABLES (TABLEID, SORTTBL, PROJECTID, TABLENAME, PRIMARYINDFIELD, ISISPOLZ)
  values (1, 1, 1, 'A', 'ID', 'Y');
insert into TABLES (TABLEID, SORTTBL, PROJECTID, TABLENAME, PRIMARYINDFIELD, ISISPOLZ)
  values (2, 2, 1, 'B', 'ID', 'Y');
commit;
""")
    app = s.start_designer(home, env={"XDG_CONFIG_HOME": s.path("config")})
    s.login(app)
    designer = s.processes[-1]
    k.press(k.menu_item(app, "Репликация", "Генерация базы данных"))
    w = k.find(app, "frame", "Генерация базы данных")
    lock = k.find(w, "check box", "Блокировать все индексы")
    if not k.checked(lock):
        k.press(lock)
    # The copy runs ahead of what the accessibility bus shows; the new database's file
    # growing by 10 MB (of about 90) tells that the copy of A is under way.
    start = os.path.getsize(new)
    k.press(k.find(w, "push button", "Перекачать информацию"))
    k.wait_for(lambda: os.path.getsize(new) > start + 10 * 2**20, timeout=60, step=0.02,
               describe="the copy of A under way")
    designer.send_signal(signal.SIGTERM)
    code = designer.wait(120)
    assert code == 1, f"klonar ended with exit code {code}"

    out = k.isql(new, """
select count(*) from RDB$RELATION_CONSTRAINTS
  where RDB$CONSTRAINT_NAME = 'FK_B_A' and RDB$CONSTRAINT_TYPE = 'FOREIGN KEY';
select RDB$DELETE_RULE from RDB$REF_CONSTRAINTS where RDB$CONSTRAINT_NAME = 'FK_B_A';
select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME = 'B_BI' and RDB$TRIGGER_INACTIVE = 0;
select count(*) from RDB$INDICES where RDB$INDEX_NAME = 'A_NAME' and RDB$INDEX_INACTIVE = 0;
select count(*) from A;
select count(*) from B;
""")
    values = [line.strip() for line in out.splitlines()
              if line.strip() and not line.strip().startswith(("=", "COUNT", "RDB$"))]
    assert values[:4] == ["1", "CASCADE", "1", "1"], out
    copied_a, copied_b = int(values[4]), int(values[5])
    assert 0 < copied_a < ROWS and copied_b == 0, f"the copy did not stop in A:\n{out}"


if __name__ == "__main__":
    k.main(test)
