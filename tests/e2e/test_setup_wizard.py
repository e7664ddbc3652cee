"""The setup program's wizard as a person goes through it with a screen reader: the
program folder is changed on "Каталоги установки" and the database folder derived from it
follows; the server's folder of a machine whose profile names none lies on drive C:; the
summary counts the files in sight; the log window stands in the middle of the screen; the
end page offers "Перезагружусь позже" first, and "Перезагрузиться" asks once more. The
reboot command is a recording stand-in first on PATH (systemctl), the login manager's
answer another (busctl). A second run where the restart is not allowed says so once and
ends normally."""
import os
import re
import shutil

import klonar_e2e as k
from test_setup_project import shot

APP = "Программа установки"
NEXT = re.compile(r"^&?Далее >$")
QUESTION = re.compile(r"^Перезагрузить компьютер сейчас\?")
NOT_ALLOWED = re.compile(r"^Перезагрузить компьютер нельзя: перезагрузка запрещена")


def write(path, text, encoding="cp1251"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(text.encode(encoding) if isinstance(text, str) else text)


def machine(s):
    """Drive C: in the scratch folder, the shell folders on it, no database server folder
    (Linux's default applies); the media with the setup program, its script and payload."""
    c = s.path("c")
    os.makedirs(os.path.join(c, "Desktop"))
    write(s.path("machine.ini"),
          f"[Drives]\nC={c}\n"
          "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"
          "Shell Folders]\nPrograms=C:\\Menu\\Programs\nStartup=C:\\Menu\\Startup\n"
          "Desktop=C:\\Desktop\nStart Menu=C:\\Menu\n"
          "[Folders]\nWindows=C:\\Windows\nSystem=C:\\Windows\\System32\n")
    media = s.path("media")
    os.makedirs(media)
    shutil.copy(os.path.join(k.BIN_DIR, "setup"), os.path.join(media, "setup"))
    lines = [
        "[General Information]", "AppName=Склад", "AppVersion=2.1",
        "DefaultCatalogName=Sklad", "AppCopyright=ООО «Демо»",
        "[Dialogs]", "DialogsID=1", "DialogsID=6", "DialogsID=7", "DialogsID=9",
        "[DirectoryInst]",
        "ValueName={INSTALLDIR}", "LabelNameDir=Папка программы",
        "DirectoryName={INSTALLDIR}", "IsFile=N",
        "ValueName={DBDIR}", "LabelNameDir=Папка базы данных",
        "DirectoryName={INSTALLDIR}\\Data", "IsFile=N",
        "ValueName={UDFDIR}", "LabelNameDir=Функции сервера",
        "DirectoryName={INTERBASEDIR}\\UDF", "IsFile=N",
        "[Groups]", "GroupID=1", "GrouName=Программа", "TypecalSetup=Y", "MinimalSetup=Y",
        "[Moduls]", "Source=Moduls\\fbclient.dll",
        "[Files]",
        "Source=Files\\sklad.exe", "DestDir={INSTALLDIR}\\", "GroupID=1", "TypeFile=Y",
        "Source=Files\\sklad.gdb", "DestDir={DBDIR}\\", "GroupID=1", "TypeFile=Y",
        "Source=Files\\skladudf.so", "DestDir={UDFDIR}\\", "GroupID=1", "TypeFile=Y",
        "[FoldersMenu]", "FolderGroupID=1", "FolderValueName={Sklad menu}",
        "FolderName={Program menu}\\Склад",
        "[ShutCutsMenu]", "ShutCutsGroupID=1", "ShutCutName={Sklad menu}\\Склад",
        "ShutCutRunFile={INSTALLDIR}\\sklad.exe",
        "[IniFiles]", "GroupID=1", "FileName={INSTALLDIR}\\sklad.ini",
        "ScriptFileName=sklad.ini",
    ]
    write(os.path.join(media, "sklad.isr"), "\r\n".join(lines) + "\r\n")
    payload = os.path.join(media, "Install", "Sklad")
    write(os.path.join(payload, "Moduls", "fbclient.dll"), b"client library\n")
    write(os.path.join(payload, "Files", "sklad.exe"), b"MZ demo program\n")
    write(os.path.join(payload, "Files", "sklad.gdb"), b"g" * 65536)
    write(os.path.join(payload, "Files", "skladudf.so"), b"server functions\n")
    write(os.path.join(payload, "sklad.ini"), "[Database]\r\nPath={DBDIR}\\sklad.gdb\r\n")
    return c, media


def stand_ins(s, login_answer):
    """systemctl that records its arguments, busctl that answers CanReboot so."""
    folder = s.path("stand-ins")
    os.makedirs(folder, exist_ok=True)
    calls = s.path("systemctl.calls")
    for name, body in (("systemctl", f'echo "$@" >> "{calls}"'),
                       ("busctl", f"echo 's \"{login_answer}\"'")):
        path = os.path.join(folder, name)
        write(path, f"#!/bin/sh\n{body}\n", "utf-8")
        os.chmod(path, 0o755)
    return {"PATH": folder + ":" + os.environ.get("PATH", "")}, calls


def page(app, caption):
    return k.find(app, "dialog", caption)


def in_front(window):
    """Waits until a control of the window has the keyboard focus: the window is in front
    and has handled its showing, for a picture of it."""
    k.wait_for(lambda: any(k.has_focus(a) for a in k.walk(window)),
               describe=f"the window {k.name(window)!r} in front")


def next_on(app, caption, picture=None):
    dialog = page(app, caption)
    if picture:
        in_front(dialog)
        shot(picture)
    k.press_modal(k.find(dialog, "push button", NEXT))
    return dialog


def cells(app):
    table = k.find(page(app, "Каталоги установки"), "table")
    return {row[0]: row[1] for row in k.table_cells(table)}


def centre_of(acc):
    x, y, w, h = acc.queryComponent().getExtents(0)
    return x + w // 2, y + h // 2


def run_wizard(s, media, env, change_folder, pictures):
    process = s.start([os.path.join(media, "setup")], cwd=media, env=env)
    app = s.application(APP, process=process)
    next_on(app, "Начало установки программы", pictures and s.path("hello.png"))

    dirs = page(app, "Каталоги установки")
    shown = k.wait_for(lambda: cells(app), describe="the directory grid")
    # The server's folder of a machine whose profile names none lies on drive C:.
    assert shown["Функции сервера"] == "C:\\.local\\share\\firebird\\UDF", shown
    assert shown["Папка базы данных"] == "c:\\Sklad\\Data", shown
    if change_folder:
        table = k.find(dirs, "table")
        t = table.queryTable()
        k.click(t.getAccessibleAt(0, 1))
        k.key("F2", "ctrl+a")
        k.type_keys(change_folder, delay=60)
        k.key("Return")
        k.wait_for(lambda: cells(app)["Папка базы данных"] == change_folder + "\\Data",
                   describe="the database folder to follow the program folder")
    next_on(app, "Каталоги установки", pictures and s.path("directories.png"))
    next_on(app, "Типы установки")

    summary = page(app, "Просмотр копируемых данных")
    text = "".join(k.text_of(e) for e in k.find_all(summary, "text", None))
    total = k.find(summary, "label", re.compile(r"^Всего \d+ файлов\.$"))
    assert k.showing(total), "the count is in sight"
    count = k.name(total)
    next_on(app, "Просмотр копируемых данных", pictures and s.path("summary.png"))

    log = k.find(app, None, "Процесс")
    k.wait_for(lambda: "Количество ошибок: 0" in
               "".join(k.text_of(e) for e in k.find_all(log, "text", None)),
               describe="the end of the copy run")
    x, y = centre_of(log)
    assert abs(x - 640) <= 40 and abs(y - 512) <= 60, f"the log window stands at {x},{y}"
    if pictures:
        in_front(log)
        shot(s.path("log.png"))
    k.press_modal(k.find(log, "push button", NEXT))

    end = page(app, "Завершение установки")
    later = k.find(end, "radio button", "Перезагружусь позже")
    assert k.checked(later), "Перезагружусь позже is preselected"
    if pictures:
        in_front(end)
        shot(s.path("end.png"))
    k.press(k.find(end, "radio button", "Перезагрузиться"))
    k.press_modal(k.find(end, "push button", NEXT))
    return app, process, text, count


def test(s):
    c, media = machine(s)
    env, calls = stand_ins(s, "yes")
    app, process, summary, total = run_wizard(s, media, env, "C:\\Programs\\MyProduct",
                                              pictures=True)
    assert "в C:\\Programs\\MyProduct\\Data\\sklad.gdb" in summary, summary
    # The media lie outside the drives: their paths are written natively throughout.
    assert "из " + media + "/Install/Sklad/Files/sklad.gdb" in summary, summary
    assert total == "Всего 4 файлов.", total
    question = k.message_box(app, QUESTION)
    shot(s.path("question.png"))
    assert not os.path.exists(calls), "no restart before the answer"
    k.press(k.find(question, "push button", k.YES))
    assert process.wait(30) == 0
    assert open(calls).read() == "reboot\n", open(calls).read()

    # Where the files went and where the installed ini file points.
    folder = os.path.join(c, "Programs", "MyProduct")
    ini = open(os.path.join(folder, "sklad.ini"), "rb").read().decode("cp1251")
    assert "Path=C:\\Programs\\MyProduct\\Data\\sklad.gdb" in ini, ini
    assert os.path.getsize(os.path.join(folder, "Data", "sklad.gdb")) == 65536
    assert os.path.isfile(os.path.join(c, ".local", "share", "firebird", "UDF", "skladudf.so"))
    assert not os.path.exists(os.path.join(c, "Sklad"))

    # Again into the default folder, on a machine where the restart is not allowed: one
    # message says so, no restart is asked for, the program ends normally.
    os.remove(calls)
    env, calls = stand_ins(s, "no")
    app, process, _, _ = run_wizard(s, media, env, None, pictures=False)
    refusal = k.message_box(app, NOT_ALLOWED)
    shot(s.path("not-allowed.png"))
    k.press(k.find(refusal, "push button", k.OK))
    assert process.wait(30) == 0
    assert not os.path.exists(calls), "systemctl was called"
    assert os.path.isfile(os.path.join(c, "Sklad", "Data", "sklad.gdb"))


if __name__ == "__main__":
    k.main(test)
