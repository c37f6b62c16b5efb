#!/usr/bin/env bash
# Sourced by scripts/run.sh: a print server of the development run's own.
#
# cupsd runs in the foreground with its configuration, spool and logs under
# $build/dev-printer/cups and listens only on a socket there; two raw queues,
# "Demo-Roll" (the 80 mm counter roll) and "Demo-A4", hand each job unchanged
# to a small printer on 127.0.0.1 that keeps it as
# $build/dev-printer/jobs/<n>.pdf. The program finds the server
# through CUPS_SERVER. Without cupsd the run goes on without printers and
# says so. dev_printer_stop ends both processes.

dev_printer_start() {
  local build="$1"
  local root="$build/dev-printer"
  local cups="$root/cups"
  local cupsd lpadmin
  cupsd="$(command -v cupsd || echo /usr/sbin/cupsd)"
  lpadmin="$(command -v lpadmin || echo /usr/sbin/lpadmin)"
  if [ ! -x "$cupsd" ] || [ ! -x "$lpadmin" ]; then
    echo "No demo printers: cupsd and lpadmin are not installed (cups-daemon, cups-client)" >&2
    return 0
  fi
  rm -rf "$cups"
  mkdir -p "$cups/spool/tmp" "$cups/cache" "$cups/state" "$cups/log" "$cups/ppd" "$root/jobs"
  # The scheduler hands its spool to its own user when it runs as root.
  chmod 755 "$root" "$cups"
  {
    echo "ServerRoot $cups"
    echo "RequestRoot $cups/spool"
    echo "TempDir $cups/spool/tmp"
    echo "CacheDir $cups/cache"
    echo "StateDir $cups/state"
    echo "ServerBin /usr/lib/cups"
    echo "DataDir /usr/share/cups"
    echo "DocumentRoot /usr/share/cups/doc-root"
    echo "AccessLog $cups/log/access_log"
    echo "ErrorLog $cups/log/error_log"
    echo "PageLog $cups/log/page_log"
    echo "FileDevice No"
    [ "$(id -u)" -eq 0 ] && echo "SystemGroup root"
  } >"$cups/cups-files.conf"
  cat >"$cups/cupsd.conf" <<CONF
Listen $cups/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
MaxJobs 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

  # The printer: one job a connection, kept as a file.
  python3 - "$root/jobs" "$root/printer.port" <<'PY' &
import os, socket, sys, threading
jobs, port_file = sys.argv[1], sys.argv[2]
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(8)
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.getsockname()[1]))
os.replace(port_file + ".tmp", port_file)
count = len(os.listdir(jobs))
lock = threading.Lock()
def keep(conn):
    global count
    data = b""
    while True:
        chunk = conn.recv(65536)
        if not chunk:
            break
        data += chunk
    conn.close()
    with lock:
        count += 1
        path = os.path.join(jobs, f"{count}.pdf")
    with open(path, "wb") as f:
        f.write(data)
    print(f"demo printer: job kept as {path} ({len(data)} bytes)", file=sys.stderr)
while True:
    conn, _ = server.accept()
    threading.Thread(target=keep, args=(conn,), daemon=True).start()
PY
  DEV_PRINTER_SINK=$!
  "$cupsd" -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" &
  DEV_PRINTER_CUPSD=$!
  local port=""
  for _ in $(seq 1 100); do
    [ -S "$cups/cups.sock" ] && [ -s "$root/printer.port" ] && lpstat -h "$cups/cups.sock" -r >/dev/null 2>&1 && break
    sleep 0.1
  done
  port="$(cat "$root/printer.port" 2>/dev/null || true)"
  if [ -z "$port" ] || ! lpstat -h "$cups/cups.sock" -r >/dev/null 2>&1; then
    echo "No demo printers: the private print server did not start (see $cups/log/error_log)" >&2
    dev_printer_stop
    return 0
  fi
  if ! "$lpadmin" -h "$cups/cups.sock" -p Demo-Roll -E -v "socket://127.0.0.1:$port" -D "Demo counter roll (80 mm)" \
    || ! "$lpadmin" -h "$cups/cups.sock" -p Demo-A4 -E -v "socket://127.0.0.1:$port" -D "Demo A4" \
    || ! "$lpadmin" -h "$cups/cups.sock" -d Demo-Roll; then
    echo "No demo printers: the queues could not be made (see $cups/log/error_log)" >&2
    dev_printer_stop
    return 0
  fi
  export CUPS_SERVER="$cups/cups.sock"
  echo "Demo printers Demo-Roll and Demo-A4: jobs are kept in $root/jobs/" >&2
}

dev_printer_stop() {
  [ -n "${DEV_PRINTER_CUPSD:-}" ] && kill "$DEV_PRINTER_CUPSD" 2>/dev/null || true
  [ -n "${DEV_PRINTER_SINK:-}" ] && kill "$DEV_PRINTER_SINK" 2>/dev/null || true
  DEV_PRINTER_CUPSD=""
  DEV_PRINTER_SINK=""
}
