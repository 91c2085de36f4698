# A private CUPS server with the cups-pdf virtual printer, for the print
# tests. Source this file, then:
#
#   cups_start   starts cupsd on a free localhost port with a queue that turns
#                every job into a PDF, and exports
#                  CUPS_SERVER          127.0.0.1:PORT, for lp, lpstat, lpadmin
#                  CUPS_STATEDIR        the server's state folder (lpadmin needs it)
#                  LEDRIMO_CUPS_OUT     the folder where cups-pdf writes its PDFs
#                  LEDRIMO_CUPS_SPOOL   the server's spool, which keeps each job's
#                                       file as submitted (d00001-001, …)
#                  LEDRIMO_CUPS_QUEUE   the queue's name (PDFQ)
#   cups_stop    stops that cupsd and removes its folder.
#
# Needs root: cupsd runs its filters as the lp user, and cups-pdf reads its
# settings from a fixed path that only a private mount namespace can replace
# without touching the machine's own /etc/cups.

LEDRIMO_CUPS_BASE=""
LEDRIMO_CUPS_PID=""

_cups_fail() {
  echo "cups_start: $*" >&2
  return 1
}

# A TCP port that nothing listens on right now (cupsd failing to bind is
# still handled by the caller, since another program may take it meanwhile).
_cups_free_port() {
  local port hex
  for _ in $(seq 1 50); do
    port=$((20000 + RANDOM % 40000))
    hex=$(printf '%04X' "$port")
    if ! grep -qi ":$hex " /proc/net/tcp /proc/net/tcp6 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

_cups_write_config() {
  local base=$1 port=$2
  cat >"$base/etc/cups-files.conf" <<CONF
ServerRoot $base/etc
RequestRoot $base/spool
TempDir $base/spool/tmp
CacheDir $base/cache
StateDir $base/state
AccessLog $base/log/access_log
ErrorLog $base/log/error_log
PageLog $base/log/page_log
Printcap $base/printcap
SystemGroup root
CONF
  cat >"$base/etc/cupsd.conf" <<CONF
LogLevel warn
PreserveJobFiles Yes
Listen 127.0.0.1:$port
Browsing No
DefaultShared No
WebInterface No
DefaultAuthType Basic
<Location />
  Order allow,deny
</Location>
<Location /admin>
  Order allow,deny
</Location>
<Policy default>
  JobPrivateAccess default
  JobPrivateValues default
  SubscriptionPrivateAccess default
  SubscriptionPrivateValues default
  <Limit Create-Job Print-Job Print-URI Validate-Job>
    Order deny,allow
  </Limit>
  <Limit Send-Document Send-URI Hold-Job Release-Job Restart-Job Purge-Jobs Set-Job-Attributes Create-Job-Subscription Renew-Subscription Cancel-Subscription Get-Notifications Reprocess-Job Cancel-Current-Job Suspend-Current-Job Resume-Job Cancel-My-Jobs Close-Job CUPS-Move-Job CUPS-Get-Document>
    Require user @OWNER @SYSTEM
    Order deny,allow
  </Limit>
  <Limit CUPS-Add-Modify-Printer CUPS-Delete-Printer CUPS-Add-Modify-Class CUPS-Delete-Class CUPS-Set-Default CUPS-Get-Devices Pause-Printer Resume-Printer Enable-Printer Disable-Printer Hold-New-Jobs Release-Held-New-Jobs Cancel-Jobs CUPS-Accept-Jobs CUPS-Reject-Jobs>
    AuthType Default
    Require user @SYSTEM
    Order deny,allow
  </Limit>
  <Limit Cancel-Job CUPS-Authenticate-Job>
    Require user @OWNER @SYSTEM
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  # Positions survive the trip through cups-pdf only without page rotation.
  cat >"$base/etc/cups-pdf.conf" <<CONF
Out $base/out
AnonDirName $base/anonymous
Spool $base/cups-pdf-spool
Log $base/log
LogType 3
GSTmp $base/gstmp
Grp lp
GSCall %s -q -dCompatibilityLevel=%s -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -sOutputFile="%s" -dAutoRotatePages=/None -dAutoFilterColorImages=false -dColorImageFilter=/FlateEncode -dPDFSETTINGS=/prepress -c -f %s
CONF
}

_cups_wait_ready() {
  local pid=$1
  for _ in $(seq 1 200); do
    if lpstat -r 2>/dev/null | grep -q 'scheduler is running'; then return 0; fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

cups_start() {
  [ "$(id -u)" -eq 0 ] || { _cups_fail "must run as root (private mount namespace, cupsd)"; return 1; }
  local tool
  for tool in cupsd lpadmin lpstat lp unshare mount; do
    command -v "$tool" >/dev/null 2>&1 || { _cups_fail "$tool not found (Debian: cups cups-client cups-bsd util-linux)"; return 1; }
  done
  [ -x /usr/lib/cups/backend/cups-pdf ] && [ -f /etc/cups/cups-pdf.conf ] ||
    { _cups_fail "cups-pdf is not installed (Debian: printer-driver-cups-pdf)"; return 1; }

  local base
  base=$(mktemp -d /tmp/ledrimo-cups.XXXXXX) || return 1
  # Filters run as lp: with the usual 0700 of mktemp they cannot reach their
  # files, and the job "succeeds" as a blank page.
  chmod 0755 "$base"
  mkdir -p "$base"/{etc,spool/tmp,cache,state,log,out,anonymous,gstmp}
  chmod 1777 "$base/anonymous" "$base/gstmp"
  chgrp lp "$base/spool" "$base/spool/tmp" 2>/dev/null
  chmod 0710 "$base/spool"
  chmod 1770 "$base/spool/tmp"
  LEDRIMO_CUPS_BASE=$base

  local attempt port pid
  for attempt in 1 2 3 4 5; do
    port=$(_cups_free_port) || { _cups_fail "no free port"; cups_stop; return 1; }
    _cups_write_config "$base" "$port"
    export CUPS_SERVER="127.0.0.1:$port" CUPS_STATEDIR="$base/state"
    # unshare execs the shell, which execs cupsd: the pid is cupsd's own.
    unshare -m --propagation private sh -c \
      'mount --bind "$1" /etc/cups/cups-pdf.conf && exec cupsd -f -c "$2" -s "$3"' \
      sh "$base/etc/cups-pdf.conf" "$base/etc/cupsd.conf" "$base/etc/cups-files.conf" \
      >>"$base/log/cupsd.out" 2>&1 &
    pid=$!
    LEDRIMO_CUPS_PID=$pid
    if _cups_wait_ready "$pid"; then break; fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    LEDRIMO_CUPS_PID=""
    if [ "$attempt" -eq 5 ]; then
      _cups_fail "cupsd did not start; its log:"
      cat "$base/log/cupsd.out" "$base/log/error_log" >&2 2>/dev/null
      cups_stop
      return 1
    fi
  done

  # pdftops as renderer and PDF 1.5 keep text as text and positions exact.
  local said
  if ! said=$(lpadmin -p PDFQ -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd \
      -o pdftops-renderer-default=pdftops -o PDFVer=1.5 -o printer-is-shared=false 2>&1); then
    _cups_fail "lpadmin could not add the PDFQ queue: $said"
    cat "$base/log/error_log" >&2 2>/dev/null
    cups_stop
    return 1
  fi
  export LEDRIMO_CUPS_OUT="$base/out" LEDRIMO_CUPS_QUEUE=PDFQ LEDRIMO_CUPS_SPOOL="$base/spool"
}

cups_stop() {
  if [ -n "$LEDRIMO_CUPS_PID" ]; then
    kill "$LEDRIMO_CUPS_PID" 2>/dev/null
    wait "$LEDRIMO_CUPS_PID" 2>/dev/null
    LEDRIMO_CUPS_PID=""
  fi
  if [ -n "$LEDRIMO_CUPS_BASE" ] && [ -d "$LEDRIMO_CUPS_BASE" ]; then
    rm -rf -- "$LEDRIMO_CUPS_BASE"
  fi
  LEDRIMO_CUPS_BASE=""
  unset CUPS_SERVER CUPS_STATEDIR LEDRIMO_CUPS_OUT LEDRIMO_CUPS_QUEUE LEDRIMO_CUPS_SPOOL
}
