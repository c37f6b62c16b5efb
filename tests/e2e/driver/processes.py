"""The processes a run starts: the development back-end, a device's keyring,
and the program itself."""

import os
import re
import shutil
import signal
import subprocess
import time

# Lines of the program's log that fail a scenario whatever the step.
SANITIZER_REPORT = re.compile(
    r"ERROR: (AddressSanitizer|LeakSanitizer|ThreadSanitizer|MemorySanitizer)"
    r"|runtime error: |SUMMARY: UndefinedBehaviorSanitizer|WARNING: ThreadSanitizer")
# LeakSanitizer's words when its own tracer crashed and no leak check ran.
LSAN_TRACER_CRASH = "LeakSanitizer has encountered a fatal error"
# A log line of the program's own at error level ("HH:MM:SS.mmm ERROR ...").
ERROR_LINE = re.compile(r"^\d\d:\d\d:\d\d\.\d{3} ERROR ")
FIRST_FRAME = re.compile(r"First frame in (\d+) ?ms")
# The back-end's line with its ports.
BACKEND_PORTS = re.compile(r"zarvo_dev_backend: https 127\.0\.0\.1:(\d+), proxy 127\.0\.0\.1:(\d+), sntp")


def wait_until(what, condition, timeout, interval=0.15):
    """Polls condition until it answers truthy; raises TimeoutError naming what."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise TimeoutError(f"{what} within {timeout:g} s")
        time.sleep(interval)


def stop(process, timeout=20, on_hang=None):
    """Ends a child process: SIGTERM, then SIGKILL after timeout (on_hang(pid)
    first, while it still hangs). Its exit code."""
    if process is None or process.poll() is not None:
        return None if process is None else process.returncode
    process.send_signal(signal.SIGTERM)
    # A process stopped (SIGSTOP) takes the signal once it goes on.
    process.send_signal(signal.SIGCONT)
    try:
        return process.wait(timeout)
    except subprocess.TimeoutExpired:
        if on_hang is not None:
            on_hang(process.pid)
        process.kill()
        return process.wait(10)


def write_thread_stacks(pid, path):
    """Every thread's stack of a running process, by gdb when this machine
    has it, into path: the evidence of a program that does not end."""
    gdb = shutil.which("gdb")
    if gdb is None:
        return
    try:
        with open(path, "wb") as out:
            subprocess.run([gdb, "-p", str(pid), "-batch", "-nx", "-ex", "set pagination off",
                            "-ex", "thread apply all bt 40"],
                           stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, timeout=60)
    except (OSError, subprocess.SubprocessError):
        pass


class Backend:
    """tools/zarvo_dev_backend with a data folder of its own, as run.sh starts it."""

    def __init__(self, build, folder, log_path, base_env):
        self.build = build
        self.folder = folder
        self.log_path = log_path
        self.env_file = os.path.join(folder, "client.env")
        self.base_env = base_env
        self.process = None
        self.client_env = {}

    def start(self, ports=None):
        """Starts it and waits for its client settings; with ports (the HTTPS
        and proxy ports of one stopped, as ports() read them) it comes back
        where that one was, on the same data folder and settings file."""
        os.makedirs(self.folder, exist_ok=True)
        if os.path.exists(self.env_file):
            os.remove(self.env_file)
        args = [os.path.join(self.build, "tools", "zarvo_dev_backend"), "--data", self.folder,
                "--env-file", self.env_file, "--orders-feed", "0"]
        if ports is not None:
            https, proxy = ports
            args += ["--https-port", https, "--proxy-port", proxy]
        log = open(self.log_path, "ab")
        self.process = subprocess.Popen(args, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                        env=self.base_env)
        log.close()

        def ready():
            if self.process.poll() is not None:
                raise RuntimeError(f"the development back-end exited ({self.process.returncode}); see {self.log_path}")
            return os.path.exists(self.env_file) and os.path.getsize(self.env_file) > 0 and self._read_env()

        wait_until("the development back-end wrote its client settings", ready, 30)

    def ports(self):
        """The HTTPS and proxy ports of the running back-end, from its log."""
        with open(self.log_path) as f:
            found = BACKEND_PORTS.findall(f.read())
        if not found:
            raise RuntimeError("the back-end's log names no ports")
        https, proxy = found[-1]
        return https, proxy

    def _read_env(self):
        values = {}
        with open(self.env_file) as f:
            for line in f:
                key, sep, value = line.strip().partition("=")
                if sep:
                    values[key] = value
        if not {"ZARVO_DEV_PROXY", "ZARVO_DEV_CA", "ZARVO_DEV_SNTP"} <= values.keys():
            return False
        self.client_env = values
        return True

    def command(self, *args):
        """A second call with the same data folder (--reset-code, --enter-otp)."""
        result = subprocess.run(
            [os.path.join(self.build, "tools", "zarvo_dev_backend"), "--data", self.folder, *args],
            capture_output=True, text=True, timeout=30, env=self.base_env)
        if result.returncode != 0:
            raise RuntimeError(f"zarvo_dev_backend {' '.join(args)}: {result.stderr.strip()}")
        return result.stdout.strip()

    def stop(self):
        code = stop(self.process)
        self.process = None
        return code


class Device:
    """A fresh device: the program installed in a folder of its own (it keeps
    its database and instance lock beside itself), a home of its own (HOME
    and the XDG data, configuration and cache folders) and a keyring of its
    own, unlocked, behind the session's Secret Service name."""

    def __init__(self, build, folder, base_env):
        self.build = build
        self.folder = folder
        self.program_path = os.path.join(folder, "zarvo_desk")
        home = os.path.join(folder, "home")
        self.home_env = {
            "HOME": home,
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
        }
        self.base_env = dict(base_env, **self.home_env)

    def install(self):
        os.makedirs(self.folder)
        for key in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"):
            os.makedirs(self.home_env[key], mode=0o700)
        try:
            os.link(os.path.join(self.build, "zarvo_desk"), self.program_path)
        except OSError:
            shutil.copy2(os.path.join(self.build, "zarvo_desk"), self.program_path)
        # The application library stays the build's own.
        os.symlink(os.path.join(self.build, "data"), os.path.join(self.folder, "data"))

    def start_keyring(self):
        """A keyring of this device's own replaces the session's last one, as
        scripts/test_session.sh unlocks its: with a throw-away password."""
        env = self.base_env
        result = subprocess.run(
            ["gnome-keyring-daemon", "--replace", "--unlock", "--components=secrets"],
            input="zarvo-e2e\n", capture_output=True, text=True, timeout=30, env=env)
        if result.returncode != 0:
            raise RuntimeError(f"gnome-keyring-daemon: {result.stderr.strip()}")
        # The keyring answers the Secret Service: a secret goes in and comes back.
        probe = ["e2e-probe", os.path.basename(self.folder)]

        def answers():
            stored = subprocess.run(["secret-tool", "store", "--label=e2e probe", *probe], input="probe",
                                    capture_output=True, text=True, timeout=15, env=self.base_env)
            if stored.returncode != 0:
                return False
            found = subprocess.run(["secret-tool", "lookup", *probe], capture_output=True, text=True,
                                   timeout=15, env=self.base_env)
            return found.returncode == 0 and found.stdout == "probe"

        wait_until("the device's keyring answered through the Secret Service", answers, 20, interval=0.2)
        subprocess.run(["secret-tool", "clear", *probe], capture_output=True, timeout=15, env=self.base_env)


class Program:
    """The program's own binary, started from a device's folder; its stdout
    and stderr go to one log, read as it grows."""

    def __init__(self, device, env, log_path):
        self.device = device
        self.env = env
        self.log_path = log_path
        self.process = None
        self.started_at = None
        self._offset = 0
        self._partial = b""
        self.lines = []

    def start(self):
        log = open(self.log_path, "ab")
        log.write(f"==== {self.device.program_path} started\n".encode())
        log.flush()
        self._offset = log.tell()
        self.started_at = time.monotonic()
        self.process = subprocess.Popen([self.device.program_path], cwd=self.device.folder, env=self.env,
                                        stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        log.close()

    @property
    def pid(self):
        return self.process.pid

    def exited(self):
        return self.process is not None and self.process.poll() is not None

    def new_lines(self):
        """The log's lines written since the last call."""
        with open(self.log_path, "rb") as f:
            f.seek(self._offset)
            chunk = f.read()
        self._offset += len(chunk)
        data = self._partial + chunk
        *complete, self._partial = data.split(b"\n")
        lines = [line.decode("utf-8", "replace") for line in complete]
        self.lines.extend(lines)
        return lines

    def first_frame_ms(self):
        for line in self.lines:
            found = FIRST_FRAME.search(line)
            if found:
                return int(found.group(1))
        return None

    def exit_description(self):
        code = self.process.returncode
        if code is None:
            return "still running"
        if code < 0:
            try:
                return f"killed by {signal.Signals(-code).name}"
            except ValueError:
                return f"killed by signal {-code}"
        return f"exited with code {code}"

    def stop(self, timeout=30):
        stacks = os.path.join(os.path.dirname(self.log_path), "hung-program-stacks.log")
        return stop(self.process, timeout, on_hang=lambda pid: write_thread_stacks(pid, stacks))
