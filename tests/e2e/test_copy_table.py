"""The table copy window as a person uses it: open "Копирование таблицы" from the menu, type
the source and recipient, copy one table by field number and another by field name, and
check the new database."""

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


def copies_logged(app):
    """How many copies the log window "Процесс" has reported ("Скопировано записей: N")."""
    return sum(line.startswith("Скопировано записей: ")
               for log in k.find_all(app, "frame", "Процесс")
               for t in k.find_all(log, "text")
               for line in k.text_of(t).split("\n"))


def copy(app, w, caption):
    """Presses a copy button and waits until the copy has run: its count is in the log and
    the window's controls, disabled while a copy runs, are enabled again."""
    button = k.find(w, "push button", caption)
    before = copies_logged(app)
    k.press(button)
    k.wait_for(lambda: copies_logged(app) > before and k.enabled(button),
               describe="the copy to end")


def test(s):
    old = s.path("old.fdb")
    new = s.path("new.fdb")
    k.create_database(old, OLD)
    k.create_database(new, NEW)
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
    copy(app, w, "Копировать текущую таблицу (по названиям полей)")

    # The copy by name closes both connections at its end: the database can be read.
    assert not k.find_all(app, "alert", None, only_showing=True), "a box was shown"
    out = k.isql(new, "select ID, NAME, KINDID, NOTE from BYNAME order by ID;")
    rows = [line.split() for line in out.splitlines() if line.strip()[:1].isdigit()]
    assert rows == [["1", "Green", "1", "new"], ["2", "Black", "1", "new"],
                    ["3", "Arabica", "2", "new"]], out

    to.queryEditableText().setTextContents("")
    k.type_text(to, "BYNUM")
    copy(app, w, "Копировать текущую таблицу (по номерам полей)")
    k.screenshot(s.path("copy_table.png"))
    # The copy by number leaves the connections open: the designer is closed to read the
    # database.
    assert not k.find_all(app, "alert", None, only_showing=True), "a box was shown"
    assert k.exit_designer(app, s.processes[-1]) == 0
    out = k.isql(new, "select N, T, K from BYNUM order by N;")
    rows = [line.split() for line in out.splitlines() if line.strip()[:1].isdigit()]
    assert rows == [["1", "Green", "1"], ["2", "Black", "1"], ["3", "Arabica", "2"]], out


if __name__ == "__main__":
    k.main(test)
