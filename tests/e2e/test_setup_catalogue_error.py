"""A change the metadata database refuses in the module catalogue "Модули": a new module
given the number of an existing one is reported in the error window "Ошибка" of the error
catalogue; the grid goes back to the stored rows and stays usable, and the database keeps
no half row."""
import os

import klonar_e2e as k
from test_setup_project import add_row, shot, type_cell


def test(s):
    home = s.designer_home()
    meta = os.path.join(home, "klonar.fdb")
    k.isql(meta, "insert into MODULES values (5, 'Клиент Firebird', null);\ncommit;\n")
    app = s.start_designer(home)
    s.login(app)

    k.press(k.menu_item(app, "Инсталляция", "Модули"))
    window = k.find(app, "frame", "Модули")
    modules = k.find(window, "table", "Модули")
    files = k.find(window, "table", "Файлы модуля")
    add_row(app, modules)
    assert k.name(k.cell(modules, -1, "ID")) == "6", "a new module takes the next number"
    k.click(k.cell(modules, -1, "ID"))
    k.key("F2", "End", "shift+Home", "5", "Return")  # the number of the module there is
    type_cell(modules, -1, "Название модуля", "Отчёты")
    # Leaving the module grid sends the row, which the database refuses.
    k.click(files, until=lambda: k.find_all(app, "dialog", "Ошибка", only_showing=True))

    error = k.find(app, "dialog", "Ошибка")
    shot(s.path("error.png"))
    texts = " ".join(k.text_of(t) for t in k.find_all(error, "text", None))
    assert "PRIMARY" in texts or "violation" in texts, f"the server's text is shown: {texts!r}"
    k.press(k.find(error, "push button", "Принять"))
    k.wait_for(lambda: modules.queryTable().nRows == 1, describe="the refused row to go")
    assert k.name(k.cell(modules, 0, "Название модуля")) == "Клиент Firebird"

    # The window stays usable: a module with a number of its own is stored.
    add_row(app, modules)
    type_cell(modules, -1, "Название модуля", "Отчёты")
    k.click(files)
    assert k.exit_designer(app, s.processes[-1]) == 0
    rows = " ".join(k.isql(meta, "select MODULEID, MODULENAME from MODULES order by 1;\n").split())
    assert rows.endswith("5 Клиент Firebird 6 Отчёты"), rows


if __name__ == "__main__":
    k.main(test)
