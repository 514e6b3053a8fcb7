#!/usr/bin/env python3
"""What a screen reader user meets in Lumora, asked over the real accessibility bus.

Runs inside a virtual X server and a D-Bus session of its own (see tests/CMakeLists.txt):

  screenreader.py LUMORA LUMORA_TOOL INQUIRY.xml [OUT_DIR]

1. walk:    every field of the window is named, the mandatory ones say so, both choice groups of the background
            sheet are named by their question, and every text field's text is the field's value;
2. offsets: every one-line field answers for the character, word and sentence at, before and after every offset,
            the end of its text included, within a time limit (a field that loops there freezes the window);
3. orca:    Orca, with its debug log, hears the value of every field of sheet 1 in full while Tab walks the sheet,
            and on sheet 5 the groups and the boxes that cannot be chosen.

Waits are on the bus (the state of an object, a line in Orca's log), each with a deadline; nothing sleeps for a
fixed time. Prints "Skipped: <why>" and exits 0 where a tool it needs is missing.
"""

import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def skip(reason):
    print("Skipped: " + reason)
    sys.exit(0)


try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
    import pyatspi
except (ImportError, ValueError) as error:
    skip("python3-pyatspi is missing (%s)" % error)

for tool in ("orca", "xdotool"):
    if not shutil.which(tool):
        skip("%s is missing" % tool)

LUMORA, TOOL, INQUIRY = sys.argv[1:4]
OUT_DIR = sys.argv[4] if len(sys.argv) > 4 else None

# The whole run takes well under a minute on an idle machine; a hang anywhere is a failure, not a stuck test.
signal.signal(signal.SIGALRM, lambda *_: fail("the screen-reader test took longer than 90 s"))
signal.alarm(90)

# The accessible name of each text field, as its label says it (without the colon), and whether it is mandatory.
TEXT_FIELDS = {
    "edStammInstitution": ("Die Anfrage wird durch folgende Institution/Organisation vorgetragen", True),
    "cmbStammAnrede": ("Anrede", False),
    "edStammTitel": ("Titel", False),
    "edStammVorname": ("Vorname", True),
    "edStammNachname": ("Nachname", True),
    "edStammAbteilungBereich": ("Abteilung / Bereich", False),
    "edStammStrasse": ("Straße", True),
    "edStammPLZ": ("PLZ", True),
    "edStammOrt": ("Ort", True),
    "edStammTelefon": ("Telefon", True),
    "edStammFax": ("Fax", False),
    "edStammEMail": ("E-Mail", True),
    "memProblembeschreibung": ("Problembeschreibung (Freitext)", True),
    "memLoesungsansatz": ("Lösungsansatz für das geschilderte Problem (Freitext)", True),
    "memAltLoesungsansatz": (
        "Alternative Lösung für das geschilderte Problem / Position der Gegenpartei (Freitext)", True),
    "memHintergrundSonstigesKategorie": ("Sonstige Kategorie der Anfrage", False),
    "memHintergrundSonstigesSachverhalt": ("Sonstiger Grund der Anfrage", False),
    "edRelevanzAnzahlDiesesJahr": ("dieses Jahr", True),
    "edRelevanzAnzahlVorherigesJahr": ("vorheriges Jahr", True),
    "edRelevanzAnzahlKliniken": (
        "In wievielen Kliniken ist der angefragte Sachverhalt relevant (Schätzung)", True),
    "memRelevanzPexalSystem": ("Warum ist der angefragte Sachverhalt für das Pexal System von Relevanz?", True),
    "memDokumente": ("Folgende relevante, den angefragten Sachverhalt betreffende Dokumente sind angefügt", False),
    "memDokumentePerPost": (
        "Folgende relevante, den angefragten Sachverhalt betreffende Dokumente werden per Post versandt", False),
}
# Sheet 1 in its keyboard order.
SHEET1 = ["edStammInstitution", "cmbStammAnrede", "edStammTitel", "edStammVorname", "edStammNachname",
          "edStammAbteilungBereich", "edStammStrasse", "edStammPLZ", "edStammOrt", "edStammTelefon", "edStammFax",
          "edStammEMail"]
GROUPS = {"Kategorie der Anfrage": (pyatspi.ROLE_RADIO_BUTTON, 5), "Grund der Anfrage": (pyatspi.ROLE_CHECK_BOX, 5)}
FIELD_ROLES = (pyatspi.ROLE_TEXT, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON)

processes = []
failures = []


def fail(message):
    for process in reversed(processes):
        if process.poll() is None:
            process.kill()
    print("FAIL: " + message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def wait_for(what, probe, seconds):
    """Asks probe until it answers something true; fails after seconds."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            answer = probe()
        except Exception:  # an object that is not yet or no longer there
            answer = None
        if answer:
            return answer
        if time.monotonic() > deadline:
            fail("waited %d s in vain for %s" % (seconds, what))
        # A short pause between two questions, so the bus is not flooded; the answer decides, not the pause.
        time.sleep(0.05)


def descendants(root):
    stack = [root]
    while stack:
        node = stack.pop()
        yield node
        try:
            stack.extend(reversed([node.getChildAtIndex(i) for i in range(node.childCount)]))
        except Exception:
            pass


def field_values():
    result = subprocess.run([TOOL, "json", INQUIRY], capture_output=True, check=True)
    values = {}
    for sheet in json.loads(result.stdout)["sheets"]:
        for field in sheet["fields"]:
            value = field["value"]
            values[field["name"]] = value.replace("\r\n", "\n") if isinstance(value, str) else value
    return values


def lumora_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name.lower() == "lumora" and app.childCount > 0:
            return app
    return None


def focused(obj):
    return obj.getState().contains(pyatspi.STATE_FOCUSED)


def text_of(obj):
    text = obj.queryText()
    return text.getText(0, -1)


def walk(window, values):
    """Every field named, the mandatory ones described, both groups named, every text the field's value."""
    by_name = {}
    groups = {}
    for obj in descendants(window):
        role = obj.getRole()
        if role in FIELD_ROLES:
            check(obj.name.strip() != "", "a %s without a name" % obj.getRoleName())
            by_name.setdefault(obj.name, []).append(obj)
        if role == pyatspi.ROLE_PANEL:
            for question in GROUPS:
                if obj.name.startswith(question):
                    groups[question] = obj
    for field, (name, mandatory) in TEXT_FIELDS.items():
        found = by_name.get(name, [])
        check(found, "no field named %r" % name)
        for obj in found:
            if obj.getRole() == pyatspi.ROLE_COMBO_BOX:
                check(obj.name == name, "combo box %r" % name)
                continue
            description = obj.description
            check(("Pflichtfeld" in description) == mandatory,
                  "%s: description %r, mandatory %s" % (field, description, mandatory))
            check(text_of(obj) == values[field], "%s: getText(0, -1) is %r, the field holds %r"
                  % (field, text_of(obj), values[field]))
    for question, (role, count) in GROUPS.items():
        group = groups.get(question)
        check(group is not None, "no group named %r" % question)
        if group is not None:
            members = [obj for obj in descendants(group) if obj.getRole() == role]
            check(len(members) == count, "group %r holds %d choices" % (question, len(members)))
    return by_name


BOUNDARIES = {
    "character": pyatspi.TEXT_BOUNDARY_CHAR,
    "word": pyatspi.TEXT_BOUNDARY_WORD_START,
    "sentence": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
    "line": pyatspi.TEXT_BOUNDARY_LINE_START,
}


def ask_every_offset(window):
    """The word and sentence at, before and after every offset of every one-line field, the end included."""
    asked = 0
    started = time.monotonic()
    for obj in descendants(window):
        if obj.getRole() != pyatspi.ROLE_TEXT or obj.getState().contains(pyatspi.STATE_MULTI_LINE):
            continue
        text = obj.queryText()
        whole = text.getText(0, -1)
        for offset in range(0, len(whole) + 1):
            for kind, boundary in BOUNDARIES.items():
                for ask in ("getTextAtOffset", "getTextBeforeOffset", "getTextAfterOffset"):
                    try:
                        item, start, end = getattr(text, ask)(offset, boundary)
                    except Exception as error:
                        fail("%r gave no answer to %s(%d, %s) of %d characters: %s"
                             % (obj.name, ask, offset, kind, len(whole), error))
                    asked += 1
                    check(0 <= start <= end <= len(whole) and item == whole[start:end],
                          "%r: %s(%d, %s) gave %r at %d..%d" % (obj.name, ask, offset, kind, item, start, end))
    print("offsets: %d questions answered in %.1f s" % (asked, time.monotonic() - started))


class Transcript:
    """What Orca said, one utterance a line of its log (SPEECH OUTPUT: 'text' and the voice it used), read as the
    log grows."""

    LINE = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)? ?\{[^{}]*\}$")

    def __init__(self, path):
        self.path = path
        self.read_to = 0
        self.rest = ""
        self.lines = []

    def __call__(self):
        if os.path.exists(self.path):
            with open(self.path, encoding="utf-8", errors="replace") as log:
                log.seek(self.read_to)
                chunk = log.read()
                self.read_to = log.tell()
            *complete, self.rest = (self.rest + chunk).split("\n")
            for line in complete:
                match = self.LINE.search(line)
                if match:
                    self.lines.append(match.group(1))
        return self.lines


def orca_run(app, window, by_name, values, env, work):
    started = time.monotonic()
    log_path = os.path.join(OUT_DIR or work, "orca.log")
    if os.path.exists(log_path):
        os.remove(log_path)  # the last run's log would tell of an Orca that is not there
    deadline = time.monotonic() + 15
    # Orca runs once per user; another test's Orca is waited for, never ended.
    while subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True).returncode == 0:
        if time.monotonic() > deadline:
            fail("another Orca of this user is running; Orca runs only once per user")
        time.sleep(0.1)
    # Orca writes its log through a block buffer; opened line by line, the log can be waited on, line by line.
    launcher = ("import builtins, runpy, sys\n"
                "sys.argv = sys.argv[1:]\n"
                "log = sys.argv[1][len('--debug-file='):]\n"
                "real_open = builtins.open\n"
                "def line_buffered(file, mode='r', *args, **kwargs):\n"
                "    if file == log and mode == 'w':\n"
                "        return real_open(file, mode, 1, *args, **kwargs)\n"
                "    return real_open(file, mode, *args, **kwargs)\n"
                "builtins.open = line_buffered\n"
                "runpy.run_path(sys.argv[0], run_name='__main__')\n")
    orca = subprocess.Popen([sys.executable, "-c", launcher, shutil.which("orca"), "--debug-file=" + log_path,
                             "--debug", "--user-prefs=" + os.path.join(work, "orca")],
                            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    processes.append(orca)
    wait_for("Orca to start", lambda: os.path.exists(log_path) and "ORCA: Starting registry" in open(log_path).read(), 20)
    spoken = Transcript(log_path)
    print("orca started after %.1f s" % (time.monotonic() - started))

    window_id = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(processes[0].pid)],
                               capture_output=True, text=True, check=True).stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window_id], check=True)

    def heard_since(count, name):
        lines = spoken()[count:]
        return lines if any(name in line for line in lines) else None

    transcript = {}
    # Sheet 1: the first field is focused through the bus, then Tab walks the sheet as a user would.
    # The focus goes to the last field first, so that Orca hears it move to the first one whatever held it before.
    last = by_name[TEXT_FIELDS[SHEET1[-1]][0]][0]
    last.queryComponent().grabFocus()
    wait_for("the focus on %s" % SHEET1[-1], lambda: focused(last), 10)
    wait_for("Orca to speak %s" % SHEET1[-1], lambda: heard_since(0, TEXT_FIELDS[SHEET1[-1]][0]), 10)
    first = by_name[TEXT_FIELDS[SHEET1[0]][0]][0]
    count = len(spoken())
    first.queryComponent().grabFocus()
    for index, field in enumerate(SHEET1):
        name = TEXT_FIELDS[field][0]
        target = [obj for obj in by_name[name] if obj.getRole() == pyatspi.ROLE_TEXT][0]
        if index > 0:
            subprocess.run(["xdotool", "key", "Tab"], check=True)
        wait_for("the focus on %s" % field, lambda: focused(target), 10)
        lines = wait_for("Orca to speak %s" % field, lambda: heard_since(count, name), 10)
        # What Orca says about one field may come in more than one utterance; wait until it names the value.
        value = values[field]
        if value:
            lines = wait_for("Orca to speak the value of %s" % field,
                             lambda: (heard_since(count, name) if any(value in l for l in spoken()[count:])
                                      else None), 5) or lines
        transcript[field] = spoken()[count:]
        count = len(spoken())
        check(not value or any(value in line for line in transcript[field]),
              "Orca said %r for %s, which holds %r" % (transcript[field], field, value))

    print("sheet 1 heard after %.1f s" % (time.monotonic() - started))
    # Sheet 5: through the groups; the reason group tells the boxes that are closed.
    sheet5 = []
    count = len(spoken())
    tab = next(o for o in descendants(window) if o.getRole() == pyatspi.ROLE_PAGE_TAB and o.name == "5. Hintergrund")
    tab.queryAction().doAction(0)
    strittig = by_name["strittiger Sachverhalt"][0]
    wait_for("sheet 5 on the screen", lambda: strittig.getState().contains(pyatspi.STATE_SHOWING), 10)
    strittig.queryComponent().grabFocus()
    wait_for("the focus on strittiger Sachverhalt", lambda: focused(strittig), 10)
    wait_for("Orca to speak the reason group", lambda: heard_since(count, "Grund der Anfrage"), 10)
    # Tab passes over the closed boxes (both "schwierig zu kodierender" cases and the assurance).
    steps = ["cbHintergrundAktuellerRechtsstreit", "cbHintergrundSonstigesSachverhalt",
             "memHintergrundSonstigesSachverhalt", "rbHintergrundGruppierung"]
    names = {"cbHintergrundAktuellerRechtsstreit": "aktueller Rechtsstreit",
             "cbHintergrundSonstigesSachverhalt": "Sonstiges",
             "memHintergrundSonstigesSachverhalt": "Sonstiger Grund der Anfrage",
             "rbHintergrundGruppierung": "Gruppierung"}
    for field in steps:
        before = len(spoken())
        subprocess.run(["xdotool", "key", "Tab"], check=True)
        wait_for("Orca to speak %s" % field, lambda: heard_since(before, names[field]), 10)
    sheet5 = spoken()[count:]
    check(any("Kategorie der Anfrage" in line for line in sheet5), "Orca did not name the category group")
    check(any("Nicht wählbar" in line for line in sheet5), "Orca did not tell the closed boxes")

    if OUT_DIR:
        with open(os.path.join(OUT_DIR, "orca-transcript.txt"), "w", encoding="utf-8") as out:
            for field in SHEET1:
                out.write("%s: %s\n" % (field, " | ".join(transcript[field])))
            out.write("sheet 5: %s\n" % " | ".join(sheet5))
    for field in SHEET1:
        print("orca %s: %s" % (field, " | ".join(transcript[field])))
    print("orca sheet 5: %s" % " | ".join(sheet5))
    orca.terminate()
    orca.wait(5)


def main():
    began = time.monotonic()
    values = field_values()
    work = tempfile.mkdtemp(prefix="lumora-screenreader-")
    env = dict(os.environ)
    env.update({
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        "QT_QPA_PLATFORM": "xcb",
        "XDG_DATA_HOME": os.path.join(work, "data"),
        "XDG_CONFIG_HOME": os.path.join(work, "config"),
        "XDG_CACHE_HOME": os.path.join(work, "cache"),
        # Orca switches the desktop's accessibility on in the settings; here that stays in memory.
        "GSETTINGS_BACKEND": "memory",
        # No speech synthesizer is started: what Orca would say is read from its log.
        "SPEECHD_ADDRESS": "unix_socket:" + os.path.join(work, "no-speech-dispatcher"),
    })
    try:
        # A question the window does not answer within 5 s is a failure, not a wait.
        Atspi.set_timeout(5000, 15000)
        lumora = subprocess.Popen([LUMORA, INQUIRY], env=env)
        processes.append(lumora)
        app = wait_for("Lumora on the accessibility bus", lumora_app, 20)
        window = wait_for("Lumora's window", lambda: next(
            (app.getChildAtIndex(i) for i in range(app.childCount)
             if app.getChildAtIndex(i).getRole() == pyatspi.ROLE_FRAME), None), 10)
        wait_for("the inquiry in the window", lambda: any(
            o.getRole() == pyatspi.ROLE_TEXT and o.name == "Vorname" and text_of(o) == values["edStammVorname"]
            for o in descendants(window)), 10)

        print("lumora on the bus after %.1f s" % (time.monotonic() - began))
        by_name = walk(window, values)
        print("walk done after %.1f s" % (time.monotonic() - began))
        ask_every_offset(window)
        orca_run(app, window, by_name, values, env, work)
        print("orca done after %.1f s" % (time.monotonic() - began))
    finally:
        for process in reversed(processes):
            if process.poll() is None:
                process.kill()
                process.wait()
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("%d failures" % len(failures))
        sys.exit(1)
    print("PASS")


main()
