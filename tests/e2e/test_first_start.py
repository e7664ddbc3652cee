"""The first start of an installed designer, as a new user meets it: an empty data folder,
the login's "Готово", the message that there is no database list and the question whether
to set one up, answered "Да"; then "Помощь" > "Пример проекта" and "Перекачать информацию"
on it, the sample's counters in the log and its rows in the new database; "Пример проекта"
again offers to rebuild the sample. A second start logs straight in."""
import os
import re

import klonar_e2e as k

QUESTION = "Создать базу метаданных и хранилище настроек в папке данных программы?"
SAMPLE = "Пример: переход на новую версию"


def answer(app, text, button):
    box = k.message_box(app, text)
    k.press(k.find(box, "push button", button))
    k.wait_for(lambda: not k.showing(box), describe=f"the box {text!r} to close")


def rows(database, sql):
    """The rows of isql's output as lists of words."""
    out = k.isql(database, sql)
    return [line.split() for line in out.splitlines() if line.strip()[:1].isdigit()]


def test(s):
    home = s.path("home")  # not made yet: the designer makes its data folder
    env = {"XDG_CONFIG_HOME": s.path("config")}
    app = s.start_designer_in(home, env)
    login = k.find(app, "dialog", "Вход в систему")
    k.set_text(k.find(login, "text", "Пользователь"), "SYSDBA")
    k.set_text(k.find(login, "password text", "Пароль"), k.PASSWORD)
    k.press_modal(k.find(login, "push button", "Готово"))
    answer(app, "Не найден файл с списком баз данных", k.OK)
    k.message_box(app, QUESTION)
    k.screenshot(s.path("first-start-question.png"))
    answer(app, QUESTION, k.YES)
    k.wait_for(lambda: not k.find_all(app, "dialog", "Вход в систему", only_showing=True),
               describe="the login dialog to close")
    main = k.find(app, "frame", "Klonar")
    for name in ("klonar.fdb", "klonar_ini.fdb", "klonar.ini"):
        assert os.path.exists(os.path.join(home, name)), f"no {name} in the data folder"
    assert not k.find_all(app, "alert", None, only_showing=True), "a box was shown"

    k.press(k.menu_item(app, "Помощь", "Пример проекта"))
    w = k.find(app, "frame", "Генерация базы данных", timeout=60)
    projects = k.find(w, "table", "Проекты")
    k.wait_for(lambda: any(SAMPLE in cell for row in k.table_cells(projects) for cell in row),
               describe="the sample project in the grid")
    k.wait_for(lambda: k.find(w, "label", "Количество таблиц: 4"), describe="its catalogue")
    k.press(k.find(w, "push button", "Перекачать информацию"))
    log = k.find(app, "frame", "Процесс")
    text = k.wait_for(lambda: next((k.text_of(t) for t in k.find_all(log, "text")
                                    if "Количество ошибок в скрипте: " in k.text_of(t)), None),
                      timeout=90, describe="the counters in the log window")
    tail = [line for line in text.splitlines() if line.strip()][-3:]
    assert tail == ["Количество ошибок: 0", "Количество предупреждений: 2",
                    "Количество ошибок в скрипте: 0"], text
    new = os.path.join(home, "sample", "new.fdb")
    goods = rows(new, "select ID, KINDID, QTY from GOODS order by ID;")
    assert goods == [["10", "1", "1"], ["11", "1", "1"], ["57", "2", "0"],
                     ["58", "<null>", "0"]], goods
    assert rows(new, "select KINDID, SORTNO from KINDS order by KINDID;") == [
        ["1", "10"], ["2", "20"], ["3", "30"]]
    assert rows(new, "select CLIENTID from CLIENTS order by CLIENTID;") == [["1"], ["2"]]
    assert rows(new, "select ID from PRICE_HISTORY;") == [["10"]]
    k.screenshot(s.path("sample-run.png"))

    # Again: the sample is there, the command offers to build it anew.
    rebuild = re.compile(r"Пример проекта уже создан")
    k.press_modal(k.menu_item(app, "Помощь", "Пример проекта"))
    answer(app, rebuild, k.YES)
    k.wait_for(lambda: rows(new, "select count(*) from GOODS;") == [["0"]],
               describe="the sample's new database built anew")
    assert not k.find_all(app, "alert", None, only_showing=True), "a box was shown"
    assert k.exit_designer(app, s.processes[-1]) == 0

    # The second start logs in to the database the first one made, without a word.
    app = s.start_designer_in(home, env)
    s.login(app)
    assert not k.find_all(app, "alert", None, only_showing=True), "a box was shown"
    k.press(k.menu_item(app, "Репликация", "Генерация базы данных"))
    k.find(app, "frame", "Генерация базы данных")
    assert k.exit_designer(app, s.processes[-1]) == 0
    # The window's placement went into the settings store the first start made.
    placed = rows(os.path.join(home, "klonar_ini.fdb"), "select count(*) from SECTIONS;")
    assert placed and int(placed[0][0]) > 0, placed


if __name__ == "__main__":
    k.main(test)
