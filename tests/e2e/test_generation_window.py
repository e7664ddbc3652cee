"""The generation window as a new user meets it, maximised: a run whose old database is
missing stops with one error and leaves the new database as it was; Ctrl+A in a cell
editor selects the cell's text (no login dialog) so that the path typed next replaces it;
a script added on "Файлы скриптов" runs after the copy; after "Перекачать информацию" the
log window "Процесс" is in front, over the maximised window, and ends with the counters."""
import os
import re

import klonar_e2e as k
from goods_sample import ROWS, TABLES

NEW_ONLY = """
alter table GOODS add constraint FK_GOODS_KINDS foreign key (KINDID) references KINDS (KINDID);
create table AUDIT_LOG (ID integer);
create table AFTERCOPY (N integer);
create generator GEN_GOODS;
set generator GEN_GOODS to 5;
set term ^ ;
create trigger GOODS_BI for GOODS before insert as begin insert into AUDIT_LOG values (new.ID); end^
set term ; ^
"""
# What a run must not change when it cannot start: triggers, keys, generators and rows.
STATE = """
select rdb$trigger_name, rdb$trigger_inactive from rdb$triggers
 where coalesce(rdb$system_flag, 0) = 0 order by 1;
select rdb$constraint_name from rdb$relation_constraints
 where rdb$constraint_type = 'FOREIGN KEY' order by 1;
select gen_id(GEN_GOODS, 0) from rdb$database;
select count(*) from GOODS;
select count(*) from AUDIT_LOG;
"""
COUNTERS = ["Количество ошибок: ", "Количество предупреждений: ", "Количество ошибок в скрипте: "]


def selects_all(acc):
    """Whether the whole text of a text control is selected."""
    t = acc.queryText()
    return t.getNSelections() == 1 and tuple(t.getSelection(0)) == (0, t.characterCount)


def tool(app, caption):
    return k.find(app, "push button", re.compile("^&?" + caption + "$"))


def log_lines(app):
    """The lines of the log window "Процесс" (none while it is not there)."""
    for log in k.find_all(app, "frame", "Процесс"):
        for t in k.find_all(log, "text"):
            return k.text_of(t).split("\n")
    return []


def ends_with_counters(lines):
    tail = [l for l in lines if l.strip()][-3:]
    return len(tail) == 3 and all(l.startswith(c) for l, c in zip(tail, COUNTERS))


def test(s):
    old = s.path("old.fdb")
    new = s.path("new.fdb")
    missing = s.path("nowhere", "old.fdb")
    k.create_database(old, TABLES + ROWS)
    k.create_database(new, TABLES + NEW_ONLY)
    script = s.path("after.sql")
    with open(script, "wb") as f:
        f.write(b"insert into AFTERCOPY (N) select count(*) from GOODS;\r\n")
    home = s.designer_home()
    k.isql(os.path.join(home, "klonar.fdb"),
           f"insert into PROJECT (PROJECTID, NAMEPROJECT, OLDALIASNAME, ALIASNAME) "
           f"values (1, 'Demo', '{missing}', '{new}');\n"
           "insert into TABLES (TABLEID, SORTTBL, PROJECTID, TABLENAME, PRIMARYINDFIELD, ISISPOLZ,"
           " ISUPDATEDATA, ISMYDATA, GENTRIGGERKEY, GENLOGTRIGGERS) "
           "values (1, 1, 1, 'KINDS', 'KINDID', 'Y', 'N', 'N', 'N', 'N');\n"
           "insert into TABLES (TABLEID, SORTTBL, PROJECTID, TABLENAME, PRIMARYINDFIELD, ISISPOLZ,"
           " ISUPDATEDATA, ISMYDATA, GENTRIGGERKEY, GENLOGTRIGGERS) "
           "values (2, 2, 1, 'GOODS', 'ID', 'Y', 'N', 'N', 'N', 'N');\ncommit;\n")
    app = s.start_designer(home, env={"XDG_CONFIG_HOME": s.path("config")})
    s.login(app)

    k.press(k.menu_item(app, "Репликация", "Генерация базы данных"))
    w = k.find(app, "frame", "Генерация базы данных")
    k.press(k.menu_item(app, "Окна", "Развернуть"))
    k.wait_for(lambda: k.find(w, "table", "Проекты").queryComponent().getExtents(0).width > 900,
               describe="the generation window maximised")

    # The old database is missing: the run stops before it begins.
    before = k.isql(new, STATE)
    k.press_modal(k.find(w, "push button", "Перекачать информацию"))
    box = k.message_box(app, re.compile("Генерация не начата: не открылась старая база данных"))
    k.press(k.find(box, "push button", k.OK))
    lines = k.wait_for(lambda: (lambda l: l if ends_with_counters(l) else None)(log_lines(app)),
                       describe="the counters of the run that could not start")
    assert "Количество ошибок: 1" in lines, lines
    assert "Connect False" in lines, lines
    assert any(l.startswith("DatabaseError: ") and "old.fdb" in l for l in lines), lines
    assert k.isql(new, STATE) == before, f"the new database changed:\n{before}\n{k.isql(new, STATE)}"

    # Ctrl+A in the cell editor selects the old path (the cursor at its end): the path typed
    # then replaces it, where without the selection it would be added to it, and with the
    # login dialog open it would go there.
    projects = k.find(w, "table", "Проекты")
    k.click(k.cell(projects, 0, "Старая база"))
    k.key("F2", "End", "ctrl+a")
    # The editor took the keys: its whole text is selected.
    k.wait_for(lambda: selects_all(k.focused_control()), describe="the cell's path selected")
    assert not k.find_all(app, "dialog", "Вход в систему", only_showing=True), \
        "Ctrl+A opened the login dialog"
    k.type_keys(old, delay=40)
    k.key("Return")
    k.wait_for(lambda: k.name(k.cell(projects, 0, "Старая база")) == old,
               describe="the typed path in the cell")
    k.press(tool(app, "Сохранить запись"))
    k.wait_for(lambda: k.name(k.cell(projects, 0, "Старая база")) == old,
               describe=f"the old database typed over the selected path "
                        f"(the cell shows {k.name(k.cell(projects, 0, 'Старая база'))!r})")
    assert not k.find_all(app, "dialog", "Вход в систему", only_showing=True)

    # A script added on its page, its text taken from the file.
    k.press(k.find(w, "page tab", "Файлы скриптов"))
    scripts = k.find(w, "table", "Файлы скриптов")
    k.click(scripts)
    k.press(tool(app, "Вставить в конец"))
    k.wait_for(lambda: scripts.queryTable().nRows == 1, describe="the new script row")
    k.click(k.cell(scripts, 0, "Названиек файла"))
    k.type_keys(script, delay=40)
    k.key("Return")
    k.wait_for(lambda: k.name(k.cell(scripts, 0, "Названиек файла")) == script,
               describe="the script's file in the cell")
    k.press(tool(app, "Сохранить запись"))
    k.press(k.find(w, "push button", "Синхронизировать скрипты"))
    k.wait_for(lambda: "Синхронизировано скриптов: 1, не найдено файлов: 0" in log_lines(app),
               describe="the synchronisation's line")

    # The run: the log window comes in front of the maximised window and ends with the
    # counters; the script ran after the copy.
    k.press(k.find(w, "page tab", "Проекты"))
    k.click(k.cell(projects, 0, "Название"))  # the work goes back to the window in front
    k.press(k.find(w, "push button", "Перекачать информацию"))
    lines = k.wait_for(lambda: (lambda l: l if ends_with_counters(l) and "Connect Ok" in l
                                else None)(log_lines(app)),
                       timeout=60, describe="the counters of the run")
    for line in ("Количество ошибок: 0", "Количество предупреждений: 0",
                 "Количество ошибок в скрипте: 0"):
        assert line in lines, f"no {line!r} in the log:\n{lines}"
    k.screenshot(s.path("generation-log.png"))
    log = k.find(app, "frame", "Процесс")
    assert k.showing(log), "the log window is not showing"
    x, y, width, height = log.queryComponent().getExtents(0)
    _, _, fw, fh = w.queryComponent().getExtents(0)
    assert 3 * width * height >= fw * fh * 0.9, (width, height, fw, fh)
    # In front of the generation window, which kept the focus: a click into the middle of
    # the log window reaches the log (the bus does not tell the windows' order).
    assert not k.has_focus(log), "the log window took the focus"
    k.click(log)
    out = k.isql(new, "select N from AFTERCOPY;")
    assert [int(v) for v in out.split() if v.isdigit()] == [3], out


if __name__ == "__main__":
    k.main(test)
