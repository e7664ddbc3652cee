"""Closing windows with an edit in progress, and the controls a screen reader names, as a
person meets them: a cell of the generation window typed into and the window closed from
"Окна" > "Закрыть окно" stores the cell; "Выбор проекта" is a dialog whose grid shows no
hidden column and creates a numbered project; "Основная информация" typed into and closed
the same way stores what was typed; the type catalogue names its check-box cells; the log
window's text area is named."""
import os

import klonar_e2e as k


def close_window(app, caption):
    """"Окна" > "Закрыть окно" on the active document window; waits until it is gone."""
    k.press(k.menu_item(app, "Окна", "Закрыть окно"))
    k.wait_for(lambda: not k.find_all(app, "frame", caption, only_showing=True),
               describe=f"the window {caption!r} to close")


def test(s):
    home = s.designer_home()
    meta = os.path.join(home, "klonar.fdb")
    k.isql(meta, "insert into PROJECT (PROJECTID, NAMEPROJECT, PROJECTFILENAME) "
                 "values (1, 'Склад', 'sklad');\n"
                 "insert into TYPEDIRINST values (1, 'Программа', 'exe', 'Y');\n"
                 "insert into TYPEDIRINST values (2, 'Каталог', '', 'N');\ncommit;\n")
    app = s.start_designer(home, env={"XDG_CONFIG_HOME": s.path("config")})
    s.login(app)

    # A cell being typed in when the generation window closes is stored.
    k.press(k.menu_item(app, "Репликация", "Генерация базы данных"))
    w = k.find(app, "frame", "Генерация базы данных")
    projects = k.find(w, "table", "Проекты")
    assert "ID" not in k.table_headers(projects), k.table_headers(projects)
    k.click(k.cell(projects, 0, "Таблица логов"))
    k.type_keys("LOG1")
    k.screenshot(s.path("generation.png"))
    close_window(app, "Генерация базы данных")

    # The project selection is a dialog; its identifier column is not there.
    k.press_modal(k.menu_item(app, "Инсталляция", "Выбор проекта"))
    selection = k.find(app, "dialog", "Выбор проекта")
    grid = k.find(selection, "table", "Проекты")
    assert k.table_headers(grid) == ["Название проекта", "Название файла"], k.table_headers(grid)
    k.press(k.find(selection, "push button", "Новый проект"))
    k.wait_for(lambda: grid.queryTable().nRows == 2, describe="the new project row")
    k.type_keys("Kassa")
    k.screenshot(s.path("selection.png"), "Выбор проекта")
    k.press(k.find(selection, "push button", "Выбрать"))
    k.wait_for(lambda: not k.find_all(app, "dialog", "Выбор проекта", only_showing=True),
               describe="the selection to close")

    # What was typed in "Основная информация" is stored when it is closed from the menu.
    k.press(k.menu_item(app, "Инсталляция", "Основная информация"))
    info = k.find(app, "frame", "Основная информация")
    k.type_text(k.find(info, "text", "Название проекта"), "Kassa 1.0")
    close_window(app, "Основная информация")

    # Check-box cells are named by their state; the hidden identifier is not there.
    k.press(k.menu_item(app, "Инсталляция", "Типы файлов или каталогов"))
    types = k.find(k.find(app, "frame", "Типы файлов или каталогов"), "table",
                   "Типы файлов или каталогов")
    assert k.table_headers(types) == ["Название типа", "Расширения", "Файл или каталог"], \
        k.table_headers(types)
    assert [r[2] for r in k.table_cells(types)] == ["Да", "Нет"], k.table_cells(types)
    k.screenshot(s.path("types.png"))

    # The log window's text is a named area.
    k.press(k.menu_item(app, "Репликация", "Генерация базы данных"))
    w = k.find(app, "frame", "Генерация базы данных")
    k.press(k.find(w, "push button", "План"))
    log = k.find(app, "frame", "Процесс")
    text = k.find(log, "text", "Протокол")
    k.wait_for(lambda: k.text_of(text), describe="the plan in the log window")

    assert k.exit_designer(app, s.processes[-1]) == 0
    flat = " ".join(k.isql(meta, "select PROJECTID, NAMEPROJECT, LOGTABLENAME from PROJECT;\n"
                                 "select PROJECTID, PRODUCTNAME from GENERALINFO;\n").split())
    for expected in ("1 Склад LOG1", "2 Kassa", "2 Kassa 1.0"):
        assert expected in flat, f"{expected!r} not in the metadata rows:\n{flat}"


if __name__ == "__main__":
    k.main(test)
