#!/bin/sh
# Runs a program on the current session bus with an unlocked gnome-keyring of its own (a fresh
# login keyring with an empty password, in a temporary home), as a desktop session offers one.
set -u
home=$(mktemp -d)
printf '\n' | HOME="$home" gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
daemon=$!
trap 'kill "$daemon" 2>/dev/null; wait "$daemon" 2>/dev/null; rm -rf "$home"' EXIT
tries=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ]; then
    echo "gnome-keyring did not start" >&2
    exit 1
  fi
  sleep 0.1
done
"$@"
