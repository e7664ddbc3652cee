"""The designer as a person starts it: the login dialog at start, "Готово" with a user and
password, the main window with its menus, then "Выход" from the menu answered "Да"."""
import klonar_e2e as k


def test(s):
    home = s.designer_home()
    app = s.start_designer(home)
    main = s.login(app)
    for caption in ("Генерация базы данных", "Копирование таблицы", "Создание инсталлятора"):
        k.menu_item(app, caption)

    k.press_modal(k.menu_item(app, "Файл", "Выход"))
    question = k.wait_for(
        lambda: next((a for a in k.find_all(app, None, None, only_showing=True)
                      if k.role(a) in ("alert", "dialog")
                      and k.find_all(a, "label", "Выйти из программы ?")), None),
        describe="the question \"Выйти из программы ?\"")
    k.press(k.find(question, "push button", k.YES))
    code = s.processes[-1].wait(20)
    assert code == 0, f"klonar ended with exit code {code}"
    assert main is not None


if __name__ == "__main__":
    k.main(test)
