"""An installation project described and built as a person does it in the designer: the
command "Группы установки" with no project selected answers "Не выбран проект", then the
project is chosen in "Выбор проекта"; a group and a copied file are added by typing and by
picking the file's type; "Основная информация" is filled by typing; "Создание
инсталлятора" then writes the script and the payload beside the designer."""
import os
import re
import shutil
import subprocess

import klonar_e2e as k


def shot(path):
    """A picture of the screen for a look at the windows, where ImageMagick is installed."""
    if shutil.which("import"):
        subprocess.run(["import", "-window", "root", path], check=False)
    else:
        k.screenshot(path)


def tool(app, caption):
    """A button of the main window's tool bar."""
    return k.find(app, "push button", re.compile("^&?" + caption + "$"))


def add_row(app, table):
    """"Вставить в конец" on a grid (a click in it gives it the focus first); the new row's
    cells are then clicked to be typed in."""
    k.click(table)
    before = table.queryTable().nRows
    k.press(tool(app, "Вставить в конец"))
    k.wait_for(lambda: table.queryTable().nRows == before + 1, describe="the new row")


def type_cell(table, row, title, text):
    """Types into a grid cell: a click on it, the keys (the first one opens the cell's
    editor), Enter; returns once the cell shows the text. Slowly enough that a letter typed
    twice is seen twice."""
    k.click(k.cell(table, row, title))
    k.type_keys(text)
    k.key("Return")
    k.wait_for(lambda: k.name(k.cell(table, row, title)) == text,
               describe=f"{text!r} in the cell {title!r}")


def test(s):
    home = s.designer_home()
    meta = os.path.join(home, "klonar.fdb")
    source = s.path("payload", "sklad.exe")
    os.makedirs(os.path.dirname(source))
    with open(source, "wb") as f:
        f.write(b"MZ demo program\n")
    k.isql(meta, "insert into PROJECT (PROJECTID, NAMEPROJECT, PROJECTFILENAME) "
                 "values (7, 'Бухгалтерия', 'buh');\n"
                 "insert into PROJECT (PROJECTID, NAMEPROJECT, PROJECTFILENAME) "
                 "values (8, 'Склад', 'sklad');\n"
                 "insert into TYPEDIRINST values (1, 'Программа', 'exe', 'Y');\n"
                 "insert into TYPEDIRINST values (2, 'Каталог', '', 'N');\ncommit;\n")
    app = s.start_designer(home)
    s.login(app)

    # No project yet: the guard says so, then the selection window comes.
    k.press_modal(k.menu_item(app, "Инсталляция", "Группы установки"))
    error = k.message_box(app, "Не выбран проект")
    k.press(k.find(error, "push button", k.OK))
    selection = k.find(app, None, "Выбор проекта")
    projects = k.find(selection, "table", "Проекты")
    k.click(k.cell(projects, 1, "Название проекта"))
    assert k.name(k.cell(projects, 1, "Название проекта")) == "Склад"
    k.press(k.find(selection, "push button", "Выбрать"))

    window = k.find(app, "frame", "Группы установок")
    groups = k.find(window, "table", "Группы установки")
    add_row(app, groups)
    type_cell(groups, -1, "Название группы", "Программа")

    files = k.find(window, "table", "Копируемые файлы")
    add_row(app, files)
    k.click(k.cell(files, -1, "Тип"))
    k.key("F2")  # the drop-down list of the types
    k.key("Down")  # the first type of the list, a file type
    k.wait_for(lambda: k.name(k.cell(files, -1, "Тип")) == "Программа", describe="the type picked")
    type_cell(files, -1, "Файл", source)
    type_cell(files, -1, "Записать в", "{INSTALLDIR}")
    k.click(k.cell(groups, 0, "Название группы"))  # leaving the files stores the row

    k.press(k.menu_item(app, "Инсталляция", "Основная информация"))
    info = k.find(app, "frame", "Основная информация")
    k.type_text(k.find(info, "text", "Название проекта"), "Склад")
    k.type_text(k.find(info, "text", "Версия"), "2.1")
    k.press(k.find(info, "page tab", "Папки"))
    k.type_text(k.find(info, "text", "Каталог по умолчанию"), "Sklad")
    k.type_text(k.find(info, "text", "Размещение инсталляции"), "Install\\Sklad")
    k.press(k.find(info, "push button", "Выбрать"))
    k.wait_for(lambda: not k.find_all(app, "frame", "Основная информация", only_showing=True),
               describe="the general information to close")

    k.press(k.menu_item(app, "Инсталляция", "Создание инсталлятора"))
    log = k.find(app, "frame", "Процесс")
    k.wait_for(lambda: "==== Конец создания инсталляции ====" in
               "".join(k.text_of(e) for e in k.find_all(log, "text", None)),
               describe="the end line of the build")
    shot(s.path("build.png"))
    script = os.path.join(home, "Installs", "sklad.isr")
    payload = os.path.join(home, "Installs", "Install", "Sklad", "Files", "{INSTALLDIR}",
                           "sklad.exe")
    assert os.path.isfile(script), "no script " + script
    assert open(payload, "rb").read() == b"MZ demo program\n", "no payload " + payload
    text = open(script, "rb").read().decode("cp1251")
    for line in ("[General Information]", "AppName=Склад", "Source=Files\\{INSTALLDIR}\\sklad.exe"):
        assert line in text, f"{line!r} not in the script:\n{text}"

    # The metadata rows, read once the designer has ended (its embedded engine holds the file).
    assert k.exit_designer(app, s.processes[-1]) == 0
    rows = k.isql(meta, "select GROUPSETUPID, PROJECTID, GROUPSETUPNAME, TYPYCALSETUP, "
                        "MINIMALSETUP from GROUPSETUP;\n"
                        "select COPYFILESID, GROUPSETUPID, PROJECTID, TYPEDIRINSTID, "
                        "WRITEFILETO, SOURCEFILENAME from COPYFILES;\n"
                        "select PROJECTID, PRODUCTNAME, PRODUCTVERSION, DEFAULTINSTALLDIR, "
                        "INSTALLLOCATION from GENERALINFO;\n")
    flat = " ".join(rows.split())
    for expected in ("1 8 Программа N N", f"1 1 8 1 {{INSTALLDIR}} {source}",
                     "8 Склад 2.1 Sklad Install\\Sklad"):
        assert expected in flat, f"{expected!r} not in the metadata rows:\n{rows}"


if __name__ == "__main__":
    k.main(test)
