#!/usr/bin/env python3
"""Checks the ejudge export with a jury's own ejudge, before the contest.

Usage: ejudge_check.py [--polygon] [--contests-home DIR] [--user USER] [--build DIR]
                       EJUDGE_PREFIX

Copies build/problem/ejudge into a scratch folder, compiles its valuer.cpp as the
problem build would (with --polygon: imports build/problem/polygon/cycles.zip there
with ejudge's own ej-polygon --local instead, compiles the checker it took, and
scores through ejudge's standard group valuer and the valuer.cfg it wrote), starts
ejudge's testing daemon ej-super-run (EJUDGE_PREFIX/bin)
on a queue of its own, and queues one job a solution of problem/solutions/scores.txt,
with the job's fields taken from problem.cfg as ejudge's contest server fills them.
It waits for each testing report and prints a line a solution: ejudge's status, its
score, the verdict of every test (. for OK, else the status's first letter) and
whether the score is the one scores.txt promises. Exit status 0 only when every
solution matches; 1 when one does not or the check could not run; 2 for a bad call.

ej-super-run keeps its queues under the installation's contests home (--contests-home,
by default the contests_home_dir of DIR/conf/ejudge.xml or /home/judges); this uses a
folder of its own there, ejudge-check-PID, and removes it afterwards. ej-super-run
refuses to run as root: started by root, it runs as --user (default nobody), and
only the folders it needs are handed to that user. Execution is ejudge's plain one
(secure_run off, no containers), contest-wide settings as docs/juries.md says:
score_system = kirov, separate_user_score = 0.
"""
import argparse
import grp
import os
import pathlib
import pwd
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

from scores import promised_scores

ROOT = pathlib.Path(__file__).resolve().parents[2]
REPORT_TIMEOUT_SECONDS = 600


def fail(message):
    sys.exit(f"ejudge_check: {message}")


def problem_config(path):
    """The [problem] section of problem.cfg as a dict of strings, quotes removed."""
    values, section = {}, ""
    for line in path.read_text(encoding="utf-8").splitlines():
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("["):
            section = line.strip("[]")
            continue
        key, _, value = line.partition("=")
        if section == "problem":
            values[key.strip()] = value.strip().strip('"')
    return values


def size_in_bytes(text):
    """ejudge's sizes: a number with an optional K, M or G."""
    match = re.fullmatch(r"(\d+)([KMG]?)", text)
    if not match:
        fail(f"cannot read the size {text!r} in problem.cfg")
    return int(match.group(1)) << {"": 0, "K": 10, "M": 20, "G": 30}[match.group(2)]


def job_fields(config, problem, test_count):
    """The job's [problem] section, as the contest server writes it from problem.cfg."""
    flag = lambda key: int(config.get(key, "0"))
    fields = {
        "type": "standard",
        "id": 1,
        "short_name": config.get("short_name", config.get("internal_name", "")),
        "long_name": config.get("long_name", ""),
        "internal_name": config.get("internal_name", ""),
        "use_stdin": flag("use_stdin"),
        "use_stdout": flag("use_stdout"),
        "input_file": config.get("input_file", ""),
        "output_file": config.get("output_file", ""),
        "time_limit_ms": int(config["time_limit"]) * 1000,
        "real_time_limit_ms": int(config.get("real_time_limit", "0")) * 1000,
        "full_score": int(config["full_score"]),
        "use_corr": flag("use_corr"),
        "test_dir": str(problem / config.get("test_dir", "tests")),
        "corr_dir": str(problem / config.get("corr_dir", "tests")),
        "test_pat": config["test_pat"],
        "corr_pat": config["corr_pat"],
        "interactive_valuer": flag("interactive_valuer"),
        "stop_on_first_fail": flag("stop_on_first_fail"),
        "enable_checker_token": flag("enable_checker_token"),
        "valuer_sets_marked": flag("valuer_sets_marked"),
        "enable_group_merge": flag("enable_group_merge"),
        "test_count": test_count,
    }
    # The checker and the valuer: ejudge's standard ones by name, or the problem's.
    for key in ("standard_checker", "standard_valuer", "test_score_list"):
        if key in config:
            fields[key] = config[key]
    for key in ("check_cmd", "valuer_cmd"):
        if key in config:
            fields[key] = str(problem / config[key])
    if "standard_valuer" in config:
        fields["problem_dir"] = str(problem)  # where the standard valuer finds valuer.cfg
    for key in ("max_vm_size", "max_stack_size", "max_file_size", "max_rss_size"):
        if key in config:
            fields[key] = size_in_bytes(config[key])
    return fields


def packet_text(run_id, folders, problem_fields, testlib_mode):
    def line(key, value):
        return f'{key} = "{value}"' if isinstance(value, str) else f"{key} = {value}"

    head = {
        "contest_id": 1,
        "judge_id": run_id,
        "run_id": run_id,
        "reply_spool_dir": str(folders["status"]),
        "reply_report_dir": str(folders["report"]),
        "reply_packet_name": f"run{run_id}",
        "score_system": "kirov",
        "separate_user_score": 0,
        "arch": "",
        "exe_sfx": "",
        # Checkers of Polygon packages answer with testlib's exit statuses.
        "testlib_mode": 1 if testlib_mode else 0,
    }
    lines = [line(k, v) for k, v in head.items()] + ["", "[problem]"]
    lines += [line(k, v) for k, v in problem_fields.items()]
    return "\n".join(lines) + "\n"


def super_run_config(folders):
    # One abstract tester for programs of every language, as ejudge's own default
    # configuration has it; working folders in the scratch folder.
    return f"""sleep_time = 200
run_work_dir = "{folders['work']}"
run_check_dir = "{folders['check']}"

[tester]
name = Generic
arch = ""
abstract
no_core_dump
enable_memory_limit_error
kill_signal = KILL
memory_limit_type = "default"
secure_exec_type = "static"
clear_env
start_env = "PATH=/usr/local/bin:/usr/bin:/bin"
start_env = "HOME"
"""


def contests_home_of(prefix):
    for config in (prefix / "conf/ejudge.xml", prefix.parent / "conf/ejudge.xml"):
        if config.is_file():
            try:
                home = ElementTree.parse(config).getroot().findtext("contests_home_dir")
            except ElementTree.ParseError as error:
                fail(f"{config}: not XML that ejudge reads: {error}")
            if home:
                return pathlib.Path(home)
    return pathlib.Path("/home/judges")


def read_report(path):
    try:
        report = ElementTree.parse(path).getroot()
    except ElementTree.ParseError as error:
        fail(f"{path}: a testing report that is not XML: {error}")
    letters = "".join("." if test.get("status") == "OK" else test.get("status", "?")[0]
                      for test in report.iter("test"))
    return report.get("status"), int(report.get("score", "-1")), letters


def xml_of(path):
    """A report without the "Content-type:" header that precedes its XML."""
    text = path.read_text(encoding="utf-8", errors="replace")
    start = text.find("<?xml")
    clean = path.with_suffix(".xml")
    clean.write_text(text[start:] if start >= 0 else text, encoding="utf-8")
    return clean


def parse_arguments():
    parser = argparse.ArgumentParser(description="Check the ejudge export with ejudge itself.")
    parser.add_argument("prefix", type=pathlib.Path, help="the prefix ejudge was installed to")
    parser.add_argument("--contests-home", type=pathlib.Path)
    parser.add_argument("--user", default="nobody", help="whom ej-super-run runs as, for root")
    parser.add_argument("--build", type=pathlib.Path, default=ROOT / "build/problem",
                        help="the problem build (cmake --workflow --preset problem)")
    parser.add_argument("--polygon", action="store_true",
                        help="check the Polygon package as ej-polygon imports it")
    args = parser.parse_args()
    if os.geteuid() == 0:
        try:
            args.account = pwd.getpwnam(args.user)
        except KeyError:
            parser.error(f"--user: no user {args.user!r} on this machine")
    else:
        args.account = pwd.getpwuid(os.geteuid())
    return args


def check_installation(args):
    """What must be there before anything is made: ejudge, the export, the contests home."""
    super_run = args.prefix / "bin/ej-super-run"
    checker = args.prefix / "libexec/ejudge/checkers/cmp_long_long"
    if not super_run.is_file() or not checker.is_file():
        fail(f"no ejudge under {args.prefix}: it needs {super_run} and {checker}, from ejudge "
             "built and installed with that prefix (its configure --prefix=...)")
    if not os.access(super_run, os.X_OK):
        fail(f"cannot run {super_run}: it is not executable")
    if args.polygon:
        importer = args.prefix / "bin/ej-polygon"
        if not os.access(importer, os.X_OK):
            fail(f"cannot run {importer}: ejudge's Polygon importer is not installed")
        export = args.build / "polygon/cycles.zip"
        if not export.is_file():
            fail(f"no package {export}: build it first with cmake --workflow --preset problem")
    else:
        export = args.build / "ejudge"
        if not (export / "problem.cfg").is_file():
            fail(f"no export in {export}: build it first with cmake --workflow --preset problem")
    home = args.contests_home or contests_home_of(args.prefix)
    if not home.is_dir():
        fail(f"no contests home {home}: name it with --contests-home")
    return super_run, export, home


def compile_program(folder, source, standard):
    program = pathlib.Path(source).stem
    compiled = subprocess.run(["g++", "-O2", f"-std={standard}", source, "-o", program],
                              cwd=folder, stderr=subprocess.PIPE, text=True)
    if compiled.returncode != 0:
        fail(f"cannot compile the export's {source}: {compiled.stderr.strip()}")


def import_polygon(package, importer, scratch, problem):
    """The package imported by ej-polygon --local in a folder of its own, moved to
    `problem`; its checker compiled, as the contest's problem build would."""
    folder = scratch / "import"
    folder.mkdir()
    run = subprocess.run([str(importer), "--local", str(package.resolve())], cwd=folder,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    imported = folder / "cycles"
    if run.returncode != 0 or not (imported / "problem.cfg").is_file():
        said = run.stdout.strip().splitlines()
        fail(f"ej-polygon did not import {package}" + (f": {said[-1]}" if said else ""))
    shutil.move(imported, problem)
    config = problem_config(problem / "problem.cfg")
    if "check_cmd" in config:
        compile_program(problem, config["check_cmd"] + ".cpp", "c++20")
    # ejudge's group valuer runs only as an interactive valuer, which ej-polygon
    # does not set: the jury adds it to the problem, as docs/juries.md says.
    if config.get("standard_valuer") == "gvaluer":
        config.setdefault("interactive_valuer", "1")
    return config


def prepare_problem(export, scratch, importer):
    """The export copied (or the package imported) into the scratch folder, its
    programs compiled as the problem build would, the folders ej-super-run works in;
    the job's fields and whether its checker speaks testlib's statuses."""
    folders = {name: scratch / name for name in ("problem", "work", "check", "report", "status")}
    for name in ("work", "check", "report"):
        folders[name].mkdir()
    for spool in ("in", "dir"):  # the status spool, written as ejudge's spools are
        (folders["status"] / spool).mkdir(parents=True)
    if importer:
        config = import_polygon(export, importer, scratch, folders["problem"])
        pattern = re.compile(r"\d+")  # tests/01 …, answers tests/01.a …
    else:
        shutil.copytree(export, folders["problem"])
        compile_program(folders["problem"], "valuer.cpp", "c++17")
        config = problem_config(export / "problem.cfg")
        pattern = re.compile(r"\d+\.dat")
    test_count = sum(1 for path in (folders["problem"] / "tests").iterdir()
                     if pattern.fullmatch(path.name))
    fields = job_fields(config, folders["problem"], test_count)
    return folders, fields, test_count, config.get("enable_testlib_mode") == "1"


def hand_over(paths, account):
    for path in paths:
        os.chown(path, account.pw_uid, account.pw_gid)


def start_daemon(super_run, runner, scratch, folders, account, as_root):
    """ej-super-run on a queue of its own, once its queue is there."""
    (runner / "conf").mkdir(parents=True)
    (runner / "var").mkdir()
    (runner / "conf/super-run.cfg").write_text(super_run_config(folders), encoding="utf-8")
    if as_root:
        os.chmod(scratch, 0o755)
        for top in (scratch, runner / "var"):
            hand_over([top, *top.rglob("*")], account)
    command = [str(super_run), "-p", runner.name]
    if as_root:
        command += ["-u", account.pw_name, "-g", grp.getgrgid(account.pw_gid).gr_name]
    with open(scratch / "ej-super-run.log", "wb") as log:
        daemon = subprocess.Popen(command, cwd=scratch, stdout=log, stderr=log)
    deadline = time.time() + 30
    while not (runner / "var/queue/dir").is_dir():
        if daemon.poll() is not None or time.time() > deadline:
            stop_daemon(daemon)
            said = (scratch / "ej-super-run.log").read_text(errors="replace").strip()
            fail("ej-super-run did not start" + (f": {said.splitlines()[-1]}" if said else ""))
        time.sleep(0.2)
    return daemon


def stop_daemon(daemon):
    daemon.send_signal(signal.SIGTERM)
    try:
        daemon.wait(timeout=30)
    except subprocess.TimeoutExpired:
        daemon.kill()
        daemon.wait()


def queue_solutions(solutions, build, runner, folders, fields, testlib_mode, account, as_root):
    """One job a solution, each written whole before it enters the queue."""
    queue = runner / "var/queue"
    for run_id, (name, _) in enumerate(solutions, start=1):
        program = build / "solutions" / name
        if not program.is_file():
            fail(f"no program {program}: build the problem first")
        packet = f"{run_id:06d}"
        shutil.copy(program, runner / "var/exe" / packet)
        (queue / "in" / packet).write_text(packet_text(run_id, folders, fields, testlib_mode))
        if as_root:
            hand_over([runner / "var/exe" / packet, queue / "in" / packet], account)
        os.rename(queue / "in" / packet, queue / "dir" / packet)


def report_scores(solutions, daemon, folders, scratch, test_count):
    """A line a solution from its testing report; True when every score is the promised one."""
    all_match = True
    print(f"{'solution':20} {'status':6} {'score':>5}  {'verdicts of the tests':{test_count}}  "
          "promised")
    for run_id, (name, promised) in enumerate(solutions, start=1):
        report = folders["report"] / f"run{run_id}"
        deadline = time.time() + REPORT_TIMEOUT_SECONDS
        while not report.is_file():
            if daemon.poll() is not None or time.time() > deadline:
                fail(f"no testing report for {name}; see {scratch / 'ej-super-run.log'}")
            time.sleep(0.5)
        time.sleep(0.2)  # the report is renamed into place whole; its status follows
        status, score, letters = read_report(xml_of(report))
        match = score == promised
        all_match = all_match and match
        print(f"{name:20} {status:6} {score:5}  {letters:{test_count}}  {promised} "
              f"{'matches' if match else 'DIFFERS'}", flush=True)
    return all_match


def main():
    args = parse_arguments()
    super_run, export, home = check_installation(args)
    as_root = os.geteuid() == 0
    scratch = pathlib.Path(tempfile.mkdtemp(prefix="ejudge-check."))
    runner = home / f"ejudge-check-{os.getpid()}"
    daemon = None
    all_match = False
    try:
        importer = args.prefix / "bin/ej-polygon" if args.polygon else None
        folders, fields, test_count, testlib_mode = prepare_problem(export, scratch, importer)
        daemon = start_daemon(super_run, runner, scratch, folders, args.account, as_root)
        solutions = [(row.name, row.score) for row in promised_scores()]
        queue_solutions(solutions, args.build, runner, folders, fields, testlib_mode,
                        args.account, as_root)
        all_match = report_scores(solutions, daemon, folders, scratch, test_count)
    except OSError as error:
        fail(f"{error.filename}: {error.strerror}" if error.filename else str(error))
    finally:
        if daemon is not None:
            stop_daemon(daemon)
        shutil.rmtree(runner, ignore_errors=True)
        if all_match or daemon is None:
            shutil.rmtree(scratch, ignore_errors=True)
    if all_match:
        print("every solution scored as scores.txt promises")
        return 0
    print(f"the reports and the log stay in {scratch}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
