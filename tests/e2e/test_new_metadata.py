"""A new metadata database made from the login's "Базы данных" as a person does it: "Создать
базу..." with a path typed and without a settings store, "Выбрать", "Готово". The login
goes to the new database; "Генерация базы данных" then meets a settings store that cannot
be opened: it says once that layouts are not saved, and the window opens, also the second
time, without a word."""
import os
import re

import klonar_e2e as k

NOT_SAVED = re.compile(r"расположение окон и таблиц в этом сеансе не сохраняется")


def answer(app, text, button):
    box = k.message_box(app, text)
    k.press(k.find(box, "push button", button))
    k.wait_for(lambda: not k.showing(box), describe=f"the box {text!r} to close")


def gone(app, role, caption):
    k.wait_for(lambda: not k.find_all(app, role, caption, only_showing=True),
               describe=f"{role} {caption!r} to close")


def test(s):
    home = s.path("home")
    app = s.start_designer_in(home, {"XDG_CONFIG_HOME": s.path("config")})
    login = k.find(app, "dialog", "Вход в систему")
    k.set_text(k.find(login, "text", "Пользователь"), "SYSDBA")
    k.set_text(k.find(login, "password text", "Пароль"), k.PASSWORD)

    k.press_modal(k.find(login, "push button", "Базы данных"))
    answer(app, "Не найден файл с списком баз данных", k.OK)
    databases = k.find(app, "dialog", "Базы данных")
    k.press_modal(k.find(databases, "push button", "Создать базу..."))
    new = k.find(app, "dialog", "Новая база метаданных")
    path = k.find(new, "text", "Путь к базе метаданных")
    assert k.text_of(path) == os.path.join(home, "klonar.fdb"), k.text_of(path)
    meta = os.path.join(home, "meta.fdb")
    k.set_text(path, meta)
    settings = k.find(new, "text", "Путь к хранилищу настроек")
    k.wait_for(lambda: k.text_of(settings) == os.path.join(home, "meta_ini.fdb"),
               describe="the settings store beside the new database")
    assert k.text_of(k.find(new, "text", "Пользователь")) == "SYSDBA"
    store = k.find(new, "check box", "Создать хранилище настроек")
    k.press(store)
    k.wait_for(lambda: not k.checked(store), describe="the settings store left out")
    k.screenshot(s.path("new-metadata.png"))
    k.press(k.find(new, "push button", "Создать"))
    gone(app, "dialog", "Новая база метаданных")
    assert os.path.exists(meta) and not os.path.exists(os.path.join(home, "meta_ini.fdb"))
    k.screenshot(s.path("databases.png"))
    k.press_modal(k.find(databases, "push button", "Выбрать"))
    answer(app, re.compile(r"Файла со списком путей не найдено"), k.YES)
    gone(app, "dialog", "Базы данных")
    with open(os.path.join(home, "klonar.ini"), "rb") as f:
        assert f.read().decode("cp1251") == f"meta|{meta}|Да||||||||||\r\n"

    k.press_modal(k.find(login, "push button", "Готово"))
    gone(app, "dialog", "Вход в систему")
    main = k.find(app, "frame", "Klonar")
    assert not k.find_all(app, "alert", None, only_showing=True), "a box was shown"

    k.press_modal(k.menu_item(app, "Репликация", "Генерация базы данных"))
    k.message_box(app, NOT_SAVED)
    k.screenshot(s.path("store-not-saved.png"))
    answer(app, NOT_SAVED, k.OK)
    k.find(app, "frame", "Генерация базы данных")
    k.press(k.menu_item(app, "Окна", "Закрыть окно"))
    gone(app, "frame", "Генерация базы данных")
    k.press(k.menu_item(app, "Репликация", "Генерация базы данных"))
    k.find(app, "frame", "Генерация базы данных")
    assert not k.find_all(app, "alert", None, only_showing=True), "the box came again"
    assert main is not None
    assert k.exit_designer(app, s.processes[-1]) == 0


if __name__ == "__main__":
    k.main(test)
