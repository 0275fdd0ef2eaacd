#!/usr/bin/env bash
# A private zero-configuration network for the discovery tests: a D-Bus
# system bus of its own (a socket in DIR) and an avahi-daemon on it, in a
# network namespace of its own whose only multicast link is a dummy (or,
# where the kernel has no dummy links, a veth pair), with its /run on a
# tmpfs so that nothing of the system's daemon is touched.
#
#   ov-avahi-namespace.sh start DIR    prints "ok", or "skip: <reason>"
#   ov-avahi-namespace.sh publish DIR NAME PORT TEXT   starts a publisher;
#                                      its pid goes to DIR/publish-NAME.pid
#   ov-avahi-namespace.sh stop DIR     ends everything it started
#
# The daemon's host is "ovtest.local" at 169.254.77.1 (link-local, inside
# the namespace only). Clients reach the bus with
# DBUS_SYSTEM_BUS_ADDRESS=unix:path=DIR/bus.
set -u
command=$1
dir=$2
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$dir/bus"

skip() {
  echo "skip: $*"
  exit 0
}

start() {
  [ "$(id -u)" = 0 ] || skip "not root: no network namespace can be made"
  for tool in dbus-daemon avahi-daemon avahi-publish-service unshare ip; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
  done
  unshare --net true 2>/dev/null || skip "no network namespace can be made here"
  cat >"$dir/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$dir/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
  cat >"$dir/avahi.conf" <<CONF
[server]
host-name=ovtest
domain-name=local
use-ipv4=yes
use-ipv6=no
allow-interfaces=zc0
enable-dbus=yes
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
CONF
  dbus-daemon --config-file="$dir/bus.conf" --fork --print-pid >"$dir/dbus.pid" 2>"$dir/dbus.log" ||
    skip "the private bus did not start"
  setsid unshare --net --mount sh -c '
    dir=$1
    mount -t tmpfs tmpfs /run || exit 1
    ip link set lo up
    if ip link add zc0 type dummy 2>/dev/null; then :; else
      ip link add zc0 type veth peer name zc1 || exit 1
      ip link set zc1 up
    fi
    ip link set zc0 multicast on up && ip addr add 169.254.77.1/16 dev zc0 || exit 1
    echo $$ >"$dir/avahi.pid"
    exec avahi-daemon --no-drop-root --no-chroot --no-rlimits -f "$dir/avahi.conf"' sh "$dir" \
    >"$dir/avahi.log" 2>&1 </dev/null &
  for _ in $(seq 1 100); do
    grep -q "Server startup complete" "$dir/avahi.log" 2>/dev/null && { echo ok; return; }
    sleep 0.1
  done
  stop
  skip "avahi-daemon did not start in its namespace: $(tail -n 1 "$dir/avahi.log" 2>/dev/null)"
}

publish() {
  setsid avahi-publish-service "$3" _Coriol._tcp "$4" "$5" >"$dir/publish-$3.log" 2>&1 </dev/null &
  echo $! >"$dir/publish-$3.pid"
  for _ in $(seq 1 100); do
    grep -q "Established" "$dir/publish-$3.log" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

stop() {
  for pidfile in "$dir"/publish-*.pid "$dir/avahi.pid" "$dir/dbus.pid"; do
    [ -f "$pidfile" ] || continue
    pid=$(cat "$pidfile")
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
    rm -f "$pidfile"
  done
  return 0
}

case $command in
  start) start ;;
  publish) publish "$@" ;;
  stop) stop ;;
  *) echo "unknown command $command" >&2; exit 2 ;;
esac
