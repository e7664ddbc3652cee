"""A grid's rows exported and imported as a person does it, from the grid's own menu: the
module catalogue "Модули" written by "Экспорт данных (в 12 различных форматов)" to an
.xlsx workbook that openpyxl reads back, then a CSV file loaded by "Импорт данных (из 4
различных форматов)" through the wizard's pages, its duplicate row refused and logged while
the others go in; a screenshot of each page."""
import os
import subprocess

import klonar_e2e as k
from test_setup_project import shot


def grid_command(table, position):
    """A command of the grid's popup menu "Экспорт/Импорт" (its position from 1: save
    selection, save as SQL, load, export, import), from the keyboard as a person does it:
    the menu key on the grid, down to "Экспорт/Импорт", right into it, down to the command."""
    k.click(table)
    k.key("Menu", *(["Down"] * 3), "Right", *(["Down"] * (position - 1)), "Return")


def choose(root, entry):
    """Picks an entry of a combo box from the keyboard, as a person does: the combo box (Qt
    names it by its current entry, after its label) that lists the entry gets the focus,
    then Home and Down to it."""
    combo = next(c for c in k.find_all(root, "combo box")
                 if k.find_all(c, "list item", entry, only_showing=False))
    items = [k.name(i) for i in k.find_all(combo, "list item", None, only_showing=False)]
    combo.queryComponent().grabFocus()  # answered once the focus is there
    k.key("Home", *(["Down"] * items.index(entry)))
    k.wait_for(lambda: k.name(combo) == entry, describe=f"the combo box to show {entry!r}")


def test(s):
    home = s.designer_home()
    meta = os.path.join(home, "klonar.fdb")
    k.isql(meta, "insert into MODULES values (5, 'Клиент Firebird', null);\n"
                 "insert into MODULES values (6, 'Отчёты', null);\ncommit;\n")
    app = s.start_designer(home)
    s.login(app)
    k.press(k.menu_item(app, "Инсталляция", "Модули"))
    window = k.find(app, "frame", "Модули")
    modules = k.find(window, "table", "Модули")
    k.click(modules)

    # Export: the whole grid to .xlsx.
    grid_command(modules, 4)  # "Экспорт данных (в 12 различных форматов)"
    dialog = k.find(app, "dialog", "Экспорт данных")
    choose(dialog, "Книга Excel (*.xlsx)")
    xlsx = s.path("modules.xlsx")
    k.set_text(k.find(dialog, "text", "Файл"), xlsx)
    shot(s.path("export.png"))
    k.press(k.find(dialog, "push button", "Экспорт"))
    k.find(dialog, "label", "Записано строк: 2 в файл " + xlsx)
    shot(s.path("export-done.png"))
    k.press(k.find(dialog, "push button", "Закрыть"))
    rows = subprocess.run(
        ["/usr/bin/python3", "-c", "import sys, openpyxl; "
         "print(list(openpyxl.load_workbook(sys.argv[1]).active.values)[1:])", xlsx],
        capture_output=True, text=True, check=True).stdout
    assert rows == "[(5, 'Клиент Firebird'), (6, 'Отчёты')]\n", rows  # the visible columns

    # Import: three rows of a CSV file, the second a module number there is already.
    csv = s.path("modules.csv")
    with open(csv, "wb") as f:
        f.write("MODULEID,MODULENAME\r\n7,Склад\r\n5,Дубль\r\n8,Касса\r\n".encode("cp1251"))
    grid_command(modules, 5)  # "Импорт данных (из 4 различных форматов)"
    wizard = k.find(app, "dialog", "Импорт данных")
    k.set_text(k.find(wizard, "text", "Файл"), csv)
    shot(s.path("import-1-file.png"))
    k.press(k.find(wizard, "push button", "Далее >"))
    k.find(wizard, "table", "Первые строки файла")
    shot(s.path("import-2-mapping.png"))
    k.press(k.find(wizard, "push button", "Далее >"))
    k.find(wizard, "radio button", "Записать строку в протокол и продолжить")
    shot(s.path("import-3-refusals.png"))
    k.press(k.find(wizard, "push button", "Далее >"))
    k.find(wizard, "label", "Загружено строк: 2, не загружено строк: 1", timeout=60)
    log = k.text_of(k.find(wizard, "text", "Протокол"))
    assert log.startswith("Строка 3 не загружена: violation of PRIMARY or UNIQUE KEY"), log
    assert log.rstrip().endswith("Загружено строк: 2\nНе загружено строк: 1"), log
    shot(s.path("import-4-run.png"))
    k.press(k.find(wizard, "push button", "Готово"))
    k.wait_for(lambda: modules.queryTable().nRows == 4, describe="the grid to show the new rows")
    assert k.exit_designer(app, s.processes[-1]) == 0
    stored = " ".join(k.isql(meta, "select MODULEID, MODULENAME from MODULES order by 1;\n").split())
    assert stored.endswith("5 Клиент Firebird 6 Отчёты 7 Склад 8 Касса"), stored


if __name__ == "__main__":
    k.main(test)
