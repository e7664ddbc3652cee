"""A new login to a second metadata database, as a person does it: with a cell of the
generation window still being typed in, "Войти под другим именем", the second entry made the
default in "Базы данных" (its fields found by their labels), "Готово". The typed cell was
stored in the first database; no window shows the first database's rows any more, and the
generation window opened again shows the second one's."""
import os

import klonar_e2e as k


def all_cells(app):
    """The texts of every grid cell the program shows."""
    return [text for t in k.find_all(app, "table", None, only_showing=True)
            for row in k.table_cells(t) for text in row]


def test(s):
    home = s.designer_home()
    first = os.path.join(home, "klonar.fdb")
    second = s.path("second.fdb")
    k.cli("init-metadata", second, "--user", "SYSDBA")
    with open(os.path.join(home, "klonar.ini"), "ab") as f:
        f.write(f"Вторая|{second}|Нет|{home}||{home}/klonar_ini.fdb|||||||\r\n".encode("cp1251"))
    k.isql(first, "insert into PROJECT (PROJECTID, NAMEPROJECT) values (1, 'Склад первой');\n"
                  "commit;\n")
    k.isql(second, "insert into PROJECT (PROJECTID, NAMEPROJECT) values (1, 'Касса второй');\n"
                   "commit;\n")
    app = s.start_designer(home, env={"XDG_CONFIG_HOME": s.path("config")})
    s.login(app)

    k.press(k.menu_item(app, "Репликация", "Генерация базы данных"))
    w = k.find(app, "frame", "Генерация базы данных")
    projects = k.find(w, "table", "Проекты")
    assert k.name(k.cell(projects, 0, "Название")) == "Склад первой"
    # Typed, not yet stored: the cell's editor is open when the login comes.
    k.click(k.cell(projects, 0, "Таблица логов"))
    k.type_keys("LOGS")

    k.press_modal(k.menu_item(app, "Файл", "Войти под другим именем"))
    login = k.find(app, "dialog", "Вход в систему")
    k.press_modal(k.find(login, "push button", "Базы данных"))
    bases = k.find(app, "dialog", "Базы данных")
    path = k.find(bases, "text", "Путь к базе данных")
    assert k.text_of(path) == first, k.text_of(path)
    k.click(k.find(bases, "table cell", "Вторая"))
    k.wait_for(lambda: k.text_of(path) == second, describe="the second entry shown")
    k.press(k.find(bases, "check box", "По умолчанию"))
    k.wait_for(lambda: k.checked(k.find(bases, "check box", "По умолчанию")),
               describe="the second entry the default")
    k.screenshot(s.path("databases.png"), "Базы данных")
    k.press(k.find(bases, "push button", "Выбрать"))
    k.wait_for(lambda: not k.find_all(app, "dialog", "Базы данных", only_showing=True),
               describe="the list dialog to close")
    k.set_text(k.find(login, "text", "Пользователь"), "SYSDBA")
    k.set_text(k.find(login, "password text", "Пароль"), k.PASSWORD)
    k.press(k.find(login, "push button", "Готово"))
    k.wait_for(lambda: not k.find_all(app, "dialog", "Вход в систему", only_showing=True),
               describe="the login dialog to close")

    k.wait_for(lambda: not k.find_all(app, "frame", "Генерация базы данных", only_showing=True),
               describe="the first database's generation window to close")
    assert "Склад первой" not in all_cells(app)
    k.press(k.menu_item(app, "Репликация", "Генерация базы данных"))
    w = k.find(app, "frame", "Генерация базы данных")
    projects = k.find(w, "table", "Проекты")
    k.wait_for(lambda: k.name(k.cell(projects, 0, "Название")) == "Касса второй",
               describe="the second database's project")
    assert "Склад первой" not in all_cells(app)
    k.screenshot(s.path("relogin.png"))

    assert k.exit_designer(app, s.processes[-1]) == 0
    out = k.isql(first, "select LOGTABLENAME from PROJECT where PROJECTID = 1;")
    assert "LOGS" in out, f"the typed cell was not stored in the first database:\n{out}"
    out = k.isql(second, "select count(*) from PROJECT where LOGTABLENAME = 'LOGS';")
    assert out.split()[-1] == "0", f"the typed cell reached the second database:\n{out}"


if __name__ == "__main__":
    k.main(test)
