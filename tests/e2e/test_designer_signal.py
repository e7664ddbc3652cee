"""SIGTERM (a logout, a kill) reaching the designer while it waits for the user: it ends at
once with exit code 1; the embedded engine lets go of its databases."""
import signal
import time

import klonar_e2e as k


def test(s):
    home = s.designer_home()
    app = s.start_designer(home, env={"XDG_CONFIG_HOME": s.path("config")})
    s.login(app)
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
