#!/usr/bin/env python3
"""Runs the end-to-end scenario table through the stand-in host.

  run.py --side native --build build/linux32    the Linux build, the module linked in
  run.py --side wine --build build/win32        the real dorvik.dll under Wine

Each case runs in a fresh folder of its own; its trace and folder tree are compared with
the table's. Every case is reported by name; the exit status is 1 when any case failed.

The table (scenarios.txt beside this file):

  @define NAME           a macro; its lines may use $1, $2 ... and $@N (arguments N on,
  ...                    joined by single spaces); arguments are split at single spaces
  @end
  [case-name]            a case; then its setup, one statement a line:
  about: TEXT            what the case shows (and which Part it comes from)
  only: SIDE REASON      runs on one side only (native or wine), for the reason given
  type TEXT              the dialog closes with Enter on the edit field holding TEXT
  close N [TEXT]         the dialog closes with item N (-1: Escape)
  reg KEY NAME KIND V    a registry value below the case's own key; KIND is dword, qword,
                         dword_be, sz, expand_sz, multi_sz (V split at |), binary (hex),
                         or type=N (V hex)
  rootkey, panel, cursor, top, dir, file, call   passed to the host as they stand
  --- trace              the expected trace follows (the host's lines beginning with #
                         are not compared); a line @NAME ARGS expands a macro; {msgN}
                         stands for message N of the language file, quoted; <NN> is the
                         byte NN in hex, as the host writes it
  --- tree               the expected folder tree follows, one entry a line
"""

import argparse
import concurrent.futures
import difflib
import os
import re
import shlex
import shutil
import struct
import subprocess
import sys
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(os.path.dirname(HERE))

REG_TYPES = {"none": 0, "sz": 1, "expand_sz": 2, "binary": 3, "dword": 4, "dword_be": 5,
             "multi_sz": 7, "qword": 11}


class Case:
    def __init__(self, name, line):
        self.name = name
        self.line = line
        self.about = ""
        self.only = None  # (side, reason)
        self.setup = []
        self.trace = []
        self.tree = []


def unescape(text):
    return re.sub(r"<([0-9a-fA-F]{2})>", lambda m: chr(int(m.group(1), 16)), text)


def to_bytes(text):
    return unescape(text).encode("latin-1")


def value_bytes(kind, value):
    if kind in ("dword", "qword", "dword_be"):
        number = int(value, 0) & (0xFFFFFFFFFFFFFFFF if kind == "qword" else 0xFFFFFFFF)
        return struct.pack({"dword": "<I", "qword": "<Q", "dword_be": ">I"}[kind], number)
    if kind in ("sz", "expand_sz"):
        return to_bytes(value) + b"\0"
    if kind == "multi_sz":
        return b"".join(to_bytes(part) + b"\0" for part in value.split("|")) + b"\0"
    if kind == "binary" or kind.startswith("type="):
        return bytes.fromhex(value) if value not in ("", "-") else b""
    raise ValueError("unknown registry value kind " + kind)


def setup_line(words, raw):
    verb = words[0]
    if verb == "type":
        return "answer 2 " + raw[len("type "):]
    if verb == "close":
        return "answer " + raw[len("close "):]
    if verb == "reg":
        key, name, kind = words[1], words[2], words[3]
        value = raw.split(" ", 4)[4] if len(words) > 4 else ""
        type_number = int(kind[5:], 0) if kind.startswith("type=") else REG_TYPES[kind]
        data = value_bytes(kind, value)
        return "reg %s %s %d %s" % (key, name, type_number, data.hex() or "-")
    if verb in ("rootkey", "panel", "cursor", "top", "dir", "file", "call", "answer"):
        return raw
    raise ValueError("unknown setup statement: " + raw)


def read_table(path):
    macros, cases = {}, []
    case, section, macro = None, None, None
    with open(path, encoding="latin-1") as table:
        for number, raw in enumerate(table, 1):
            raw = raw.rstrip("\n").rstrip("\r")
            where = "%s:%d" % (os.path.basename(path), number)
            if macro is not None:
                if raw.strip() == "@end":
                    macro = None
                else:
                    macros[macro]["lines"].append(raw)
                continue
            if raw.startswith("@define "):
                parts = raw.split()
                macro = parts[1]
                macros[macro] = {"lines": []}
                continue
            if raw.startswith("[") and raw.rstrip().endswith("]"):
                case = Case(raw.strip()[1:-1], where)
                if any(c.name == case.name for c in cases):
                    raise ValueError(where + ": a second case named " + case.name)
                cases.append(case)
                section = "setup"
                continue
            if case is None:
                if raw.strip() and not raw.startswith("#"):
                    raise ValueError(where + ": text outside a case")
                continue
            if raw.startswith("--- "):
                section = raw[4:].strip()
                if section not in ("trace", "tree"):
                    raise ValueError(where + ": unknown section " + section)
                continue
            if section == "setup":
                if not raw.strip() or raw.startswith("#"):
                    continue
                if raw.startswith("about:"):
                    case.about = raw[6:].strip()
                    continue
                if raw.startswith("only:"):
                    side, _, reason = raw[5:].strip().partition(" ")
                    case.only = (side, reason.strip())
                    continue
                try:
                    case.setup.append(setup_line(raw.split(" "), raw))
                except (ValueError, KeyError, IndexError) as error:
                    raise ValueError("%s: %s" % (where, error))
            elif section == "trace":
                if raw.strip() and not raw.lstrip().startswith("#"):
                    case.trace.append(raw)
            elif section == "tree":
                if raw.strip() and not raw.startswith("#"):
                    case.tree.append(raw.rstrip().replace("<20>", " "))
    return macros, cases


def expand(lines, macros, messages, depth=0):
    out = []
    for line in lines:
        if line.startswith("@"):
            name, _, rest = line[1:].partition(" ")
            if name not in macros:
                raise ValueError("unknown macro @" + name)
            args = rest.split(" ") if rest else []

            def arg(match):
                if match.group(1):
                    return " ".join(args[int(match.group(1)) - 1:])
                index = int(match.group(2)) - 1
                return args[index] if index < len(args) else ""

            body = [re.sub(r"\$@(\d)|\$(\d)", arg, body_line)
                    for body_line in macros[name]["lines"]]
            out.extend(expand(body, macros, messages, depth + 1))
        else:
            out.append(line)
    if depth == 0:
        def message(match):
            number = int(match.group(1))
            return '"%s"' % escape(messages[number]) if number < len(messages) else match.group(0)
        out = [re.sub(r"\{msg(\d+)\}", message, line).replace("<20>", " ") for line in out]
    return out


def escape(text):
    return "".join(c if 0x20 <= ord(c) < 0x7F and c != "<" else "<%02x>" % ord(c) for c in text)


def read_messages(path):
    """The language file's texts, as the host reads them."""
    texts, header = [], False
    with open(path, encoding="latin-1") as file:
        for line in file:
            line = line.strip("\r\n").lstrip(" \t")
            if not line or line.startswith("//"):
                continue
            if not header:
                header = True
                continue
            texts.append(line[1:line.rfind('"')])
    return texts


def winpath(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run_native(host, lang, folders, timeout):
    def one(folder):
        try:
            result = subprocess.run([host, "--lang", lang, "--case", folder], cwd=folder,
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                    timeout=timeout)
            return result.stdout.decode("latin-1")
        except subprocess.TimeoutExpired:
            return "timed out after %d s" % timeout
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        return dict(zip(folders, pool.map(one, folders)))


def wine_environment():
    # Wine takes its code pages and the encoding of file names from the locale; one that is
    # not installed turns names outside ASCII into errors. C.UTF-8 is always there and
    # gives the pair 437/1252 that the stand-in uses.
    environment = dict(os.environ)
    for name in ("LANG", "LANGUAGE", "LC_CTYPE", "LC_MESSAGES"):
        environment.pop(name, None)
    environment["LC_ALL"] = "C.UTF-8"
    return environment


def run_wine(host, dll, lang, folders, timeout, batches):
    """One Wine process per batch of cases, each on a pseudo-terminal of its own."""
    groups = [folders[i::batches] for i in range(batches)]
    groups = [g for g in groups if g]

    environment = wine_environment()
    environment.setdefault("WINEPREFIX", os.environ.get(
        "DORVIK_WINEPREFIX", os.path.join(TOP, "build", "wineprefix")))
    environment.setdefault("WINEDEBUG", "-all")
    environment["WINEDLLOVERRIDES"] = "mscoree,mshtml="
    subprocess.run([os.path.join(TOP, "scripts", "wine-run"), "--prepare"], env=environment,
                   check=True)

    def one(group):
        command = ["wine", host, "--dll", winpath(dll), "--lang", winpath(lang)]
        for folder in group:
            command += ["--case", winpath(folder)]
        # Wine has a console only on a terminal: script gives it a pseudo-terminal. Its
        # standard input stays open until the host is done: at the end of its input script
        # would pass an end-of-file character to the terminal, which Wine's console reads
        # as a key, in among the keys the module queues.
        process = subprocess.Popen(["script", "-qec", shlex.join(command), "/dev/null"],
                                   cwd=group[0], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, env=environment)
        timer = threading.Timer(timeout, process.kill)
        timer.start()
        output = process.stdout.read()
        process.wait()
        timer.cancel()
        process.stdin.close()
        text = output.decode("latin-1")
        return text if process.returncode >= 0 else text + "\nkilled after %d s" % timeout
    notes = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(groups) or 1) as pool:
        for group, output in zip(groups, pool.map(one, groups)):
            for folder in group:
                notes[folder] = output
    return notes


def read_lines(path):
    if not os.path.exists(path):
        return None
    with open(path, encoding="latin-1") as file:
        return [line.rstrip("\n") for line in file]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--side", choices=("native", "wine"), required=True)
    parser.add_argument("--build", required=True, help="the build folder (linux32 or win32)")
    parser.add_argument("--table", default=os.path.join(HERE, "scenarios.txt"))
    parser.add_argument("--lang", default=os.path.join(TOP, "lang", "dorvikEng.lng"))
    parser.add_argument("--only", action="append", help="run only the cases named (regex)")
    parser.add_argument("--batches", type=int, default=min(6, os.cpu_count() or 2))
    parser.add_argument("--timeout", type=int, default=600)
    parser.add_argument("--verbose", action="store_true", help="show the trace of every case")
    options = parser.parse_args()

    build = os.path.abspath(options.build)
    macros, cases = read_table(options.table)
    messages = read_messages(options.lang)
    if options.only:
        cases = [c for c in cases if any(re.search(p, c.name) for p in options.only)]

    scratch = os.path.join(build, "scenarios")
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    runnable, skipped = [], []
    for case in cases:
        if case.only and case.only[0] != options.side:
            skipped.append(case)
            continue
        folder = os.path.join(scratch, case.name)
        os.makedirs(os.path.join(folder, "work"))
        with open(os.path.join(folder, "setup.txt"), "w", encoding="latin-1") as setup:
            setup.write("name %s\n" % case.name)
            for line in case.setup:
                setup.write(line + "\n")
        runnable.append((case, folder))

    folders = [folder for _, folder in runnable]
    if options.side == "native":
        host = os.path.join(build, "testhost", "testhost")
        outputs = run_native(host, options.lang, folders, options.timeout)
    else:
        host = os.path.join(build, "testhost", "testhost.exe")
        # The DLL alone in a folder of its own, as a user installs it: a missing
        # system-only link then shows as a load failure.
        dll_folder = os.path.join(scratch, "dll")
        os.makedirs(dll_folder)
        dll = os.path.join(dll_folder, "dorvik.dll")
        shutil.copy(os.path.join(build, "dorvik.dll"), dll)
        outputs = run_wine(host, dll, options.lang, folders, options.timeout, options.batches)

    passed, failed = 0, []
    for case, folder in runnable:
        trace = read_lines(os.path.join(folder, "trace.txt"))
        tree = read_lines(os.path.join(folder, "tree.txt"))
        problems = []
        expected_trace = expand(case.trace, macros, messages)
        if trace is None:
            problems.append("no trace was written; the host said:\n" + outputs.get(folder, ""))
        else:
            actual = [line for line in trace if not line.startswith("#")]
            if actual != expected_trace:
                problems.append("trace differs (--- expected, +++ actual):\n" + "\n".join(
                    difflib.unified_diff(expected_trace, actual, "expected", "actual",
                                         lineterm="", n=2)))
        if tree is not None and tree != case.tree:
            problems.append("folder tree differs (--- expected, +++ actual):\n" + "\n".join(
                difflib.unified_diff(case.tree, tree, "expected", "actual", lineterm="", n=1)))
        if problems:
            failed.append(case.name)
            print("FAIL %s  (%s)" % (case.name, case.line))
            if case.about:
                print("     " + case.about)
            for problem in problems:
                print("     " + problem.replace("\n", "\n     "))
        else:
            passed += 1
            print("ok   %s" % case.name)
            if options.verbose and trace:
                print("     " + "\n     ".join(trace))
    for case in skipped:
        print("skip %s  (%s only: %s)" % (case.name, case.only[0], case.only[1]))
    print()
    if failed:
        print("failed on %s: %s" % (options.side, " ".join(failed)))
    print("scenarios: %d passed, %d failed, %d skipped" % (passed, len(failed), len(skipped)))
    return 1 if failed or not runnable else 0


if __name__ == "__main__":
    sys.exit(main())
