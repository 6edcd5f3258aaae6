#!/usr/bin/env python3
"""Checks the test properties ctest really has, not the ones CMake was asked for.

usage: ctest_metadata_check.py CTEST BUILD_DIR PROGRAM:SERIAL:TIMEOUT...

Every test must have a TIMEOUT, so a hung test ends instead of holding the run.
Each PROGRAM:SERIAL:TIMEOUT names a GoogleTest program as dez4_add_test added
it: every test discovered from it must carry exactly that RUN_SERIAL and
TIMEOUT, and the offscreen platform and the dummy audio driver. Every program
must have tests, so the check cannot pass on an empty list.
Exit code 0 pass, 1 fail, 2 usage.
"""
import json
import os
import subprocess
import sys


def properties_of(test):
    return {p["name"]: p["value"] for p in test.get("properties", [])}


def environment_of(props):
    """The variables a test runs with, from ENVIRONMENT and its set: modifications."""
    env = {}
    for item in props.get("ENVIRONMENT", []):
        name, _, value = item.partition("=")
        env[name] = value
    for item in props.get("ENVIRONMENT_MODIFICATION", []):
        name, _, change = item.partition("=")
        op, _, value = change.partition(":")
        if op == "set":
            env[name] = value
    return env


def expected_programs(declarations):
    programs = {}
    for declared in declarations:
        parts = declared.split(":")
        if len(parts) != 3 or parts[1] not in ("TRUE", "FALSE"):
            raise ValueError(f"not PROGRAM:SERIAL:TIMEOUT: {declared!r}")
        programs[parts[0]] = (parts[1] == "TRUE", float(parts[2]))
    return programs


def check(tests, programs):
    failures = []
    seen = {name: 0 for name in programs}
    for test in tests:
        name = test["name"]
        props = properties_of(test)
        timeout = props.get("TIMEOUT")
        if not timeout or timeout <= 0:
            failures.append(f"{name}: no TIMEOUT")
        command = test.get("command") or [""]
        program = os.path.basename(command[0])
        if program not in programs:
            continue
        seen[program] += 1
        serial, wanted_timeout = programs[program]
        if bool(props.get("RUN_SERIAL", False)) != serial:
            failures.append(f"{name} ({program}): RUN_SERIAL is {props.get('RUN_SERIAL')}, wanted {serial}")
        if timeout != wanted_timeout:
            failures.append(f"{name} ({program}): TIMEOUT is {timeout}, wanted {wanted_timeout:g}")
        env = environment_of(props)
        for variable, value in (("QT_QPA_PLATFORM", "offscreen"), ("SDL_AUDIODRIVER", "dummy")):
            if env.get(variable) != value:
                failures.append(f"{name} ({program}): {variable} is {env.get(variable)!r}, wanted {value!r}")
    for program, count in seen.items():
        if count == 0:
            failures.append(f"{program}: no tests discovered")
    return failures


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    ctest, build_dir, declarations = argv[1], argv[2], argv[3:]
    try:
        programs = expected_programs(declarations)
    except ValueError as error:
        print(error, file=sys.stderr)
        return 2
    listing = subprocess.run([ctest, "--show-only=json-v1", "--test-dir", build_dir],
                             capture_output=True, text=True, timeout=60, check=False)
    if listing.returncode != 0:
        print(f"ctest --show-only failed: {listing.stderr.strip()}", file=sys.stderr)
        return 1
    tests = json.loads(listing.stdout).get("tests", [])
    failures = check(tests, programs)
    for failure in failures[:40]:
        print(failure)
    if len(failures) > 40:
        print(f"... and {len(failures) - 40} more")
    print(f"{len(tests)} tests, {len(programs)} programs, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
