"""The table copy window as a person uses it: open "Копирование таблицы" from the menu, type
the source and recipient, copy one table by field number and another by field name, and
check the new database."""
import subprocess
import time

import klonar_e2e as k

OLD = """
create table GOODS (ID integer not null primary key, NAME varchar(20), KINDID integer);
commit;
insert into GOODS values (1, 'Green', 1);
insert into GOODS values (2, 'Black', 1);
insert into GOODS values (3, 'Arabica', 2);
"""
# BYNUM takes the fields in their order; BYNAME has them in another order and one more.
NEW = """
create table BYNUM (N integer not null primary key, T varchar(20), K integer);
create table BYNAME (NAME varchar(20), KINDID integer, NOTE varchar(10) default 'new',
                     ID integer not null primary key);
"""


def create_database(path, sql):
    script = (f"set sql dialect 1;\ncreate database '{path}' user 'SYSDBA' password "
              f"'{k.PASSWORD}' default character set WIN1251;\n{sql}\ncommit;\n")
    p = subprocess.run(["isql-fb", "-q", "-b"], input=script, capture_output=True, text=True)
    if p.returncode != 0:
        raise k.E2EError(f"creating {path} failed:\n{p.stdout}{p.stderr}")


def test(s):
    old = s.path("old.fdb")
    new = s.path("new.fdb")
    create_database(old, OLD)
    create_database(new, NEW)
    home = s.designer_home()
    app = s.start_designer(home)
    s.login(app)

    k.press(k.menu_item(app, "Репликация", "Копирование таблицы"))
    w = k.find(app, "frame", "Копирование таблиц")
    source = k.find(w, "panel", "Источник")
    recipient = k.find(w, "panel", "Получатель")
    k.type_text(k.find(source, "text", "Имя файла базы данных"), old)
    k.type_text(k.find(source, "text", "Название таблицы"), "GOODS")
    k.type_text(k.find(recipient, "text", "Имя файла базы данных"), new)
    to = k.find(recipient, "text", "Название таблицы")
    k.type_text(to, "BYNAME")
    k.press(k.find(w, "push button", "Копировать текущую таблицу (по названиям полей)"))

    # The copy by name closes both connections at its end: the database can then be read.
    def copied_by_name():
        try:
            out = k.isql(new, "select ID, NAME, KINDID, NOTE from BYNAME order by ID;")
        except k.E2EError:
            return None  # still open in the designer
        rows = [line.split() for line in out.splitlines() if line.strip()[:1].isdigit()]
        return rows if len(rows) == 3 else None

    rows = k.wait_for(copied_by_name, describe="the rows copied by name")
    assert rows == [["1", "Green", "1", "new"], ["2", "Black", "1", "new"],
                    ["3", "Arabica", "2", "new"]], rows

    to.queryEditableText().setTextContents("")
    k.type_text(to, "BYNUM")
    by_number = k.find(w, "push button", "Копировать текущую таблицу (по номерам полей)")
    k.press(by_number)
    k.screenshot(s.path("copy_table.png"))
    # The copy by number leaves the connections open: the designer is closed to read the
    # database.
    time.sleep(1)
    assert not k.find_all(app, "alert", None, only_showing=True), "a box was shown"
    k.press_modal(k.menu_item(app, "Файл", "Выход"))
    question = k.wait_for(
        lambda: next((a for a in k.find_all(app, None, None, only_showing=True)
                      if k.role(a) in ("alert", "dialog")
                      and k.find_all(a, "label", "Выйти из программы ?")), None),
        describe="the question \"Выйти из программы ?\"")
    k.press(k.find(question, "push button", k.YES))
    assert s.processes[-1].wait(20) == 0
    out = k.isql(new, "select N, T, K from BYNUM order by N;")
    rows = [line.split() for line in out.splitlines() if line.strip()[:1].isdigit()]
    assert rows == [["1", "Green", "1"], ["2", "Black", "1"], ["3", "Arabica", "2"]], out


if __name__ == "__main__":
    k.main(test)
