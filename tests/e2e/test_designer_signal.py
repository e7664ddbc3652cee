"""SIGTERM (a logout, a kill) reaching the designer while it waits for the user, with a grid
window open and the keyboard in its grid: it ends at once with exit code 1, its windows torn
down without being closed; the embedded engine lets go of its databases."""
import signal
import time

import pyatspi

import klonar_e2e as k


def test(s):
    home = s.designer_home()
    k.isql(f"{home}/klonar.fdb", "insert into MODULES values (1, 'Клиент', null);\ncommit;\n")
    app = s.start_designer(home, env={"XDG_CONFIG_HOME": s.path("config")})
    s.login(app)
    k.press(k.menu_item(app, "Инсталляция", "Модули"))
    modules = k.find(k.find(app, "frame", "Модули"), "table", "Модули")
    k.wait_for(lambda: modules.queryTable().nRows == 1, describe="the module row")
    k.click(k.cell(modules, 0, "Название модуля"))
    k.wait_for(lambda: modules.getState().contains(pyatspi.STATE_FOCUSED),
               describe="the keyboard in the module grid")
    designer = s.processes[-1]
    designer.send_signal(signal.SIGTERM)
    started = time.monotonic()
    code = designer.wait(60)
    assert code == 1, f"klonar ended with exit code {code}"
    assert time.monotonic() - started < 20, "klonar took more than 20 s to end"
    out = k.isql(f"{home}/klonar.fdb", "select count(*) from PROJECT;")
    assert "COUNT" in out, out


if __name__ == "__main__":
    k.main(test)
