"""The generation window as a person uses it: log in, open "Генерация базы данных" from the
menu, create a project and two catalogue rows by typing into the grids, tick an option,
press "Перекачать информацию", read the log window and check the new database."""
import klonar_e2e as k
import pyatspi
from goods_sample import ROWS, TABLES


def tool(main, caption):
    """A button of the main window's tool bar, once it is enabled."""
    bar = k.find(main, "tool bar", "Панель инструментов")
    return k.wait_for(lambda: next((b for b in k.find_all(bar, "push button", caption)
                                    if k.enabled(b)), None),
                      describe=f"tool bar button {caption!r} enabled")


def type_row(main, grid, first_column, cells):
    """Appends a row to a grid from the tool bar ("Вставить в конец"), clicks its cell in
    first_column and types the cells from there, Tab between them. The grid gets the focus
    by a click at the middle of its lower edge, where an empty grid has no cell."""
    e = grid.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    k.click(grid, dy=e.height - 8)
    before = grid.queryTable().nRows
    k.press(tool(main, "Вставить в конец"))
    k.wait_for(lambda: grid.queryTable().nRows == before + 1, describe="the new row")
    column = k.table_headers(grid).index(first_column)
    k.click(grid.queryTable().getAccessibleAt(before, column))
    for i, text in enumerate(cells):
        k.type_keys(text)
        if i < len(cells) - 1:
            k.key("Tab")


def test(s):
    old = s.path("old.fdb")
    new = s.path("new.fdb")
    k.create_database(old, TABLES + ROWS)
    k.create_database(new, TABLES)
    home = s.designer_home()
    app = s.start_designer(home, env={"XDG_CONFIG_HOME": s.path("config")})
    main = s.login(app)

    k.press(k.menu_item(app, "Репликация", "Генерация базы данных"))
    w = k.find(app, "frame", "Генерация базы данных")
    projects = k.find(w, "table", "Проекты")
    tables = k.find(w, "table", "Таблицы")

    # Название, Старая база, Новая база; the project row is posted when the focus leaves
    # its grid, the catalogue rows by "Сохранить запись".
    type_row(main, projects, "Название", ["Demo", old, new])
    type_row(main, tables, "Название", ["KINDS", "KINDID"])
    k.press(tool(main, "Сохранить запись"))
    type_row(main, tables, "Название", ["GOODS", "ID"])
    k.press(tool(main, "Сохранить запись"))
    k.wait_for(lambda: k.find(w, "label", "Количество таблиц: 2"), describe="two catalogue rows")

    lock = k.find(w, "check box", "Блокировать все индексы")
    assert not k.checked(lock)
    k.press(lock)
    k.wait_for(lambda: k.checked(lock), describe="the option ticked")
    # Off: the run switches the new database's forced writes off while it loads.
    assert not k.checked(k.find(w, "check box", "Синхронная запись при загрузке"))

    k.press(k.find(w, "push button", "Перекачать информацию"))
    log = k.find(app, "frame", "Процесс")
    text = k.wait_for(lambda: next((k.text_of(t) for t in k.find_all(log, "text")
                                    if "Количество ошибок в скрипте: " in k.text_of(t)), None),
                      timeout=60, describe="the counters in the log window")
    for line in ("Connect Ok", "Количество ошибок: 0", "Количество предупреждений: 0",
                 "Количество ошибок в скрипте: 0"):
        assert line in text, f"no {line!r} in the log:\n{text}"
    assert "Отключение индексов" in text, "the ticked option did not switch the indexes off"
    out = k.isql(new, "select count(*) from GOODS; select count(*) from KINDS;")
    counts = [int(x) for x in out.split() if x.isdigit()]
    assert counts == [3, 2], out
    out = k.isql(new, "select mon$forced_writes from mon$database;")
    assert out.split()[-1] == "1", f"forced writes not back on:\n{out}"
    # The catalogue rows as typed, numbered and defaulted (the metadata database is the
    # designer's while it runs).
    headers = k.table_headers(tables)
    rows = [dict(zip(headers, r)) for r in k.table_cells(tables)]
    assert [(r["Название"], r["Первичный"], r["Сорт"]) for r in rows] == [
        ("KINDS", "KINDID", "0"), ("GOODS", "ID", "0")], rows
    k.screenshot(s.path("generation.png"))


if __name__ == "__main__":
    k.main(test)
