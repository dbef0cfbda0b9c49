#!/usr/bin/env python3
"""The window and the command line on one journal at once, with kill -9 among them.

For a bounded time (--seconds of load) the window program (purso_torture_window, the application
started as `purso` starts it, offscreen) adds, edits and deletes entries of its own, while two
loops run the real purso-cli: add, import --policy join, batch, report, backup now and backup
restore --policy add. A fraction of the command lines is killed at a random moment, and the window
once, after which it is started again and goes on.

Every write is logged before it is tried and again with its outcome, one JSON line each, appended
with one write(2) so that a kill never tears a line (the window logs its own; this driver logs each
command line's). A command's outcome is its exit code: 0 is done, a kill is unknown, anything else
failed. At the end, with every process stopped:

- PRAGMA integrity_check is ok;
- every write that was done is in the journal as logged (amount, category, subcategory, note,
  date), unless a later done write undid it (an edit, a delete, a batch move); for the window by
  the entry's identifier, for a command line by the write's note tag (the oldest row holding it);
- no failed write is there, a killed import is there whole or not at all, and a killed write left
  either its old or its new state;
- every other row is a copy a restore made: the copies are exactly the lines of the backups restored
  (of a killed restore all or none), with the batch moves that came after;
- every backup written is in the backup folder and parses, with as many entries as it claims;
- no command or window write failed for any reason but a journal that stayed busy for the whole
  busy timeout (a busy failure that came without waiting for it is a fault too).

The seed is printed (--seed repeats a run's choices, not its timing); on failure the work folder is
kept and named, and --check-only checks it again.
"""

import argparse
import collections
import datetime
import functools
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

LOOPS = ("A", "B")
WINDOW_CATEGORY = "Window"
BUSY_TEXT = "in use by another program"
COMMAND_DEADLINE = 90  # seconds a command line may take before it counts as hung
EPOCH = datetime.datetime(2001, 1, 1)
TAG = re.compile(r"^\[([A-Za-z0-9]+-\d+)\]")
GROUP = re.compile(r"\{(g\d+)\}")
MAX_RESTORED_ENTRIES = 4000  # a restore copies at most this many entries


def stamp(y, mo, d, h, mi, s=0):
    return (datetime.datetime(y, mo, d, h, mi, s) - EPOCH).total_seconds()


class Log:
    """JSON lines appended whole: one write(2) each on an O_APPEND descriptor."""

    def __init__(self, path):
        self.path = path
        self.fd = os.open(path, os.O_WRONLY | os.O_APPEND | os.O_CREAT | os.O_CLOEXEC, 0o600)
        self.lock = threading.Lock()

    def write(self, **line):
        line["t"] = time.time()
        data = (json.dumps(line) + "\n").encode()
        with self.lock:
            if os.write(self.fd, data) != len(data):
                raise OSError("short write to " + self.path)


def read_log(path):
    lines = []
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for text in f:
                lines.append(json.loads(text))
    return lines


def entry_state(amount, category, subcategory, note, date):
    """What the checks compare: whole cents, names, note, whole seconds."""
    return (round(amount * 100), category, subcategory, note, round(date))


def exchange_amount(amount):
    text = "%.2f" % amount
    return text[:-3] if text.endswith(".00") else text


EXCHANGE_DATE = re.compile(r"^(\d{4})-(\d\d)-(\d\d) (\d\d):(\d\d):(\d\d)$")


@functools.lru_cache(maxsize=None)
def parse_exchange_line(line):
    """An exchange line's entry, or None. Backups share most of their lines, so each is read once."""
    fields = line.rstrip("\r").split(",")
    if len(fields) < 5:
        return None
    date = EXCHANGE_DATE.match(fields[4].strip())
    try:
        amount = float(fields[0])
        when = stamp(*(int(part) for part in date.groups())) if date else None
    except ValueError:
        return None
    if when is None:
        return None
    none = lambda f: None if f == "(null)" else f.replace(";", ",").replace("'", '"')
    return entry_state(amount, none(fields[1]), none(fields[2]), none(fields[3]), when)


class Environment:
    def __init__(self, args, root):
        self.args = args
        self.root = root
        self.data = os.path.join(root, "data")
        self.cloud = os.path.join(root, "cloud")
        self.logs = os.path.join(root, "logs")
        self.files = os.path.join(root, "files")
        home = os.path.join(root, "home")
        runtime = os.path.join(root, "runtime")
        for folder in (self.data, self.cloud, self.logs, self.files, home, runtime):
            os.makedirs(folder, mode=0o700, exist_ok=True)
        os.chmod(runtime, 0o700)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "PURSO_DATA_DIR": self.data,
            "PURSO_CLOUD_DIR": self.cloud,
            "HOME": home,
            "XDG_DATA_HOME": home,
            "XDG_CONFIG_HOME": home,
            "XDG_RUNTIME_DIR": runtime,
            "LC_ALL": "C.UTF-8",
            "LANG": "C.UTF-8",
            "TZ": "UTC",
            "PURSO_STORE_BUSY_TIMEOUT_MS": str(args.busy_timeout_ms),
            "QT_QPA_PLATFORM": "offscreen",
            "QT_QUICK_BACKEND": "software",
        }

    @property
    def store(self):
        return os.path.join(self.data, "newPurso.sqlite")


class CommandLoop(threading.Thread):
    """One loop of purso-cli commands over entries of its own category, Loop<name>."""

    def __init__(self, name, env, seed, stop, faults):
        super().__init__(name="loop " + name, daemon=True)
        self.loop = name
        self.env = env
        self.random = random.Random(seed)
        self.stop = stop
        self.faults = faults
        self.category = "Loop" + name
        self.log = Log(os.path.join(env.logs, "loop-%s.log" % name))
        self.count = 0
        self.group = 0
        self.backups = []
        self.restores = 0
        self.stats = collections.Counter()
        self.durations = collections.defaultdict(lambda: collections.deque(maxlen=50))

    # Each write gets a tag of its own; entries of one group move together in a batch.
    def new_entry(self):
        self.count += 1
        tag = "%s-%d" % (self.loop, self.count)
        amount = self.random.randint(1, 99999) / 100.0 * self.random.choice((-1, 1))
        when = (self.random.randint(2020, 2024), self.random.randint(1, 12), self.random.randint(1, 28),
                self.random.randint(0, 23), self.random.randint(0, 59))
        note = "[%s]{g%d}" % (tag, self.group)
        state = {"amount": amount, "category": self.category, "subcategory": "in", "note": note,
                 "date": stamp(*when)}
        return tag, state, when

    def run_command(self, arguments, kind, may_kill=True, **details):
        """Runs purso-cli, maybe killing it at a random moment; logs try and outcome."""
        op_id = "%s:%d" % (self.loop, self.stats["commands"])
        self.stats["commands"] += 1
        self.log.write(kind="try", op=kind, opId=op_id, argv=arguments, **details)
        # A kill lands at a random moment of the command's run: within the time this kind of command
        # took lately (a little more, so that some kills find it done already).
        kill_after = None
        if may_kill and self.random.random() < self.env.args.kill_fraction:
            lately = sorted(self.durations[kind]) or [0.05]
            kill_after = self.random.uniform(0.0, 1.2 * lately[len(lately) // 2])
        started = time.monotonic()
        process = subprocess.Popen([self.env.args.cli] + arguments, env=self.env.env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        killed = False
        try:
            out, err = process.communicate(timeout=kill_after if kill_after is not None else COMMAND_DEADLINE)
        except subprocess.TimeoutExpired:
            process.send_signal(signal.SIGKILL)
            out, err = process.communicate()
            killed = kill_after is not None
            if not killed:
                self.faults.append("%s hung for %ds: %s" % (op_id, COMMAND_DEADLINE, " ".join(arguments)))
        seconds = time.monotonic() - started
        # A killed command may have written half a character.
        out, err = out.decode(errors="replace"), err.decode(errors="replace")
        if process.returncode == -signal.SIGKILL and killed:
            self.stats["killed"] += 1
            self.log.write(kind="killed", op=kind, opId=op_id)
            return "killed", out
        if process.returncode == 0:
            self.stats["ok " + kind] += 1
            self.durations[kind].append(seconds)
            self.log.write(kind="ok", op=kind, opId=op_id, seconds=round(seconds, 3), out=out[-4000:])
            return "ok", out
        self.stats["failed " + kind] += 1
        self.log.write(kind="fail", op=kind, opId=op_id, seconds=round(seconds, 3), code=process.returncode,
                       err=err[-2000:])
        # A journal kept busy past the timeout is the one failure the load may bring; anything else
        # (a damaged journal, an I/O error, a crash) is a fault.
        if BUSY_TEXT not in err:
            self.faults.append("%s: %s exited %d: %s" % (op_id, " ".join(arguments), process.returncode, err.strip()))
        return "fail", out

    def add(self, may_kill=True, subcategory="in", group=True):
        tag, state, when = self.new_entry()
        state["subcategory"] = subcategory
        if not group:
            state["note"] = "[%s]" % tag
        amount = "%.2f" % abs(state["amount"])
        if state["amount"] > 0:
            amount = "+" + amount
        arguments = ["add", amount, self.category, "--sub", subcategory, "--note", state["note"],
                     "--date", "%04d-%02d-%02d %02d:%02d" % when]
        return self.run_command(arguments, "add", may_kill, entries={tag: state})[0]

    def import_join(self):
        entries = {}
        lines = []
        for _ in range(self.random.randint(1, 6)):
            tag, state, when = self.new_entry()
            entries[tag] = state
            lines.append("%s,%s,in,%s,%04d-%02d-%02d %02d:%02d:00" % ((exchange_amount(state["amount"]), self.category,
                                                                       state["note"]) + when))
        path = os.path.join(self.env.files, "%s-%d.csv" % (self.loop, self.count))
        with open(path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        self.run_command(["--json", "import", path, "--policy", "join"], "import", entries=entries)

    def batch(self):
        group = "g%d" % self.group
        # No write joins a group once its batch was asked for: the group's entries are known.
        self.group += 1
        self.run_command(["batch", "--category", self.category, "--subcategory", "in", "--note", "{%s}" % group,
                          "--to-category", self.category, "--to-subcategory", "out"], "batch", group=group,
                         category=self.category)

    def report(self):
        arguments = self.random.choice((["report", "summary", "--period", "all"],
                                        ["--json", "report", "categories", "--period", "all"],
                                        ["report", "months", "--period", "all"],
                                        ["journal"],
                                        ["search", "[%s-" % self.loop]))
        self.run_command(arguments, "read")

    def backup(self):
        outcome, out = self.run_command(["--json", "backup", "now"], "backup")
        if outcome == "ok":
            answer = json.loads(out)
            self.backups.append((answer["name"], answer["recordCount"]))

    def restore(self):
        small = [b for b in self.backups if b[1] <= MAX_RESTORED_ENTRIES]
        if not small or self.restores >= self.env.args.max_restores:
            return self.report()
        self.restores += 1
        name, count = self.random.choice(small)
        self.run_command(["--json", "backup", "restore", name, "--policy", "add"], "restore", backup=name,
                         recordCount=count)

    def run(self):
        try:
            self.run_loop()
        except Exception as error:  # the loop's own fault: the run cannot be judged
            self.faults.append("loop %s stopped: %r" % (self.loop, error))
            raise

    def run_loop(self):
        kinds = (self.add,) * 8 + (self.import_join,) * 4 + (self.batch,) * 2 + (self.report,) * 2 + \
                (self.backup,) * 2 + (self.restore,) * 2
        while not self.stop.is_set():
            self.random.choice(kinds)()
            time.sleep(self.random.uniform(0, self.env.args.pace))


class WindowProcess:
    """The window program: started, killed once, started again, stopped by its stop file."""

    def __init__(self, env, seed):
        self.env = env
        self.seed = seed
        self.instances = []
        self.process = None
        self.stop_file = os.path.join(env.root, "stop-window")

    def log_path(self, tag):
        return os.path.join(self.env.logs, "window-%s.log" % tag)

    def start(self):
        tag = "W%d" % (len(self.instances) + 1)
        self.instances.append(tag)
        self.stderr = open(os.path.join(self.env.logs, "window-%s.stderr" % tag), "w")
        self.process = subprocess.Popen(
            [self.env.args.window, "--log", self.log_path(tag), "--tag", tag, "--stop-file", self.stop_file,
             "--seed", str(self.seed + len(self.instances)), "--pace-ms", str(self.env.args.window_pace_ms)],
            env=self.env.env, stdin=subprocess.DEVNULL, stdout=self.stderr, stderr=self.stderr)
        # Ready once it logged so (its store open and categories made), or failed.
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            if any(line["kind"] == "ready" for line in read_log(self.log_path(tag))):
                return None
            if self.process.poll() is not None:
                return "window %s ended at start with %d" % (tag, self.process.returncode)
            time.sleep(0.05)
        return "window %s was not ready after 60 s" % tag

    def kill(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()
        self.stderr.close()

    def stop(self):
        with open(self.stop_file, "w"):
            pass
        try:
            code = self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            self.kill()
            return "the window did not stop within 60 s of its stop file"
        self.stderr.close()
        return None if code == 0 else "the window ended with %d" % code


# ---- the checks ----

ABSENT = "absent"


def load_journal(path):
    """The integrity check's answer and the entries; a journal too damaged to read has none."""
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    try:
        integrity = [row[0] for row in db.execute("PRAGMA integrity_check")]
    except sqlite3.DatabaseError as error:
        integrity = ["the check could not run: %s" % error]
    try:
        rows = db.execute("SELECT r.id, r.sum, r.date, r.note, c.name, s.name FROM Record r "
                          "LEFT JOIN Category c ON c.id = r.toCategory "
                          "LEFT JOIN Subcategory s ON s.id = r.toSubcategory ORDER BY r.id").fetchall()
    except sqlite3.DatabaseError as error:
        integrity.append("the entries could not be read: %s" % error)
        rows = []
    db.close()
    return integrity, [(row[0], entry_state(row[1], row[4], row[5], row[3], row[2])) for row in rows]


def state_of(logged):
    return entry_state(logged["amount"], logged["category"], logged["subcategory"], logged["note"], logged["date"])


def describe(state):
    if state == ABSENT:
        return "absent"
    cents, category, subcategory, note, date = state
    when = EPOCH + datetime.timedelta(seconds=date)
    return "%.2f %s/%s %r %s" % (cents / 100, category, subcategory, note, when.isoformat(sep=" "))


class History:
    """What one tag's writes asked for: the states its entry may be in now."""

    def __init__(self, tag, owner):
        self.tag = tag
        self.owner = owner
        self.id = None          # the window's entries: the identifier
        self.states = {ABSENT}  # where the entry may be now
        self.seen = set()       # every state the entry was ever asked to take
        self.failed_add = None  # an add that failed: nothing of it may be there
        self.group = None
        self.events = []

    def done(self, state, what):
        self.states = {state}
        self.seen.add(state)
        self.events.append(what)

    def unknown(self, state, what):
        self.states = self.states | {state}
        self.seen.add(state)
        self.events.append(what + " (killed)")


def window_histories(env, instances, faults, counts):
    histories = {}
    for tag in instances:
        lines = read_log(os.path.join(env.logs, "window-%s.log" % tag))
        pending = None
        for line in lines:
            kind = line["kind"]
            if kind in ("ready", "stopped", "startFailed"):
                continue
            key = TAG.match(line["key"]).group(1)
            history = histories.setdefault(key, History(key, tag))
            if kind == "try":
                pending = line
                continue
            op = line["op"]
            counts["window %s %s" % (kind, op)] += 1
            if kind == "fail" and line.get("reason") == "busy" and line.get("ms", 0) < 1000:
                counts["busy without waiting"] += 1
                faults.append("window %s: the %s of %s failed as busy after %.1f ms, without waiting for the busy "
                              "timeout" % (tag, op, key, line.get("ms", 0)))
            elif kind == "fail" and line.get("reason") != "busy":
                faults.append("window %s: the %s of %s failed (%s)" % (tag, op, key, line.get("reason")))
            if op == "add":
                state = state_of(pending["state"])
                if kind == "ok":
                    history.done(state, "added")
                    history.id = int(line["id"].rsplit("/p", 1)[1]) if line["id"] else None
                    if history.id is None:
                        faults.append("window %s: the add of %s was done, yet the entry was not found right after"
                                      % (tag, key))
                else:
                    history.failed_add = state
                    history.events.append("add failed (%s)" % line.get("reason"))
            elif op == "edit" and kind == "ok":
                history.done(state_of(pending["state"]), "edited")
            elif op == "delete" and kind == "ok":
                history.done(ABSENT, "deleted")
            elif kind == "fail":
                history.events.append("%s failed (%s)" % (op, line.get("reason")))
            pending = None
        # The write the kill cut short: either state.
        if pending is not None:
            key = TAG.match(pending["key"]).group(1)
            history = histories[key]
            counts["window killed " + pending["op"]] += 1
            if pending["op"] == "add":
                history.unknown(state_of(pending["state"]), "add")
            elif pending["op"] == "edit":
                history.unknown(state_of(pending["state"]), "edit")
            else:
                history.unknown(ABSENT, "delete")
    return histories


def loop_histories(env, faults, counts):
    histories = {}
    imports = []      # (tags, outcome) of every import, for all-or-nothing
    batches = {}      # (category, group) -> outcomes of its batch
    backups = []      # (name, count) written
    restores = []     # (backup name, outcome) of the restores done or killed
    for loop in LOOPS:
        lines = read_log(os.path.join(env.logs, "loop-%s.log" % loop))
        tries = {}
        outcomes = {}
        for line in lines:
            if line["kind"] == "try":
                tries[line["opId"]] = line
            else:
                outcomes[line["opId"]] = line
        for op_id, tried in tries.items():
            outcome = outcomes.get(op_id)
            kind = outcome["kind"] if outcome else "killed"
            op = tried["op"]
            for tag, logged in tried.get("entries", {}).items():
                history = histories.setdefault(tag, History(tag, "loop " + loop))
                state = state_of(logged)
                group = GROUP.search(logged["note"])
                history.group = (logged["category"], group.group(1)) if group else None
                if kind == "ok":
                    history.done(state, op)
                elif kind == "killed":
                    history.unknown(state, op)
                else:
                    history.failed_add = state
                    history.events.append(op + " failed")
            if op == "import":
                imports.append((op_id, list(tried["entries"]), kind))
            elif op == "batch":
                batches.setdefault((tried["category"], tried["group"]), []).append(kind)
            elif op == "backup" and kind == "ok":
                answer = json.loads(outcome["out"])
                backups.append((answer["name"], answer["recordCount"]))
            elif op == "restore" and kind in ("ok", "killed"):
                restores.append((tried["backup"], kind))
            counts["%s %s" % (kind, op)] += 1
            if kind == "fail" and BUSY_TEXT in outcome.get("err", "") and outcome.get("seconds", 0) < 1:
                counts["busy without waiting"] += 1
                faults.append("%s: %s failed as busy after %.2f s, without waiting for the busy timeout"
                              % (op_id, op, outcome.get("seconds", 0)))
    # A batch moves every entry of its group from "in" to "out": done, both are possible when it
    # was killed, and a failed one moved nothing.
    for history in histories.values():
        outcomes = batches.get(history.group, [])
        moved = lambda s: s if s == ABSENT or s[2] != "in" else (s[0], s[1], "out", s[3], s[4])
        if "ok" in outcomes:
            history.states = {moved(s) for s in history.states}
            history.seen |= {moved(s) for s in history.seen}
            history.events.append("batch moved")
        elif "killed" in outcomes:
            history.states |= {moved(s) for s in history.states}
            history.seen |= {moved(s) for s in history.seen}
            history.events.append("batch killed")
    return histories, imports, batches, backups, restores


def check(env, window_instances, faults):
    counts = collections.Counter()
    integrity, rows = load_journal(env.store)
    if integrity != ["ok"]:
        faults.append("PRAGMA integrity_check: " + "; ".join(integrity[:10]))

    histories = window_histories(env, window_instances, faults, counts)
    loop_hist, imports, batches, backups, restores = loop_histories(env, faults, counts)
    histories.update(loop_hist)

    # Backups written: in the folder, every line after the title an entry, as many as claimed.
    backup_lines = {}
    documents = os.path.join(env.cloud, "Documents")
    for name, count in backups:
        path = os.path.join(documents, name)
        if not os.path.isfile(path):
            faults.append("backup %s was written but is not in the backup folder" % name)
            continue
        with open(path, encoding="utf-8") as f:
            lines = [line for line in f.read().split("\n")[1:] if line]
        parsed = [parse_exchange_line(line) for line in lines]
        if None in parsed or len(parsed) != count:
            faults.append("backup %s: %d lines, %d of them entries, claimed %d"
                          % (name, len(lines), len([p for p in parsed if p]), count))
        backup_lines[name] = [p for p in parsed if p]

    # Rows by tag; a row without one is nobody's.
    by_tag = collections.defaultdict(list)
    for row_id, state in rows:
        match = TAG.match(state[3] or "")
        if not match:
            faults.append("row %d belongs to no write: %s" % (row_id, describe(state)))
            continue
        by_tag[match.group(1)].append((row_id, state))

    # Which batch groups moved (or may have moved) copies too; copies are compared with the moves
    # undone, on both sides.
    moved_groups = {g for g, outcomes in batches.items() if any(kind in ("ok", "killed") for kind in outcomes)}

    def unmoved(state):
        group = GROUP.search(state[3] or "")
        if state[2] == "out" and group and (state[1], group.group(1)) in moved_groups:
            return (state[0], state[1], "in", state[3], state[4])
        return state

    extras = []
    for tag, found in by_tag.items():
        history = histories.get(tag)
        if history is None:
            faults.append("row(s) %s hold the tag %s of no logged write: %s"
                          % ([r for r, _ in found], tag, describe(found[0][1])))
            continue
        if history.failed_add is not None and not history.seen:
            faults.append("%s (%s) failed, yet is in the journal as row %d: %s"
                          % (tag, history.owner, found[0][0], describe(found[0][1])))
            continue
        # The original: the window's by its identifier, a command line's the oldest row (copies are
        # made later and identifiers only grow).
        if history.id is not None:
            original = [r for r in found if r[0] == history.id]
        else:
            original = found[:1]
        for row in found:
            if row not in original:
                extras.append((tag, row))
        history.row = original[0] if original else None

    for tag, history in histories.items():
        row = getattr(history, "row", None)
        now = row[1] if row else ABSENT
        if now not in history.states:
            expected = " or ".join(sorted(describe(s) for s in history.states))
            faults.append("%s (%s; %s): expected %s, found %s" % (
                tag, history.owner, ", ".join(history.events), expected,
                "row %d: %s" % (row[0], describe(now)) if row else "nothing"))

    for op_id, tags, kind in imports:
        present = [t for t in tags if getattr(histories[t], "row", None)]
        if kind == "killed" and present and len(present) != len(tags):
            faults.append("import %s was killed and left %d of its %d entries: all or nothing"
                          % (op_id, len(present), len(tags)))

    # The copies are exactly the lines of the restores that were done, and of those killed ones that
    # got through (a restore is all or nothing): a lost original that a copy stands in for leaves
    # one copy too few.
    copies = collections.Counter(unmoved(state) for _, (_, state) in extras)
    done = collections.Counter()
    killed = []
    for name, kind in restores:
        lines = collections.Counter(unmoved(state) for state in backup_lines.get(name, []))
        if kind == "ok":
            done += lines
        else:
            killed.append(lines)
    best = None
    for chosen in range(1 << len(killed)):
        expected = done.copy()
        for i, lines in enumerate(killed):
            if chosen >> i & 1:
                expected += lines
        unexplained, missing = copies - expected, expected - copies
        size = sum(unexplained.values()) + sum(missing.values())
        if best is None or size < best[0]:
            best = (size, unexplained, missing)
        if size == 0:
            break
    if best[0]:
        _, unexplained, missing = best
        rows_of = collections.defaultdict(list)
        for tag, (row_id, state) in extras:
            rows_of[unmoved(state)].append(row_id)
        for state, n in unexplained.items():
            faults.append("%d row(s) %s (%s) are copies that no restore explains" % (n, rows_of[state][-n:], describe(state)))
        for state, n in missing.items():
            faults.append("%d cop(ies) of %s that a restore made are missing (or stand in for a lost original)"
                          % (n, describe(state)))

    counts["rows"] = len(rows)
    counts["restore copies"] = len(extras)
    return counts


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--window", required=True)
    parser.add_argument("--seconds", type=float, default=60, help="seconds of load (default 60)")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--work-dir", default=None, help="where the run's folder is made (kept on failure)")
    parser.add_argument("--kill-fraction", type=float, default=0.15, help="share of command lines killed")
    parser.add_argument("--pace", type=float, default=0.02, help="longest pause between commands of a loop")
    parser.add_argument("--window-pace-ms", type=int, default=5)
    parser.add_argument("--busy-timeout-ms", type=int, default=5000)
    parser.add_argument("--max-restores", type=int, default=4, help="restores per loop")
    parser.add_argument("--keep", action="store_true", help="keep the work folder after a pass too")
    parser.add_argument("--check-only", metavar="RUN_FOLDER", help="only check a kept run's folder again")
    args = parser.parse_args()
    if args.check_only:
        env = Environment(args, args.check_only)
        instances = sorted((name[len("window-"):-len(".log")] for name in os.listdir(env.logs)
                            if name.startswith("window-") and name.endswith(".log")), key=lambda t: int(t[1:]))
        found = []
        counts = check(env, instances, found)
        for key in sorted(counts):
            print("  %-24s %d" % (key, counts[key]))
        for fault in found:
            print("  " + fault)
        return 1 if found else 0
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(1 << 31)
    print("torture: seed %d, %g s of load" % (seed, args.seconds), flush=True)
    if args.work_dir:
        os.makedirs(args.work_dir, exist_ok=True)
    root = tempfile.mkdtemp(prefix="torture-%d-" % seed, dir=args.work_dir)
    env = Environment(args, root)
    rng = random.Random(seed)
    faults = []
    begun = time.monotonic()

    # Each loop's two subcategories, so that its batches have entries to take and somewhere to move
    # them to (these first entries have no group, so no batch takes them); not killed.
    stop = threading.Event()
    loops = [CommandLoop(name, env, rng.randrange(1 << 31), stop, faults) for name in LOOPS]
    for loop in loops:
        for subcategory in ("in", "out"):
            if loop.add(may_kill=False, subcategory=subcategory, group=False) != "ok":
                faults.append("loop %s could not add its first entries" % loop.loop)

    window = WindowProcess(env, rng.randrange(1 << 31))
    problem = window.start()
    if problem:
        faults.append(problem)
    else:
        for loop in loops:
            loop.start()
        load_begun = time.monotonic()
        kill_at = load_begun + args.seconds * rng.uniform(0.3, 0.6)
        window_killed = False
        while time.monotonic() < load_begun + args.seconds and not problem:
            if not window_killed and time.monotonic() >= kill_at:
                window.kill()
                window_killed = True
                problem = window.start()
                if problem:
                    faults.append(problem)
            elif window.process.poll() is not None:
                problem = "window %s ended by itself with %d" % (window.instances[-1], window.process.returncode)
                faults.append(problem)
            time.sleep(0.05)
        stop.set()
        for loop in loops:
            loop.join()
        if window.process.poll() is None:
            problem = window.stop()
            if problem:
                faults.append(problem)
    load_seconds = time.monotonic() - begun

    journal_faults = []
    counts = check(env, window.instances, journal_faults)
    for loop in loops:
        counts["commands"] += loop.stats["commands"]
        counts["commands killed"] += loop.stats["killed"]
    print("torture: %.1f s of load and stops, %.1f s in all" % (load_seconds, time.monotonic() - begun))
    print("torture: window instances %s (one killed)" % ", ".join(window.instances))
    for key in sorted(counts):
        print("  %-24s %d" % (key, counts[key]))
    if faults or journal_faults:
        print("torture: FAILED; the run's folder is kept: %s" % root)
        for title, found in (("in the journal at the end", journal_faults), ("during the load", faults)):
            if not found:
                continue
            print("torture: %d fault(s) %s:" % (len(found), title))
            for fault in found[:40]:
                print("  " + fault)
            if len(found) > 40:
                print("  ... and %d more" % (len(found) - 40))
        return 1
    print("torture: passed (seed %d)" % seed)
    if not args.keep:
        shutil.rmtree(root, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
