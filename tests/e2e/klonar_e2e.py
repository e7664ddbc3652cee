"""Drives the real programs through the accessibility bus, as a screen reader does.

Every control is found by its role and its accessible name (a caption, a hint, or the text
of the label whose buddy it is), never by an object name or a position, so a test that
passes here means a person with a screen reader can do the same.

The module runs inside `run.sh`, which gives it an X server (Xvfb) and a private session
bus; `Session` starts the accessibility bus in it and the program under test.

    with Session() as s:
        home = s.designer_home()
        app = s.start_designer(home)
        login = s.find(app, "dialog", "Вход в систему")
        ...
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402
import pyatspi  # noqa: E402

BIN_DIR = os.environ.get("KLONAR_TEST_BIN_DIR", "")
PASSWORD = os.environ.get("KLONAR_PASSWORD", "masterkey")

# What a screen reader reports for the controls of our programs (Qt 6 on at-spi2).
YES = re.compile(r"^&?(Yes|Да)$")
NO = re.compile(r"^&?(No|Нет)$")
OK = re.compile(r"^&?(OK|ОК|Ok)$")


class E2EError(AssertionError):
    pass


def _matches(pattern, text):
    if pattern is None:
        return True
    if isinstance(pattern, re.Pattern):
        return pattern.search(text or "") is not None
    return (text or "") == pattern


def role(acc):
    try:
        return acc.getRoleName()
    except Exception:
        return ""


def name(acc):
    try:
        return acc.name or ""
    except Exception:
        return ""


def children(acc):
    try:
        n = acc.childCount
    except Exception:
        return []
    out = []
    for i in range(n):
        try:
            c = acc.getChildAtIndex(i)
        except Exception:
            c = None
        if c is not None:
            out.append(c)
    return out


def walk(root, max_depth=40):
    """Every accessible below root (root included), breadth first."""
    queue = [(root, 0)]
    while queue:
        acc, depth = queue.pop(0)
        yield acc
        if depth < max_depth:
            queue.extend((c, depth + 1) for c in children(acc))


def showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def enabled(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_ENABLED)
    except Exception:
        return False


def checked(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_CHECKED)
    except Exception:
        return False


def find_all(root, role_name=None, name_pattern=None, only_showing=False):
    return [
        a
        for a in walk(root)
        if (role_name is None or role(a) == role_name)
        and _matches(name_pattern, name(a))
        and (not only_showing or showing(a))
    ]


def pump():
    """Takes in the bus events that have come (the focus changes the programs announce)."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(what, timeout=20.0, step=0.2, describe="condition"):
    """Calls what() until it returns something true; that value, or E2EError at timeout. The
    one place that polls: what a program does is seen on the bus, checked again every step."""
    end = time.time() + timeout
    last_error = None
    while time.time() < end:
        pump()
        try:
            value = what()
            if value:
                return value
        except Exception as e:  # the tree changes while it is walked
            last_error = e
        time.sleep(step)
    raise E2EError(f"timed out waiting for {describe}" + (f" ({last_error})" if last_error else ""))


# The control that has the keyboard focus, as the programs last announced it: a grid's cell
# editor too, which is not among the grid's children on the bus.
_focus = {"control": None}


def _focus_changed(event):
    if event.detail1:
        _focus["control"] = event.source


def focused_control():
    pump()
    return _focus["control"]


def has_focus(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_FOCUSED)
    except Exception:
        return False


def find(root, role_name, name_pattern=None, timeout=20.0, only_showing=True):
    """The first control of that role and name below root, waited for."""

    def look():
        found = find_all(root, role_name, name_pattern, only_showing)
        return found[0] if found else None

    return wait_for(look, timeout, describe=f"{role_name} {name_pattern!r}")


def press(acc):
    """Presses a button, a menu item, a check box or a tab: its first action."""
    action = acc.queryAction()
    if action.nActions < 1:
        raise E2EError(f"{role(acc)} {name(acc)!r} has no action")
    action.doAction(0)


def press_modal(acc):
    """Presses something that opens a modal dialog: the call returns only when the dialog
    closes, so it is made with a short bus timeout whose error is expected."""
    Atspi.set_timeout(1500, 1500)
    try:
        press(acc)
    except Exception:
        pass
    finally:
        Atspi.set_timeout(25000, 120000)


def set_text(acc, text):
    """Sets a text field's contents without key events."""
    acc.queryEditableText().setTextContents(text)


def click(acc, dx=None, dy=None, until=None):
    """A mouse click into a control, as a person gives it the focus: at its middle, or dx, dy
    from its top left corner. Returns once the control has the focus, or once until() holds
    for a click that moves it elsewhere (one that opens a dialog)."""
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x = e.x + (e.width // 2 if dx is None else dx)
    y = e.y + (e.height // 2 if dy is None else dy)
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
    wait_for(until or (lambda: has_focus(acc)), describe=f"the click on {role(acc)} {name(acc)!r}")


def _shown(acc):
    """What a control shows of its text: the text, or for a password field its length."""
    if role(acc) == "password text":
        return acc.queryText().characterCount
    return text_of(acc)


def type_keys(text, delay=120, shows=None):
    """Types into the control that has the focus (a grid cell, whose editor the first key
    opens) and returns once it shows what it should: `shows`, by default the text typed. A
    key lost on the way (xdotool types a character missing from the keyboard map, Cyrillic,
    by binding it to a spare key for that one press, and a busy program can read the key
    after the binding is undone) is typed again, slower."""
    expected = text if shows is None else shows
    for pace in (delay, delay * 2, delay * 4):
        subprocess.run(["xdotool", "type", "--delay", str(pace), text], check=True)
        try:
            wait_for(lambda: text_of(focused_control()) == expected, timeout=5,
                     describe=f"{expected!r} typed")
            return
        except E2EError:
            set_text(focused_control(), expected[:len(expected) - len(text)])
    raise E2EError(f"typing {text!r} gave {text_of(focused_control())!r}")


def type_text(acc, text):
    """Types into a control as a person does: focus, then key presses; returns once the
    control shows the text (a password field: as many characters). A key lost on the way
    (see type_keys) is typed again, slower. (The program answers grabFocus once it has moved
    the focus.)"""
    before = _shown(acc)
    expected = before + len(text) if role(acc) == "password text" else before + text
    for delay in ("20", "80", "160"):
        acc.queryComponent().grabFocus()
        subprocess.run(["xdotool", "type", "--delay", delay, text], check=True)
        try:
            wait_for(lambda: _shown(acc) == expected, timeout=5, describe=f"{text!r} typed")
            return
        except E2EError:
            set_text(acc, "" if role(acc) == "password text" else before)
    raise E2EError(f"typing {text!r} into {role(acc)} {name(acc)!r} gave {_shown(acc)!r}")


def key(*keys):
    """Presses keys on the focused control, e.g. key("Return") or key("ctrl+w"). The keys
    reach the program in order with whatever is typed or clicked after them, but not with
    what is done over the bus: wait for what they do before that."""
    subprocess.run(["xdotool", "key", "--delay", "50", *keys], check=True)


def text_of(acc):
    """The whole text a control shows (a log window's edit, a label is its name)."""
    try:
        t = acc.queryText()
        return t.getText(0, -1)
    except Exception:
        return name(acc)


def table_cells(table):
    """The texts of a grid's cells as rows of strings (header cells left out)."""
    t = table.queryTable()
    rows = []
    for r in range(t.nRows):
        row = []
        for c in range(t.nColumns):
            cell = t.getAccessibleAt(r, c)
            row.append(name(cell) if cell is not None else "")
        rows.append(row)
    return rows


def table_headers(table):
    t = table.queryTable()
    return [t.getColumnDescription(c) for c in range(t.nColumns)]


def cell(table, row, title):
    """The grid cell of a row (from 0; -1 the last) under a column title."""
    t = table.queryTable()
    column = table_headers(table).index(title)
    return t.getAccessibleAt(row if row >= 0 else t.nRows + row, column)


def dump(root, out=sys.stderr, max_depth=12):
    """Prints the tree below root: for finding out why a control cannot be found."""

    def rec(acc, depth):
        if depth > max_depth:
            return
        out.write("  " * depth + f"[{role(acc)}] {name(acc)!r}\n")
        for c in children(acc):
            rec(c, depth + 1)

    rec(root, 0)


def screenshot(path, window=None):
    """A picture of the whole X screen, or of the top-level window of that title (a modal
    dialog over another one shows black in a picture of the screen): through the build's
    klonar_grab, else xwd and ImageMagick (the screen only), else says so."""
    grab = os.path.join(BIN_DIR, "klonar_grab")
    if os.path.exists(grab):
        ids = []
        if window:
            ids = subprocess.run(["xdotool", "search", "--name", f"^{re.escape(window)}$"],
                                 capture_output=True, text=True).stdout.split()
        env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        return subprocess.run([grab, path, *ids[-1:]], env=env,
                              capture_output=True).returncode == 0
    convert = "/usr/bin/convert"
    if not shutil.which("xwd") or not os.path.exists(convert):
        print(f"no screenshot {path}: xwd or ImageMagick is missing", file=sys.stderr)
        return False
    xwd = subprocess.run(["xwd", "-root", "-silent"], capture_output=True, check=True)
    subprocess.run([convert, "xwd:-", f"png:{path}"], input=xwd.stdout, check=True)
    return True


def keep_sanitizer_output(text, program):
    """Under `make test-sanitize` (run.sh names the test's report folder): keeps the
    undefined-behaviour reports in a program's output there, where the run's listing finds
    them; GCC's runtime for them writes to the program's stderr only."""
    folder = os.environ.get("KLONAR_SANITIZER_TEST_REPORTS")
    if folder and "runtime error:" in text:
        path = tempfile.mkstemp(prefix=f"report.{program}.", dir=folder)[1]
        with open(path, "w") as f:
            f.write(text)


def cli(*args, env=None, check=True):
    """Runs klonar-cli; its completed process."""
    e = dict(os.environ)
    e.setdefault("KLONAR_PASSWORD", PASSWORD)
    if env:
        e.update(env)
    p = subprocess.run([os.path.join(BIN_DIR, "klonar-cli"), *args], capture_output=True,
                       text=True, env=e)
    keep_sanitizer_output(p.stderr, "klonar-cli")
    if check and p.returncode != 0:
        raise E2EError(f"klonar-cli {' '.join(args)} exited {p.returncode}:\n{p.stdout}{p.stderr}")
    return p


def isql(database, sql, charset="UTF8"):
    """Runs SQL on a database with Firebird's isql; its output."""
    p = subprocess.run(["isql-fb", "-q", "-ch", charset, "-user", "SYSDBA", "-password", PASSWORD,
                        database], input=sql, capture_output=True, text=True)
    if p.returncode != 0 or "Statement failed" in p.stderr:
        raise E2EError(f"isql on {database} failed:\n{p.stdout}{p.stderr}")
    return p.stdout


def _accessibility_bus_up():
    """Whether the launcher has taken its name on the session bus and hands out the address
    of the accessibility bus (where the registry starts on the first call, as the desktop's
    children are asked for here)."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    owned = session.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                              "org.freedesktop.DBus", "NameHasOwner",
                              GLib.Variant("(s)", ("org.a11y.Bus",)), GLib.VariantType("(b)"),
                              Gio.DBusCallFlags.NONE, 2000, None).unpack()[0]
    if not owned:
        return False
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 2000,
                                None).unpack()[0]
    return bool(address) and Atspi.get_desktop(0).get_child_count() >= 0


class Session:
    """An accessibility bus, a scratch folder and the programs started in it. Programs are
    ended when the session ends; the folder is removed unless the test failed or
    KLONAR_E2E_KEEP is set."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="klonar-e2e-")
        self.processes = []
        self._bus = None

    def __enter__(self):
        launcher = "/usr/libexec/at-spi-bus-launcher"
        self._bus = subprocess.Popen([launcher, "--launch-immediately"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # A program started before the accessibility bus is there stays silent.
        wait_for(_accessibility_bus_up, timeout=30, describe="the accessibility bus")
        Atspi.set_timeout(25000, 120000)
        self._focus = Atspi.EventListener.new(_focus_changed)
        self._focus.register("object:state-changed:focused")
        return self

    def __exit__(self, kind, value, tb):
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
        if self._bus:
            self._bus.terminate()
        for log in sorted(os.listdir(self.folder)):
            if log.endswith(".log"):
                with open(self.path(log), errors="replace") as f:
                    keep_sanitizer_output(f.read(), log.split(".")[0])
        if kind is None and not os.environ.get("KLONAR_E2E_KEEP"):
            shutil.rmtree(self.folder, ignore_errors=True)
        else:
            print(f"scratch folder kept: {self.folder}", file=sys.stderr)
        return False

    def path(self, *parts):
        return os.path.join(self.folder, *parts)

    def designer_home(self, name="designer"):
        """The designer's data folder (KLONAR_HOME) with a database list whose default entry
        is a fresh metadata database and settings store there."""
        home = self.path(name)
        os.makedirs(home, exist_ok=True)
        meta = os.path.join(home, "klonar.fdb")
        settings = os.path.join(home, "klonar_ini.fdb")
        cli("init-metadata", meta, "--user", "SYSDBA")
        cli("init-settings", settings, "--user", "SYSDBA")
        line = f"Тест|{meta}|Да|{home}||{settings}|||||||\r\n"
        with open(os.path.join(home, "klonar.ini"), "wb") as f:
            f.write(line.encode("cp1251"))
        return home

    def start(self, argv, cwd=None, env=None, app_name=None, timeout=30.0):
        """Starts a program with accessibility on; its application on the desktop when
        app_name is given (the application title, e.g. "Репликация"), else the process."""
        e = dict(os.environ)
        e.update({
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_ACCESSIBILITY": "1",
            "QT_QPA_PLATFORM": "xcb",
            "KLONAR_PASSWORD": PASSWORD,
        })
        e.setdefault("KLONAR_MACHINE", self.path("machine.ini"))
        if env:
            e.update(env)
        log = open(self.path(os.path.basename(argv[0]) + f".{len(self.processes)}.log"), "w")
        p = subprocess.Popen(argv, cwd=cwd or self.folder, env=e, stdout=log,
                             stderr=subprocess.STDOUT)
        self.processes.append(p)
        if app_name is None:
            return p
        return self.application(app_name, timeout, process=p)

    def application(self, app_name, timeout=30.0, process=None):
        def look():
            if process is not None and process.poll() is not None:
                raise E2EError(f"the program ended with exit code {process.returncode}")
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                a = desktop.getChildAtIndex(i)
                if a is not None and name(a) == app_name:
                    return a
            return None

        return wait_for(look, timeout, describe=f"application {app_name!r}")

    def start_designer(self, home, env=None):
        """klonar with its files in home (KLONAR_HOME), started there; its application
        "Репликация"."""
        e = {"KLONAR_HOME": home}
        if env:
            e.update(env)
        return self.start([os.path.join(BIN_DIR, "klonar")], cwd=home, env=e,
                          app_name="Репликация")

    def start_designer_in(self, home, env=None):
        """klonar with the data folder home (KLONAR_HOME), which may not exist yet, started
        in the scratch folder; its application "Репликация"."""
        e = {"KLONAR_HOME": home}
        if env:
            e.update(env)
        return self.start([os.path.join(BIN_DIR, "klonar")], env=e, app_name="Репликация")

    def login(self, app, user="SYSDBA", password=PASSWORD):
        """Answers the login dialog that the designer opens at start; the main window."""
        dialog = find(app, "dialog", "Вход в систему")
        set_text(find(dialog, "text", "Пользователь"), user)
        set_text(find(dialog, "password text", "Пароль"), password)
        press(find(dialog, "push button", "Готово"))
        wait_for(lambda: not find_all(app, "dialog", "Вход в систему", only_showing=True),
                 describe="the login dialog to close")
        return find(app, "frame", "Klonar")


def menu_item(app, *path):
    """The menu item at a path of captions, e.g. menu_item(app, "Репликация",
    "Генерация базы данных"); "&" marks and "..." are ignored in the comparison. It is
    returned once it is enabled, as a person waits for a command to become available (the
    commands are enabled a moment after a login, not at once)."""
    def plain(text):
        return text.replace("&", "").rstrip(".").strip()

    node = find(app, "menu bar", None, only_showing=False)
    for caption in path:
        node = wait_for(lambda: next((a for a in walk(node, 3)
                                      if role(a) in ("menu item", "menu") and a is not node
                                      and plain(name(a)) == plain(caption)), None),
                        describe=f"menu item {caption!r}")
    wait_for(lambda: enabled(node), describe=f"menu item {path[-1]!r} to be enabled")
    return node


def create_database(path, sql=""):
    """A new database at path (dialect 1, default character set WIN1251) with the
    statements of sql run in it."""
    script = (f"set sql dialect 1;\ncreate database '{path}' user 'SYSDBA' password "
              f"'{PASSWORD}' default character set WIN1251;\n{sql}\ncommit;\n")
    p = subprocess.run(["isql-fb", "-q", "-b"], input=script, capture_output=True, text=True)
    if p.returncode != 0:
        raise E2EError(f"creating {path} failed:\n{p.stdout}{p.stderr}")


def exit_designer(app, process):
    """Ends the designer as a person does: "Выход" from the menu, the question answered
    "Да"; its exit code."""
    press_modal(menu_item(app, "Файл", "Выход"))
    press(find(message_box(app, "Выйти из программы ?"), "push button", YES))
    return process.wait(20)


def message_box(app, text):
    """The message box or dialog showing that text, waited for."""
    return wait_for(
        lambda: next((a for a in find_all(app, None, None, only_showing=True)
                      if role(a) in ("alert", "dialog") and find_all(a, "label", text)), None),
        describe=f"the message {text!r}")


def main(test):
    """Runs a test function of one Session argument; exit code 0 or 1 for CTest."""
    try:
        with Session() as s:
            test(s)
    except Exception as e:
        import traceback
        traceback.print_exc()
        print(f"FAILED: {e}", file=sys.stderr)
        sys.exit(1)
    print("passed")
