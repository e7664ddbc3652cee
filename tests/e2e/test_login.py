"""The designer as a person starts it: the login dialog at start, "Готово" with a user and
password, the main window with its menus, then "Выход" from the menu answered "Да"."""
import klonar_e2e as k


def test(s):
    home = s.designer_home()
    app = s.start_designer(home)
    main = s.login(app)
    for caption in ("Генерация базы данных", "Копирование таблицы", "Создание инсталлятора"):
        k.menu_item(app, caption)

    code = k.exit_designer(app, s.processes[-1])
    assert code == 0, f"klonar ended with exit code {code}"
    assert main is not None


if __name__ == "__main__":
    k.main(test)
