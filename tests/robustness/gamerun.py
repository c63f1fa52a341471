"""Runs the headless game on a script and reads its dumps (shared by the robustness runs)."""
import json
import os
import subprocess


def find_type(node, type_name):
    """The first node of a dumped scene tree with this type, or None."""
    if not isinstance(node, dict):
        return None
    if node.get("type") == type_name:
        return node
    for child in node.get("children", []):
        hit = find_type(child, type_name)
        if hit is not None:
            return hit
    return None


def read_dump(path):
    """The dump at `path`, or None when it is missing or incomplete."""
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def run(exe, script_text, workdir, options=(), timeout=300, env=None):
    """Writes the script into workdir, runs the game there; returns (status, output).

    status is the exit code, or -N for a signal, or None on time-out."""
    os.makedirs(os.path.join(workdir, "data"), exist_ok=True)
    script = os.path.join(workdir, "script.txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write(script_text)
    cmd = [exe, "--headless", "--no-render", "--data", os.path.join(workdir, "data"),
           "--script", script, *options]
    try:
        p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout,
                           env=env, check=False)
    except subprocess.TimeoutExpired as e:
        return None, (e.output or b"").decode("utf-8", "replace")
    return p.returncode, p.stdout.decode("utf-8", "replace")


def wall_breaker_overlay(folder):
    """An overlay for level index 4 whose wave breaks the wall a few seconds into the battle
    (three chiefs entering near it), whatever the shipped tables hold; returns the folder."""
    os.makedirs(os.path.join(folder, "csv"), exist_ok=True)
    with open(os.path.join(folder, "csv", "csvlevel4.csv"), "w", encoding="utf-8") as f:
        f.write("h\nh\n0,0,0,19|19|19,0|0|0,3,0|0|1,120|240|360,300|300|300,120|240|360,217|217|217,0|0|0,0|0|0\n")
    return folder

